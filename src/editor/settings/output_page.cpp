/*
 * Edits a copy of the audio and MIDI settings and carries it out in apply(). prepare() records
 * both the opened and the current choices; comparing them later tells apply() which devices to
 * reset, and lets selectMidiSystem() restore the opened devices when the user returns to the first
 * system.
 */
#include "editor/settings/settings_pages.h"

#include "audio/audio_driver.h"
#include "audio/fed_driver.h"
#include "midi/midi_backends.h"
#include "midi/midi_input.h"

namespace vantor {

void OutputPage::prepare(Configuration& configuration, DeviceLister lister) {
    lister_ = std::move(lister);
    driverNames_.clear();
    for (int32_t i = 0; i < Configuration::DRIVER_COUNT; ++i)
        driverNames_.emplace_back(configuration.driver(i).GetDriverInfo());
    openedDriver_ = 0;
    selectDriver(configuration.outputDriver());
    // Taken after selectDriver() has corrected the index, so a stored driver out of range does not
    // count as a change by the user.
    openedDriver_ = driver_;
    openedSystem_ = midiSystem_ = configuration.midiBackend();
    // The list must be filled before fitItem(), which checks each item against its size.
    listDevices(midiSystem_);
    openedInput_ = input_ = fitItem(configuration.midiInputDriver);
    openedSync_ = sync_ = fitItem(configuration.midiSyncDriver);
    headroom_ = configuration.midiInputHeadroom;
    keyboard_.prepare(configuration);
    midiOptions_.prepare(configuration);
}

void OutputPage::selectDriver(int32_t index) {
    driver_ = index >= 0 && index < static_cast<int32_t>(driverNames_.size()) ? index : 0;
}

void OutputPage::configureDriver(Configuration& configuration) const { configuration.driver(driver_).Configure(); }

std::vector<std::string> OutputPage::midiSystems() const {
    std::vector<std::string> names;
    for (int32_t k = 0; k < MIDI_BACKEND_COUNT; ++k) names.emplace_back(midiBackendName(static_cast<MidiBackendKind>(k)));
    return names;
}

void OutputPage::selectMidiSystem(int32_t backend) {
    if (backend < 0 || backend >= MIDI_BACKEND_COUNT || backend == midiSystem_) return;
    midiSystem_ = backend;
    listDevices(backend);
    // Fitted again because the list was just fetched anew and may be shorter than when the page
    // opened.
    input_ = backend == openedSystem_ ? fitItem(openedInput_) : 0;
    sync_ = backend == openedSystem_ ? fitItem(openedSync_) : 0;
}

void OutputPage::listDevices(int32_t backend) {
    // "None" takes item 0, so item k stands for the lister's device k - 1; without a lister it is
    // the only item.
    deviceItems_.assign(1, "None");
    if (!lister_) return;
    const std::vector<std::string> names = lister_(backend);
    deviceItems_.insert(deviceItems_.end(), names.begin(), names.end());
}

int32_t OutputPage::fitItem(int32_t item) const {
    return item >= 0 && item < static_cast<int32_t>(deviceItems_.size()) ? item : 0;
}

std::string OutputPage::problem() const {
    if (headroom_ < 0 || headroom_ > MOST_HEADROOM) return rangeMessage(0, MOST_HEADROOM);
    return {};
}

void OutputPage::apply(Configuration& configuration) const {
    // The opened driver is stopped before another is selected.
    if (driver_ != openedDriver_) configuration.driver(openedDriver_).Enable(false);
    configuration.selectDriver(driver_);
    MidiInput& midi = configuration.midiInput();
    // Device numbers belong to a system's list: a new system sets both devices anew.
    const bool newSystem = midiSystem_ != openedSystem_;
    const bool newInput = newSystem || input_ != openedInput_;
    const bool newSync = newSystem || sync_ != openedSync_;
    // The input is closed before its system or devices change, and left alone when neither does.
    if (newInput || newSync) midi.close();
    if (newSystem) configuration.selectMidiBackend(midiSystem_);
    // Items count "None" first: item 3 becomes device 2, and "None" becomes -1.
    if (newInput) midi.setDevice(0, input_ - 1);
    if (newSync) midi.setDevice(1, sync_ - 1);
    configuration.midiInputDriver = input_;
    configuration.midiSyncDriver = sync_;
    configuration.midiInputHeadroom = headroom_;
    // Set on the input as well as in the configuration, so it takes effect without reopening. The
    // range is not checked here; problem() does that.
    midi.headroomMs = headroom_;
    keyboard_.apply(configuration);
    midiOptions_.apply(configuration);
}

} // namespace vantor
