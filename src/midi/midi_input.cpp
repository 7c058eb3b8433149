/*
 * Manages the MIDI devices on the user-interface side: choosing a back end, listing its devices,
 * and opening and closing the input and sync slots. The chosen device numbers are only stored
 * until open acts on them, and open skips slots that are already open, so a changed choice needs a
 * close first.
 */
#include "midi/midi_input.h"

#include "engine/system/messages.h"
#include "midi/midi_clock.h"

namespace vantor {

// Machine slot 0 and key 0 are valid, so "none" has to be set to -1 explicitly.
MidiInput::MidiInput(MessageSink& messages) : messages_(&messages) {
    for (auto& m : channelMachine) m = -1;
    for (auto& p : pendingController) p = -1;
    soundingKey_.fill(-1);
    soundingMachine_.fill(-1);
    for (auto& channel : controllerMap)
        for (auto& c : channel) c = -1;
}

MidiInput::~MidiInput() { close(); }

// A replaced clock wins over the back end's; startTime is taken from here.
uint32_t MidiInput::now() const {
    if (clock_) return clock_();
    return backend_ ? backend_->nowMs() : monotonicMs();
}

void MidiInput::attach(Song* song, Player* player) {
    song_ = song;
    player_ = player;
}

void MidiInput::useBackend(std::unique_ptr<MidiBackend> backend) {
    // The old back end must still be in place here so that its slots get closed.
    close();
    backend_ = std::move(backend);
    if (backend_) backend_->setReceiver(this);
}

bool MidiInput::open() {
    if (!backend_) return false;
    bool inputFailed = false;
    bool syncFailed = false;
    if (!backend_->isOpen(0) && inputDevice != -1) inputFailed = !backend_->open(0, inputDevice);
    // A sync device equal to the input device already arrives through slot 0 and is not opened
    // twice.
    if (syncDevice != inputDevice && !backend_->isOpen(1) && syncDevice != -1)
        syncFailed = !backend_->open(1, syncDevice);
    if (!errorShown && (inputFailed || syncFailed)) {
        std::string text = "ERROR: Could not open the ";
        if (inputFailed) text += "MIDI input device";
        if (inputFailed && syncFailed) text += " and ";
        if (syncFailed) text += "MIDI sync device";
        text += "?";
        messages_->show(text, "Vantor", MessageStyle::Ok, MessageIcon::Warning);
        errorShown = true;
    }
    // The system clock already counts in milliseconds: there is no timer resolution to request.
    bool started = true;
    // One open slot is enough to start, even if the other failed. deviceOpen_ is set before start
    // so that the first messages are not refused.
    if (backend_->isOpen(0) || backend_->isOpen(1)) {
        startTime = now();
        synchronising = false;
        deviceOpen_ = true;
        started = backend_->start();
    }
    return !inputFailed && !syncFailed && started;
}

void MidiInput::close() {
    deviceOpen_ = false;
    if (backend_)
        for (int32_t slot = 0; slot < MidiBackend::SLOTS; ++slot)
            if (backend_->isOpen(slot)) backend_->close(slot);
    errorShown = false;
}

// Item 0 is "None", so item i stands for device i - 1, and the returned count leaves "None" out.
int32_t MidiInput::listDevices(std::vector<std::string>& items) {
    items.assign(1, "None");
    if (!backend_) return 0;
    const std::vector<std::string> names = backend_->devices();
    items.insert(items.end(), names.begin(), names.end());
    return static_cast<int32_t>(names.size());
}

int32_t MidiInput::deviceCount() { return backend_ ? static_cast<int32_t>(backend_->devices().size()) : 0; }

void MidiInput::setDevice(int32_t which, int32_t device) {
    if (device < -1) device = -1;
    if (which == 0)
        inputDevice = device;
    else if (which == 1)
        syncDevice = device;
}

} // namespace vantor
