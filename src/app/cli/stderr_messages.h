#pragma once
#include "engine/system/messages.h"

namespace vantor::cli {

// Message boxes of the studio, printed on standard error as "caption: text" ("caption: text: detail"
// when the message carries one). Questions get the default answer. The box that shows a loaded song's
// title, credits and comments is printed only when verbose; errors and warnings always are.
class StderrMessages final : public MessageSink {
public:
    explicit StderrMessages(bool verbose = false) : verbose_(verbose) {}
    MessageButton show(std::string_view text, std::string_view caption, MessageStyle style,
                       MessageIcon icon) override;
    MessageButton showWithDetail(std::string_view text, std::string_view detail, std::string_view caption,
                                 MessageStyle style, MessageIcon icon) override;

private:
    bool verbose_;
};

} // namespace vantor::cli
