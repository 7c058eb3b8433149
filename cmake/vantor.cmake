# Our own code builds with warnings as errors.
set(VANTOR_WARNINGS -Wall -Wextra -Werror)

# Every test has a time limit: a hang is that test's failure, with its output, within minutes. Far
# above a test's time on a loaded machine under the sanitizers; listing a program's tests likewise.
set(VANTOR_TEST_TIMEOUT 300 CACHE STRING "Seconds a test may run before CTest stops it as failed")
set(VANTOR_TEST_LIST_TIMEOUT 120 CACHE STRING "Seconds a test program may take to list its tests")

# vantor_library(NAME [DEPS ...]): a static library of every .cpp in the calling folder.
function(vantor_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${VANTOR_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# vantor_test_dir(NAME [SERIAL] [DEPS ...]): one GoogleTest program of every .cpp in the calling
# folder. SERIAL runs its tests with nothing else beside them (tests that follow a real-time clock).
function(vantor_test_dir name)
  cmake_parse_arguments(ARG "SERIAL" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${VANTOR_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vantor_testsupport GTest::gtest GTest::gtest_main GTest::gmock)
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT ${VANTOR_TEST_LIST_TIMEOUT}
                       PROPERTIES ENVIRONMENT "VANTOR_SOURCE_DIR=${PROJECT_SOURCE_DIR}" RUN_SERIAL ${serial}
                                  TIMEOUT ${VANTOR_TEST_TIMEOUT})
endfunction()

# vantor_tree_library(NAME [DEPS ...]): like vantor_library, but of every .cpp in the folder and its
# subfolders (the editor and the user interface keep one subfolder per view).
function(vantor_tree_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${VANTOR_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# vantor_native_plugin(NAME OUTPUT_DIR dir SOURCES ... [INSTALL]): a native plug-in library NAME.so
# built only against the public header, exporting nothing but GetInfo and CreateMachine (and
# whatever else its sources mark visible).
function(vantor_native_plugin name)
  cmake_parse_arguments(ARG "INSTALL" "OUTPUT_DIR" "SOURCES;DEFINITIONS;INCLUDES" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src/plugins/sdk ${ARG_INCLUDES})
  target_compile_options(${name} PRIVATE ${VANTOR_WARNINGS})
  # Libraries are unloaded again: coverage counters inside one would vanish under the fuzzer. (The
  # coverage options of the rest of the build then go unused here.)
  if(VANTOR_FUZZ)
    target_compile_options(${name} PRIVATE -fno-sanitize=fuzzer-no-link -Wno-unused-command-line-argument)
  endif()
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so" CXX_VISIBILITY_PRESET hidden
                        VISIBILITY_INLINES_HIDDEN ON LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR})
  if(ARG_INSTALL)
    install(TARGETS ${name} LIBRARY DESTINATION ${VANTOR_PLUGIN_INSTALL_DIR})
  endif()
endfunction()
