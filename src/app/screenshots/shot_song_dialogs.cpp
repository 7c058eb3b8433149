// The song commands' dialogs and the ALSA drivers' settings dialogs.
#include "app/core/long_lived_objects.h"
#include "app/screenshots/screenshot.h"
#include "audio/alsa_setup.h"
#include "editor/audio/alsa_direct_dialog.h"
#include "editor/audio/alsa_output_dialog.h"
#include "engine/song/song.h"
#include "ui/audio/alsa_direct_config_dialog.h"
#include "ui/audio/alsa_output_config_dialog.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/cpu_monitor_dialog.h"
#include "ui/dialogs/greetings_dialog.h"
#include "ui/dialogs/song_properties_dialog.h"

#include <QPushButton>

namespace {

using vantor::screenshots::grabWindow;

// Output PCMs as a machine with one sound card lists them.
const std::vector<vantor::AlsaDevice> DEVICES = {
    {"default", "Default ALSA Output (currently PipeWire Media Server)"},
    {"sysdefault:CARD=PCH", "HDA Intel PCH, ALC892 Analog\nDefault Audio Device"},
    {"front:CARD=PCH,DEV=0", "HDA Intel PCH, ALC892 Analog\nFront output / Front speakers"},
    {"hw:CARD=PCH,DEV=0", "HDA Intel PCH, ALC892 Analog\nDirect hardware device without any conversions"},
    {"plughw:CARD=PCH,DEV=0", "HDA Intel PCH, ALC892 Analog\nHardware device with all software conversions"}};

// Fixed figures, so that the CPU monitor's picture does not depend on the computer it is taken on.
// They are chosen to agree with each other, and a change to one may call for a change to others.
vantor::MemoryStatus fixedMemory() {
    vantor::MemoryStatus s;
    s.physicalTotal = 16314200;
    s.physicalAvailable = 11023456;
    s.swapTotal = 2097148;
    s.swapAvailable = 2097148;
    // Half the physical memory plus the swap space, as Linux reckons its commit limit by default:
    // 8157100 + 2097148 = 10254248.
    s.commitTotal = 10254248;
    s.commitAvailable = 6120344;
    // The percentage of physical memory in use: (16314200 - 11023456) / 16314200 is about 0.324,
    // hence 32.
    s.memoryLoad = 32;
    return s;
}
int32_t fixedMhz() { return 2400; }

} // namespace

VANTOR_SCREENSHOT(songProperties, "song-properties") {
    context.loadDemoSong();
    vantor::CSongPropertiesDlg dialog(context.studio().song());
    return grabWindow(dialog);
}

VANTOR_SCREENSHOT(cpuMonitor, "cpu-monitor") {
    context.loadDemoSong();
    vantor::Song& song = context.studio().song();
    const int32_t costs[] = {31, 118, 42, 27, 9, 15};
    // The Master in slot 0 gets a cost too. Only occupied slots advance k, so a seventh machine
    // starts again at 31; the 6 must stay the length of the array.
    for (int32_t slot = 0, k = 0; slot < vantor::MAX_MACHINES; ++slot)
        if (vantor::Machine* m = song.machine(slot)) m->cpu = costs[k++ % 6];
    // The total is set by itself and not summed: the six costs add up to 242.
    song.cpuTotal = 480;
    vantor::CCpuMonitorDlg monitor(song, nullptr, {fixedMemory, fixedMhz});
    monitor.resize(560, 420);
    return grabWindow(monitor);
}

VANTOR_SCREENSHOT(aboutBox, "about-box") {
    bool showAtStartUp = true;
    vantor::CAboutDlg dialog(nullptr, &showAtStartUp);
    return grabWindow(dialog);
}

VANTOR_SCREENSHOT(aboutBoxCredits, "about-box-credits") {
    vantor::CAboutDlg dialog;
    // click() emits the button's signals before it returns, so directly connected handlers have
    // run by the time the window is grabbed.
    dialog.creditsButton()->click();
    return grabWindow(dialog);
}

VANTOR_SCREENSHOT(greetings, "greetings") {
    vantor::CGreetingsDlg dialog;
    return grabWindow(dialog);
}

VANTOR_SCREENSHOT(alsaOutputConfiguration, "alsa-output-configuration") {
    // Default settings and the fixed device list keep the user's stored choice and real sound
    // cards out of the picture.
    vantor::AlsaOutputDialog model(vantor::AlsaOutputSettings{}, vantor::alsaDeviceTexts(DEVICES));
    vantor::CAlsaOutputConfigDlg dialog(model, context.messages());
    return grabWindow(dialog);
}

VANTOR_SCREENSHOT(alsaDirectConfiguration, "alsa-direct-configuration") {
    vantor::AlsaDirectDialog model(vantor::AlsaDirectSettings{}, vantor::alsaDirectDevices(DEVICES));
    vantor::CAlsaDirectConfigDlg dialog(model, context.messages());
    return grabWindow(dialog);
}
