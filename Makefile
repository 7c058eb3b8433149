# The README's commands. `make build` builds everything in build/ (programs in build/bin/); `make run`
# builds only what it runs and starts the studio with the demo song (renders it to build/demo.wav
# without a display);
# `make test` runs the whole suite, then again under AddressSanitizer and UndefinedBehaviorSanitizer.
JOBS ?= $(shell nproc)
# Every test has a time limit (seconds): a hang fails that test, with its output, instead of holding
# the run. The build sets it on each test; --timeout bounds any test without one.
TEST_TIMEOUT ?= 300
CTEST_FLAGS = --output-on-failure --no-tests=error -j $(JOBS) --timeout $(TEST_TIMEOUT)
# Test programs run outside CTest (the ThreadSanitizer and RealtimeSanitizer stages) stop, failing,
# after this many seconds.
PROGRAM_TIMEOUT ?= 900
bounded = tools/bounded.sh $(PROGRAM_TIMEOUT)

.PHONY: all deps configure build run test test-release test-sanitize test-asan test-fuzz sanitize-build test-tsan \
        tsan-build test-rtsan test-stress bench clean play-if-device screenshots

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build build -j $(JOBS)

# With a display, starts the studio with the demo song the build writes (build/songs/demo.vnt);
# without one, renders that song to a WAV file and plays it when there is a sound device.
DEMO_WAV = $(CURDIR)/build/demo.wav
DEMO_SONG = build/songs/demo.vnt
run: configure
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "A display is here: starting the studio with $(DEMO_SONG)"; \
	  cmake --build build -j $(JOBS) --target vantor demo_song example_plugins vantor-plugin-scan && \
	  ./build/bin/vantor $(DEMO_SONG); \
	else \
	  echo "No display here: rendering $(DEMO_SONG) instead of starting the studio"; \
	  cmake --build build -j $(JOBS) --target vantor-cli demo_song && \
	  ./build/bin/vantor-cli render $(DEMO_SONG) $(DEMO_WAV) --force && \
	  echo "The demo song is in $(DEMO_WAV)" && \
	  $(call play_if_device,$(DEMO_SONG)); \
	fi

test-release: build
	ctest --test-dir build $(CTEST_FLAGS)

# The sanitizer build uses clang so that the libFuzzer targets build beside the tests. The tests,
# then the fuzz targets: both run even when the first fails.
ASAN_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
test-sanitize:
	@$(MAKE) --no-print-directory --keep-going test-asan test-fuzz

sanitize-build: deps
	cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	      -DCMAKE_C_COMPILER=clang -DVANTOR_SANITIZE=ON -DVANTOR_FUZZ=ON
	cmake --build build-sanitize -j $(JOBS)

test-asan: sanitize-build
	$(ASAN_ENV) ctest --test-dir build-sanitize $(CTEST_FLAGS) -LE fuzz

# The fuzz targets run apart from the tests, so that their load never starves a threaded test.
test-fuzz: sanitize-build
	$(ASAN_ENV) ctest --test-dir build-sanitize $(CTEST_FLAGS) -L fuzz

# Threads under ThreadSanitizer: the audio drivers (start, stop and destruction while running),
# sample loads beside a rendering audio thread, plug-in parameter changes beside it, the built-in
# machines' dialogs and the machine view's gestures beside it, the instrument and wave editors'
# writes and the autosave copy beside it, undo and redo of the locked pattern edits beside it, the
# MIDI event ring between the back end's thread and the audio thread, the recorder's writer thread,
# the graph rebuilt and cells, wires and buses edited without the lock beside a rendering thread,
# every kind of cell and track mute typed into a playing pattern, and an LV2 plug-in's worker thread
# beside the audio thread. Each program runs even when another fails.
TSAN_STAGES = tsan-engine tsan-audio tsan-files tsan-plugins tsan-vst tsan-lv2 tsan-editor tsan-midi
.PHONY: $(TSAN_STAGES)
tsan_run = TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 $(bounded) ./build-tsan/bin/$(1) --gtest_filter='$(2)'
test-tsan:
	@$(MAKE) --no-print-directory --keep-going $(TSAN_STAGES)

tsan-build: deps
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	      -DCMAKE_C_COMPILER=clang -DVANTOR_TSAN=ON
	cmake --build build-tsan -j $(JOBS) --target test_audio test_files test_plugins test_editor test_midi test_engine test_vst \
	      test_lv2_host
