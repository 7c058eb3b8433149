/*
 * Stands in front of another message sink and keeps a repeated driver failure from reaching it. A
 * message with another caption, or with a style other than Ok, goes straight through; the rest are
 * compared by caption and text with the one message remembered.
 */
#include "editor/audio/driver_message_filter.h"

namespace vantor {

bool DriverMessageFilter::isDriverCaption(std::string_view caption) {
    return caption == "ALSA Output driver" || caption == "ALSA Direct driver" || caption == "JACK Output driver";
}

MessageButton DriverMessageFilter::show(std::string_view text, std::string_view caption, MessageStyle style,
                                        MessageIcon icon) {
    if (!isDriverCaption(caption) || style != MessageStyle::Ok) return target_->show(text, caption, style, icon);
    std::string key(caption);
    key += '\n';
    key += text;
    if (key == shown_) return MessageButton::Ok;
    // Remembered before the target shows anything, so the same failure raised while the box is
    // open is already dropped.
    shown_ = std::move(key);
    if (!openSettings_) return target_->show(text, caption, style, icon);
    std::string question(text);
    question += "\n\n";
    question += OFFER;
    if (target_->show(question, caption, MessageStyle::YesNo, MessageIcon::Warning) == MessageButton::Yes)
        openSettings_();
    return MessageButton::Ok;
}

} // namespace vantor
