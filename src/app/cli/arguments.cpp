/*
 * Sorts a subcommand's arguments into positional ones, options with a value and flags, and reads
 * whole numbers strictly. parseArguments stops at the first bad argument, reports it together with
 * the command's usage line and returns false, so `out` may then be half filled. The callers here
 * turn that false into EXIT_USAGE.
 */
#include <algorithm>
#include <charconv>
#include <cstdio>

#include "app/cli/cli_command.h"

namespace vantor::cli {

// The whole text must be used up: "12x" is refused, though `out` then already holds 12. Empty
// text, a leading "+" or space and a number beyond 64 bits fail too.
bool parseNumber(const std::string& text, int64_t& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

void reportError(const std::string& text) { std::fprintf(stderr, "vantor-cli: %s\n", text.c_str()); }

namespace {
bool named(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

bool parseArguments(const CliCommand& command, const std::vector<std::string>& args,
                    const std::vector<std::string>& valueOptions, size_t positionalCount, Arguments& out,
                    const std::vector<std::string>& flags) {
    const std::string usage = std::string("usage: vantor-cli ") + command.name + " " + command.usage;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool negativeNumber = a.size() >= 2 && a[0] == '-' && ((a[1] >= '0' && a[1] <= '9') || a[1] == '.');
        // A lone "-" is positional as well, being shorter than two characters.
        if (a.size() < 2 || a[0] != '-' || negativeNumber) {
            out.positional.push_back(a);
            continue;
        }
        // GNU style: "--rate=48000" is "--rate 48000".
        const size_t equals = a.find('=');
        const std::string name = a.substr(0, equals);
        if (named(flags, name)) {
            if (equals != std::string::npos) {
                reportError("option " + name + " takes no value\n" + usage);
                return false;
            }
            out.flags.insert(name);
        } else if (named(valueOptions, name)) {
            if (equals == std::string::npos && i + 1 >= args.size()) {
                reportError("option " + name + " needs a value\n" + usage);
                return false;
            }
            // The next argument is taken as the value whatever it looks like, so "--to -5" gives
            // "-5"; a repeated option keeps its last value.
            out.options[name] = equals != std::string::npos ? a.substr(equals + 1) : args[++i];
        } else {
            reportError("unknown option " + name + "\n" + usage);
            return false;
        }
    }
    if (positionalCount != ANY_POSITIONAL && out.positional.size() != positionalCount) {
        reportError(usage);
        return false;
    }
    return true;
}

} // namespace vantor::cli
