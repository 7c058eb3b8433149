#include "app/cli/stderr_messages.h"

#include <cstdio>

namespace vantor::cli {

MessageButton StderrMessages::show(std::string_view text, std::string_view caption, MessageStyle style,
                                   MessageIcon icon) {
    std::fprintf(stderr, "%.*s: %.*s\n", int(caption.size()), caption.data(), int(text.size()), text.data());
    return SilentMessages().show(text, caption, style, icon);
}

} // namespace vantor::cli
