/*
 * Builds a fresh Studio and saves the song it starts with under the given path. The arguments and
 * the target are checked first, and the exit status tells whether the save succeeded.
 */
#include "app/cli/cli_command.h"
#include "app/cli/output_file.h"
#include "app/cli/stderr_messages.h"
#include "app/core/long_lived_objects.h"
#include "files/song_file.h"

namespace vantor::cli {

namespace {

int runNew(const std::vector<std::string>& args) {
    Arguments a;
    if (!parseArguments(NEW_COMMAND, args, {}, 1, a, {"--force"})) return EXIT_USAGE;
    // Asked before the Studio is built, so a refused target ends the command early.
    if (!mayCreate(a.positional[0], a.has("--force"))) return EXIT_FAILED;
    StderrMessages messages;
    Studio studio(messages);
    return saveSong(studio.song(), a.positional[0]) ? EXIT_OK : EXIT_FAILED;
}

} // namespace

const CliCommand NEW_COMMAND{"new", "OUT.vnt [--force]", "Write a new, empty song.",
                             "The song holds the Master and one empty pattern of 64 lines at 125 BPM. An existing\n"
                             "OUT.vnt is replaced only with --force.",
                             runNew};

} // namespace vantor::cli
