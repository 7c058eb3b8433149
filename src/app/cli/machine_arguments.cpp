/*
 * Turns command-line text into machine slots and numbers, and parameter values back into text. The
 * slot checks report their own errors; parseDecimal leaves the message to its caller.
 */
#include "app/cli/machine_arguments.h"

#include <cmath>
#include <cstdlib>

#include "app/cli/cli_command.h"
#include "editor/machine_parameters/machine_parameters.h"
#include "engine/song/song.h"

namespace vantor::cli {

bool parseSlot(const std::string& text, const char* what, int32_t& out) {
    int64_t n = 0;
    if (!parseNumber(text, n) || n < 0 || n >= MAX_MACHINES) {
        reportError(std::string(what) + " must be a machine slot 0.." + std::to_string(MAX_MACHINES - 1) + ", not \"" +
                    text + "\"");
        return false;
    }
    out = static_cast<int32_t>(n);
    return true;
}

bool slotHoldsMachine(const Song& song, int32_t slot) {
    if (song.machine(slot)) return true;
    reportError("slot " + std::to_string(slot) + " holds no machine (see vantor-cli info)");
    return false;
}

bool parseDecimal(const std::string& text, double& out) {
    // For empty text strtod stops where it began, which is also the end, so the test below would
    // accept it as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // Trailing characters as in "1.5x" leave end short of the text's end; "inf", "nan" and an
    // overflowing "1e999" fail isfinite. The caller's out has been overwritten even then.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

std::string parameterValueText(const ParameterInfo& p, double value) {
    if (p.whole) return std::to_string(static_cast<int64_t>(value));
    return shortestFloatText(static_cast<float>(value));
}

} // namespace vantor::cli
