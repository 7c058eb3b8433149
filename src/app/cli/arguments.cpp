#include <algorithm>
#include <charconv>
#include <cstdio>

#include "app/cli/cli_command.h"

namespace vantor::cli {

bool parseNumber(const std::string& text, int64_t& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

void reportError(const std::string& text) { std::fprintf(stderr, "vantor-cli: %s\n", text.c_str()); }

bool parseArguments(const CliCommand& command, const std::vector<std::string>& args,
                    const std::vector<std::string>& valueOptions, size_t positionalCount, Arguments& out) {
    const std::string usage = std::string("usage: vantor-cli ") + command.name + " " + command.usage;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() > 1 && a[0] == '-') {
            if (std::find(valueOptions.begin(), valueOptions.end(), a) == valueOptions.end()) {
                reportError("unknown option " + a + "\n" + usage);
                return false;
            }
            if (i + 1 >= args.size()) {
                reportError("option " + a + " needs a value\n" + usage);
                return false;
            }
            out.options[a] = args[++i];
        } else {
            out.positional.push_back(a);
        }
    }
    if (out.positional.size() != positionalCount) {
        reportError(usage);
        return false;
    }
    return true;
}

} // namespace vantor::cli
