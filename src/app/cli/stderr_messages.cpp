/*
 * Prints messages as lines on standard error and leaves the choice of button to SilentMessages, so
 * nothing waits for an answer. The verbose flag filters by caption alone, not by icon or style.
 */
#include "app/cli/stderr_messages.h"

#include <cstdio>

namespace vantor::cli {

namespace {
// The studio's information boxes that only tell what went well.
bool onlyInformation(std::string_view caption) { return caption == "Vantor song loaded"; }
} // namespace

MessageButton StderrMessages::show(std::string_view text, std::string_view caption, MessageStyle style,
                                   MessageIcon icon) {
    // The views need not end in a null byte, hence the explicit lengths.
    if (verbose_ || !onlyInformation(caption))
        std::fprintf(stderr, "%.*s: %.*s\n", int(caption.size()), caption.data(), int(text.size()), text.data());
    return SilentMessages().show(text, caption, style, icon);
}

MessageButton StderrMessages::showWithDetail(std::string_view text, std::string_view detail, std::string_view caption,
                                             MessageStyle style, MessageIcon icon) {
    // Printed whatever verbose_ says.
    std::fprintf(stderr, "%.*s: %.*s: %.*s\n", int(caption.size()), caption.data(), int(text.size()), text.data(),
                 int(detail.size()), detail.data());
    return SilentMessages().show(text, caption, style, icon);
}

} // namespace vantor::cli