tsan-engine: tsan-build
	$(call tsan_run,test_engine,WavRecorder.*:Player.Record*:Player.ARecording*:Concurrency.*)
tsan-audio: tsan-build
	$(call tsan_run,test_audio,DriverLifecycle.*:AlsaOutputDriver.*:AlsaDirectDriver.*)
tsan-files: tsan-build
	$(call tsan_run,test_files,WaveLoadingFrame.*:PreviewSlot.*)
tsan-plugins: tsan-build
	$(call tsan_run,test_plugins,PluginMachine.ParameterChangesFromTheInterfaceThread*:PluginUndoWhilePlaying.*)
tsan-vst: tsan-build
	$(call tsan_run,test_vst,VstMachine.ParameterAndProgramCallsFromTheInterfaceThread*)
tsan-lv2: tsan-build
	$(call tsan_run,test_lv2_host,Lv2Machine.TheWorkerAndTheInterfaceThread*:Lv2Machine.AMonoInstrument*)
tsan-editor: tsan-build
	$(call tsan_run,test_editor,MachineDialogsWhilePlaying.*:MachineViewWhilePlaying.*:WaveFade.*:InstrumentEdits.*:UndoWhilePlaying.*:AutosaveWhilePlaying.*:EditsWhilePlaying.*)
tsan-midi: tsan-build
	$(call tsan_run,test_midi,MidiInput.RingCarriesEventsBetweenTwoThreads)

# The audio thread under RealtimeSanitizer (clang 22): every pass of the feeding threads and of the
# tests' own audio thread is a real-time section, and any call in one that may allocate, wait (the
# song's lock aside) or block stops the program. The plain build counts the same faults itself.
RTSAN_CXX ?= clang++-22
RTSAN_CC ?= clang-22
test-rtsan: deps
	cmake -S . -B build-rtsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(RTSAN_CXX) \
	      -DCMAKE_C_COMPILER=$(RTSAN_CC) -DVANTOR_RTSAN=ON
	cmake --build build-rtsan -j $(JOBS) --target test_realtime
	RTSAN_OPTIONS=halt_on_error=1:external_symbolizer_path=/usr/bin/llvm-symbolizer $(bounded) ./build-rtsan/bin/test_realtime

# Every stage runs, whichever fails; the failed ones are named at the end, and make fails.
TEST_STAGES = test-release test-tsan test-rtsan test-sanitize
test:
	@failed=; for stage in $(TEST_STAGES); do \
	  $(MAKE) --no-print-directory $$stage || failed="$$failed $$stage"; \
	done; \
	if [ -n "$$failed" ]; then echo "make test: FAILED:$$failed"; exit 1; fi; \
	echo "make test: every stage passed ($(TEST_STAGES))"

# Not part of `make test`: the tests that show windows or run threads, many copies side by side and
# the whole suite again and again with every core busy, to show that none hangs or fails under load
# (tools/stress-tests.sh says what it runs and how to change the counts).
test-stress: build
	tools/stress-tests.sh build

# PNGs of every window and dialog into build/screenshots/ (offscreen platform, the same every run).
screenshots: build
	cmake --build build -j $(JOBS) --target screenshots

bench: build
	./build/bin/engine_bench
	./build/bin/effects_bench
	./build/bin/sampler_bench
	./build/bin/catalogue_bench
	./build/bin/plugins_bench
	./build/bin/vst_bench
	./build/bin/pattern_view_bench
	./build/bin/machine_view_bench
	./build/bin/undo_bench
	./build/bin/studio_ui_load 10

# Plays SONG through the sound card for PLAY_SECONDS when the machine has one (the last step of
# `make run`); without a sound device it says so and succeeds.
PLAY_SECONDS ?= 30
play_if_device = if grep -qs '^ *[0-9]' /proc/asound/cards; then \
	  ./build/bin/vantor-cli play "$(1)" --seconds $(PLAY_SECONDS); \
	else echo "No sound device here: not playing $(1)"; fi
play-if-device: configure
	cmake --build build -j $(JOBS) --target vantor-cli
	@$(call play_if_device,$(SONG))

clean:
	rm -rf build build-sanitize build-tsan build-rtsan
