/*
 * Answers the calls plug-ins make back into the host: message boxes go to a MessageSink, and
 * timing comes from the engine settings and the attached Song. The thread that constructs the
 * object is the one allowed to show boxes. The Song may be attached later, so the tempo and tick
 * length calls allow for its absence.
 */
#include "plugins/native/plugin_host.h"

#include <cstring>
#include <string_view>

#include "engine/song/engine_settings.h"
#include "engine/system/messages.h"
#include "engine/song/song.h"

namespace vantor {

namespace {

// Texts from a plug-in may lack their terminator: they are read up to this many bytes.
constexpr size_t MOST_MESSAGE_BYTES = 4096;

std::string_view boundedText(const char* text) {
    return text ? std::string_view(text, strnlen(text, MOST_MESSAGE_BYTES)) : std::string_view();
}

MessageStyle styleOf(uint32_t style) {
    // The low four bits choose the buttons and the next four the icon, each decoded by its own
    // mask. An unknown button set falls back to a plain OK box.
    switch (style & 0x0F) {
    case sdk::PLUGIN_MESSAGE_OK_CANCEL: return MessageStyle::OkCancel;
    case sdk::PLUGIN_MESSAGE_YES_NO_CANCEL: return MessageStyle::YesNoCancel;
    case sdk::PLUGIN_MESSAGE_YES_NO: return MessageStyle::YesNo;
    default: return MessageStyle::Ok;
    }
}

MessageIcon iconOf(uint32_t style) {
    switch (style & 0xF0) {
    case sdk::PLUGIN_MESSAGE_ICON_ERROR: return MessageIcon::Error;
    case sdk::PLUGIN_MESSAGE_ICON_QUESTION: return MessageIcon::Question;
    case sdk::PLUGIN_MESSAGE_ICON_WARNING: return MessageIcon::Warning;
    case sdk::PLUGIN_MESSAGE_ICON_INFORMATION: return MessageIcon::Information;
    default: return MessageIcon::None;
    }
}

// Translates the sink's answer into the number the plug-in interface defines; anything but Cancel,
// Yes or No counts as OK.
int32_t buttonId(MessageButton button) {
    switch (button) {
    case MessageButton::Cancel: return sdk::PLUGIN_BUTTON_CANCEL;
    case MessageButton::Yes: return sdk::PLUGIN_BUTTON_YES;
    case MessageButton::No: return sdk::PLUGIN_BUTTON_NO;
    default: return sdk::PLUGIN_BUTTON_OK;
    }
}

} // namespace

// Remembers the constructing thread, so construct it on the user-interface thread or ShowMessage
// will refuse that thread's boxes.
PluginHost::PluginHost(EngineSettings& settings, MessageSink& messages)
    : settings_(&settings), messages_(&messages), userInterfaceThread_(std::this_thread::get_id()) {}

int32_t PluginHost::ShowMessage(const char* text, const char* caption, uint32_t style) {
    // A box shown from the audio thread would stall it and cannot be drawn there.
    if (std::this_thread::get_id() != userInterfaceThread_) return 0;
    // runCommand sets owner_ around a plug-in's command, so boxes shown meanwhile go to that
    // window's sink.
    MessageSink& sink = owner_ ? *owner_ : *messages_;
    return buttonId(sink.show(boundedText(text), boundedText(caption), styleOf(style), iconOf(style)));
}

int32_t PluginHost::GetTickLength() {
    // The acquire pairs with the release in attachSong, so a thread that sees the pointer also
    // sees the Song set up before it was attached. Until then the answer is 0.
    const Song* song = song_.load(std::memory_order_acquire);
    return song ? song->playingSamplesPerTick.load() : 0;
}

int32_t PluginHost::GetSampleRate() { return settings_->samplesPerSec.load(); }

int32_t PluginHost::GetBpm() {
    const Song* song = song_.load(std::memory_order_acquire);
    return song ? song->playingBpm.load() : 0;
}

} // namespace vantor
