/*
 * Starts the built studio program through the shell, without a window, and checks its command line
 * answers and that its manual lies where the help key looks for it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace vantor {
namespace {

struct StudioRun {
    int status;
    std::string out;
};

// Runs the studio with arguments that never open a window.
StudioRun studio(const std::string& arguments) {
    // Standard error is merged into the output, so the usage text is found in `out` whichever
    // stream it went to.
    const std::string command = std::string("QT_QPA_PLATFORM=offscreen '") + VANTOR_STUDIO_PATH + "' " + arguments +
                                " 2>&1";
    StudioRun run{};
    std::FILE* pipe = popen(command.c_str(), "r");
    char buffer[1024];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    // A process ended by a signal has no exit code and is given -1, which no expected status
    // matches.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(StudioProgram, CommandLine) {
    const StudioRun version = studio("--version");
    EXPECT_EQ(version.status, 0);
    // `rfind` with position 0 matches at the start only.
    EXPECT_EQ(version.out.rfind("vantor ", 0), 0u) << version.out;
    const StudioRun two = studio("a.vnt b.vnt");  // one song at a time
    EXPECT_EQ(two.status, 2);
    EXPECT_NE(two.out.find("usage: vantor"), std::string::npos);
    EXPECT_EQ(studio("--no-such-option").status, 2);
}

TEST(StudioProgram, TheManualLiesWhereHelpLooksForIt) {
    // F1 opens bin/../share/doc/vantor/manual.html, in the build tree as when installed.
    const auto manual = std::filesystem::path(VANTOR_STUDIO_PATH).parent_path() / "../share/doc/vantor/manual.html";
    std::ifstream in(manual);
    ASSERT_TRUE(in) << manual;
    std::stringstream text;
    text << in.rdbuf();
    for (const char* part : {"A first song", "Entering notes", "Blocks and clipboards", "All keys at a glance"})
        EXPECT_NE(text.str().find(part), std::string::npos) << part;
}

} // namespace
} // namespace vantor
