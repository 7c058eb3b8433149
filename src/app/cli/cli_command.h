#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantor::cli {

// Exit statuses of every subcommand.
constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_MISSING_PLUGIN = 3;  // the song needs a plug-in that is missing (see --allow-missing)
constexpr int EXIT_INTERRUPTED = 130;  // 128 + SIGINT, as shells report it

// One subcommand of vantor-cli. A new subcommand is one file that defines its CliCommand and one
// line in the table of main.cpp.
struct CliCommand {
    const char* name;
    const char* usage;    // the arguments after the name
    const char* summary;  // one line for the command list
    const char* details;  // more lines for `vantor-cli NAME --help`; may be empty
    int (*run)(const std::vector<std::string>& args);
};

extern const CliCommand NEW_COMMAND;
extern const CliCommand INFO_COMMAND;
extern const CliCommand RENDER_COMMAND;
extern const CliCommand PLAY_COMMAND;
extern const CliCommand WAVE_COMMAND;
extern const CliCommand MACHINES_COMMAND;
extern const CliCommand ADD_COMMAND;
extern const CliCommand MIDI_DEVICES_COMMAND;
extern const CliCommand PATTERN_COMMAND;
extern const CliCommand SET_COMMAND;
extern const CliCommand PARAM_COMMAND;
extern const CliCommand REMOVE_COMMAND;
extern const CliCommand WIRE_COMMAND;
extern const CliCommand UNWIRE_COMMAND;

// Positional arguments, `--name VALUE` (or `--name=VALUE`) options and `--name` flags.
struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::set<std::string> flags;
    bool has(const std::string& flag) const { return flags.count(flag) != 0; }
};

// The count of positional arguments a command checks itself.
constexpr size_t ANY_POSITIONAL = SIZE_MAX;

// False (with a message on standard error) on an unknown option, a missing value or a wrong count of
// positional arguments. `valueOptions` take a value, `flags` none. A negative number ("-3", "-0.5") is
// a positional argument, not an option.
bool parseArguments(const CliCommand& command, const std::vector<std::string>& args,
                    const std::vector<std::string>& valueOptions, size_t positionalCount, Arguments& out,
                    const std::vector<std::string>& flags = {});

// A whole decimal integer; false for anything else.
bool parseNumber(const std::string& text, int64_t& out);

// Prints "vantor-cli: TEXT" on standard error.
void reportError(const std::string& text);

} // namespace vantor::cli
