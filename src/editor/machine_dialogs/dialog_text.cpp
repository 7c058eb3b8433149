/*
 * Builds the short texts that the machine dialogs show as values and titles.
 */
#include "editor/machine_dialogs/dialog_text.h"

#include <cstdarg>
#include <cstdio>

#include "editor/song/song_text.h"
#include "engine/song/machine.h"
#include "engine/song/text_field.h"

namespace vantor {

std::string formatText(const char* format, ...) {
    char text[64];
    va_list arguments;
    va_start(arguments, format);
    // Cuts anything beyond 63 characters, so longer texts need a larger buffer.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

std::string levelPercentText(int32_t level, int decimals) {
    // The factor is 100 / 256: level 256 reads 100%, level 128 reads 50%.
    const double percent = level * 0.390625;
    return decimals == 1 ? formatText("%.1f%%", percent) : formatText("%.2f%%", percent);
}

std::string instanceName(const Machine& machine) { return displayText(textOf(machine.name)); }

} // namespace vantor
