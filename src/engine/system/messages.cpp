/*
 * Answers message boxes with a fixed button chosen by their style, and formats message texts.
 */
#include "engine/system/messages.h"

#include <cstdarg>
#include <cstdio>

namespace vantor {

MessageButton SilentMessages::show(std::string_view, std::string_view, MessageStyle style, MessageIcon) {
    switch (style) {
    case MessageStyle::YesNo:
    case MessageStyle::YesNoCancel: return MessageButton::Yes;
    case MessageStyle::SaveDiscardCancel: return MessageButton::Save;
    default: return MessageButton::Ok;
    }
}

// When the text is cut, vsnprintf returns the full length, not an error; only a negative result
// gives an empty string.
std::string formatMessage(const char* format, ...) {
    char buffer[4096];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return n < 0 ? std::string() : std::string(buffer);
}

} // namespace vantor
