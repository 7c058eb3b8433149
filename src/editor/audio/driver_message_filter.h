#pragma once
#include <functional>
#include <string>

#include "engine/system/messages.h"

namespace vantor {

// Passes every message on, except that an audio driver's failure is shown once: the same driver
// message again is dropped until `rearm` (after output started, or when the user opens a driver's
// settings). On a machine without a sound card the studio then says so once, offers its output
// settings, and goes on silent.
class DriverMessageFilter final : public MessageSink {
public:
    explicit DriverMessageFilter(MessageSink& target) : target_(&target) {}

    MessageButton show(std::string_view text, std::string_view caption, MessageStyle style,
                       MessageIcon icon) override;
    void rearm() { shown_.clear(); }
    // With an opener, a driver's failure asks whether to open the output settings (OFFER), and Yes
    // calls it. It must not open them at once: the driver that failed is still in its call.
    void setSettingsOpener(std::function<void()> open) { openSettings_ = std::move(open); }
    static constexpr const char* OFFER = "Open the output settings to choose JACK Output or another device?";

    // Whether a caption is one of the audio drivers' own.
    static bool isDriverCaption(std::string_view caption);

private:
    MessageSink* target_;
    std::string shown_;
    std::function<void()> openSettings_;  // caption, '\n', text of the last driver message shown
};

} // namespace vantor
