// vantor-cli: create, inspect and render songs without a window.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/cli/cli_command.h"
#include "audio/alsa_setup.h"
#include "editor/song/about_text.h"

namespace vantor::cli {
namespace {

// Every subcommand, in the order --help lists them.
const CliCommand* const COMMANDS[] = {&NEW_COMMAND,     &INFO_COMMAND,   &PATTERN_COMMAND, &SET_COMMAND,
                                     &RENDER_COMMAND,  &WAVE_COMMAND,   &PLAY_COMMAND,    &MACHINES_COMMAND,
                                     &ADD_COMMAND,     &PARAM_COMMAND,  &WIRE_COMMAND,    &UNWIRE_COMMAND,
                                     &REMOVE_COMMAND,  &MIDI_DEVICES_COMMAND};

// An exact match only; main uses it for the first argument and for each argument after a command
// name.
bool isHelp(const char* a) { return std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0; }

// Takes the stream because the same text goes to standard output when asked for and to standard
// error when no command was given. The exit statuses in it repeat the EXIT_ constants of
// cli_command.h by hand, so a change there must be made here too.
void printHelp(std::FILE* out) {
    std::fprintf(out, "usage: vantor-cli COMMAND [ARGUMENTS]\n\nCreate, inspect and render Vantor songs (.vnt).\n\n"
                      "Commands:\n");
    for (const CliCommand* c : COMMANDS) std::fprintf(out, "  %s %s\n      %s\n", c->name, c->usage, c->summary);
    std::fprintf(out, "\nMessages the studio would show in a box are printed on standard error as \"caption: text\".\n"
                      "Errors and warnings always show; --verbose also shows what only informs. Options take\n"
                      "their value as \"--name VALUE\" or \"--name=VALUE\". Commands that change a song save it in\n"
                      "place only when the whole change succeeded. `vantor-cli COMMAND --help` tells more;\n"
                      "`vantor-cli --version` the version.\n\n"
                      "Exit status:\n"
                      "  0    success\n"
                      "  1    the command failed (for play also: the JACK server went away)\n"
                      "  2    usage error: an unknown command or option, a missing or malformed argument\n"
                      "  3    the song needs a plug-in that is missing (render, play and every command that changes\n"
                      "       a song, unless given --allow-missing)\n"
                      "  130  interrupted (Ctrl+C)\n");
}

void printCommandHelp(const CliCommand& c) {
    std::printf("usage: vantor-cli %s %s\n\n%s\n", c.name, c.usage, c.summary);
    // Details may be an empty string but not null, as the test reads its first character.
    if (*c.details) std::printf("\n%s\n", c.details);
}

} // namespace
} // namespace vantor::cli

int main(int argc, char** argv) {
    using namespace vantor::cli;
    vantor::disableAlsaPcmLocking();  // before any thread starts
    // argv[1] is read from here on, so the case without arguments must end first.
    if (argc < 2) {
        printHelp(stderr);
        return EXIT_USAGE;
    }
    if (isHelp(argv[1])) {
        printHelp(stdout);
        return EXIT_OK;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("vantor-cli %s\n", vantor::releaseNumber());
        return EXIT_OK;
    }
    for (const CliCommand* c : COMMANDS) {
        if (std::strcmp(argv[1], c->name) != 0) continue;
        // argc is at least 2 here, so the range is valid, and it is empty for a command without
        // arguments.
        std::vector<std::string> args(argv + 2, argv + argc);
        // A help request anywhere in the arguments wins over running the command, even where it
        // would be an option's value: `add --to -h` prints the help and changes nothing.
        for (const std::string& a : args) {
            if (isHelp(a.c_str())) {
                printCommandHelp(*c);
                return EXIT_OK;
            }
        }
        // What run returns becomes the exit status of the process.
        return c->run(args);
    }
    reportError(std::string("unknown command \"") + argv[1] + "\" (see vantor-cli --help)");
    return EXIT_USAGE;
}
