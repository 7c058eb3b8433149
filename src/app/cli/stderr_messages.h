#pragma once
#include "engine/messages.h"

namespace vantor::cli {

// Message boxes of the studio, printed on standard error as "caption: text". Questions get the
// default answer.
class StderrMessages final : public MessageSink {
public:
    MessageButton show(std::string_view text, std::string_view caption, MessageStyle style,
                       MessageIcon icon) override;
};

} // namespace vantor::cli
