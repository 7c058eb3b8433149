// The settings sheet's four pages, JACK Output's ports dialog and the MIDI monitor.
#include <QTabWidget>

#include "app/core/long_lived_objects.h"
#include "app/screenshots/screenshot.h"
#include "config/configuration.h"
#include "editor/audio/jack_output_dialog.h"
#include "engine/song/machine_type.h"
#include "engine/song/song.h"
#include "midi/midi_input.h"
#include "ui/audio/jack_output_config_dialog.h"
#include "ui/midi/midi_monitor_dialog.h"
#include "ui/settings/config_dialog.h"

namespace {

using vantor::screenshots::grabWindow;
using D = vantor::Configuration;

// MIDI devices as a machine with a keyboard and a clock source lists them.
std::vector<std::string> fixedDevices(int32_t backend) {
    // Backend 1 gets a port name in the style of the JACK bridge a2j; every other value gets ALSA
    // sequencer names, which end in client and port numbers such as 20:0.
    if (backend == 1) return {"a2j:USB Keyboard [20] (capture): USB Keyboard MIDI 1"};
    return {"USB Keyboard:USB Keyboard MIDI 1 (20:0)", "Midi Through:Midi Through Port-0 (14:0)"};
}

// Writes example values into the studio's own configuration, where they remain after the shot.
// This happens before the sheet and the dialog are made, so both start from these values and not
// from the user's.
QImage settingsPage(vantor::screenshots::ShotContext& context, vantor::SettingsSheet::Page page) {
    D& configuration = context.studio().configuration();
    configuration.setDirectory(D::SONGS, "/home/musician/Vantor/Songs");
    configuration.setDirectory(D::INSTRUMENTS, "/home/musician/Vantor/Instruments");
    configuration.setDirectory(D::PLUGINS, "/usr/lib/vantor/plugins");
    configuration.setDirectory(D::VST, "/usr/lib/vst");
    configuration.patternSkinPath = "/home/musician/Vantor/Skins/paper.bmp";
    configuration.patternSkinActive = true;
    configuration.selectDriver(1);
    configuration.midiInputDriver = 1;
    vantor::SettingsSheet sheet(configuration, fixedDevices);
    vantor::CConfigDlg dialog(sheet, configuration, context.messages());
    // The page's enum value serves as the tab index, so the order of SettingsSheet::Page must stay
    // that of the dialog's tabs.
    dialog.pages()->setCurrentIndex(page);
    return grabWindow(dialog);
}

} // namespace

VANTOR_SCREENSHOT(settingsDirectories, "settings-directories") {
    return settingsPage(context, vantor::SettingsSheet::DIRECTORIES);
}

VANTOR_SCREENSHOT(settingsSkin, "settings-skin") { return settingsPage(context, vantor::SettingsSheet::SKIN); }

VANTOR_SCREENSHOT(settingsInputOutput, "settings-input-output") {
    return settingsPage(context, vantor::SettingsSheet::INPUT_OUTPUT);
}

VANTOR_SCREENSHOT(settingsStudio, "settings-studio") { return settingsPage(context, vantor::SettingsSheet::STUDIO); }

VANTOR_SCREENSHOT(jackOutputConfiguration, "jack-output-configuration") {
    // Fixed port names take the place of a running JACK server. Both names in the first list also
    // occur in the second, which adds the two mixer ports.
    vantor::JackOutputDialog model({"system:playback_1", "system:playback_2"},
                                   {"system:playback_1", "system:playback_2", "mixer:in_1", "mixer:in_2"});
    vantor::CJackOutputConfigDlg dialog(model);
    return grabWindow(dialog);
}

VANTOR_SCREENSHOT(midiMonitor, "midi-monitor") {
    context.loadDemoSong();
    vantor::Song& song = context.studio().song();
    vantor::MidiInput& midi = context.studio().configuration().midiInput();
    // Two channels play the demo song's first Sampler and first effect.
    int32_t sampler = -1, effect = -1;
    // The tests for a negative value keep the first match: with Samplers in slots 3 and 5, sampler
    // stays 3. The scan runs through all slots because the two kinds may come in either order.
    // Where none is found, -1 goes into the channel map.
    for (int32_t slot = 1; slot < vantor::MAX_MACHINES; ++slot)
        if (const vantor::Machine* m = song.machine(slot)) {
            if (m->type == vantor::MACHINE_SAMPLER && sampler < 0) sampler = slot;
            if (m->mode == vantor::MODE_EFFECT && effect < 0) effect = slot;
        }
    midi.channelMachine[0] = sampler;
    midi.channelInstrument[0] = 0;
    midi.channelNoteOff[0] = true;
    // Channels are indexed from 0, so entries 0 and 9 are MIDI channels 1 and 10.
    midi.channelMachine[9] = effect;
    midi.mapChanged = true;
    midi.status = vantor::MIDI_ACTIVE | vantor::MIDI_RECEIVING | vantor::MIDI_SYNC_CLOCK | vantor::MIDI_STORED;
    // Bits 0 and 9 are set (1 + 512 = 0x201), the same two channels that were given machines
    // above.
    midi.channelActivity = 0x201;
    midi.bufferUsed = 3;
    midi.eventsLost = 2;
    midi.syncLatency = 4;
    midi.syncAdjust = -1536;
    midi.syncOffset = 1;
    vantor::CMidiMonitorDlg monitor(midi, song, context.messages());
    // With the timer stopped, the single refresh below decides what the picture shows, and no
    // timed update can come in between.
    monitor.timer().stop();
    monitor.refresh();
    monitor.resize(560, 640);
    return grabWindow(monitor);
}
