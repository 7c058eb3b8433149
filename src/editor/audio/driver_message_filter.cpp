/*
 * Forwards messages to another sink, dropping a driver message equal to the last one shown.
 */
#include "editor/audio/driver_message_filter.h"

namespace vantor {

bool DriverMessageFilter::isDriverCaption(std::string_view caption) {
    return caption == "ALSA Output driver" || caption == "ALSA Direct driver" || caption == "JACK Output driver";
}

MessageButton DriverMessageFilter::show(std::string_view text, std::string_view caption, MessageStyle style,
                                        MessageIcon icon) {
    // Other styles pass through, since a dropped message is answered with Ok without asking the
    // user.
    if (!isDriverCaption(caption) || style != MessageStyle::Ok) return target_->show(text, caption, style, icon);
    std::string key(caption);
    key += '\n';
    key += text;
    if (key == shown_) return MessageButton::Ok;
    // Only the latest is remembered, so messages A, B, A are all shown.
    shown_ = std::move(key);
    return target_->show(text, caption, style, icon);
}

} // namespace vantor
