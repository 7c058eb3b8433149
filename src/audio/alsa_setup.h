#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _snd_config;
struct _snd_pcm;

namespace vantor {

// An output PCM: its name, and ALSA's description of it (empty when ALSA gives none).
struct AlsaDevice {
    std::string name;
    std::string description;
};

// Where the ALSA drivers find their PCMs: the system's ALSA configuration, or a private one given as
// configuration text (tests, tools). User-interface thread.
class AlsaSetup {
public:
    // The system's configuration, for the life of the process.
    static const AlsaSetup& system();
    // A private configuration; `error` receives ALSA's message when the text does not load.
    static std::unique_ptr<AlsaSetup> fromText(std::string_view text, std::string* error = nullptr);
    ~AlsaSetup();
    AlsaSetup(const AlsaSetup&) = delete;
    AlsaSetup& operator=(const AlsaSetup&) = delete;

    // snd_pcm_open for playback with `mode` flags; returns 0 or ALSA's negative error code.
    int openPlayback(_snd_pcm** pcm, const char* name, int mode) const;
    // The output PCMs, "default" first.
    std::vector<AlsaDevice> outputDeviceList() const;
    // Their names.
    std::vector<std::string> outputDevices() const;

private:
    AlsaSetup() = default;
    _snd_config* config_ = nullptr;  // null: the system's configuration
};

// Switches alsa-lib's own PCM locks off for the PCMs this process opens. Call it first thing in
// main, before any other thread runs. alsa-lib locks each PCM so that several threads may share it;
// the studio's drivers never do (a PCM is opened, used only by the driver's feeding thread while it
// runs, and closed after that thread ended, all under the driver's start/stop lock; positions are
// read from the driver's own play clock, never from the device), so the lock would only add a
// mutex to every call on the audio thread. alsa-lib reads its switch (LIBASOUND_THREAD_SAFE) once, at
// the first PCM it creates: this sets it, creates a PCM of type null to fix the choice, and takes
// the variable out of the environment again, so that child processes (the plug-in scanner, the
// manual's viewer) keep alsa-lib's default. A value the user set is left as it is.
void disableAlsaPcmLocking();

// "call() failed: ALSA's text for err".
std::string alsaFailure(const char* call, int err);
// A playback device that did not open, named with the reason in words and ALSA's own:
// `The sound device "hw:1" cannot be opened: another program is using it (snd_pcm_open: Device or
// resource busy).`
std::string deviceOpenFailure(const std::string& device, int err);

} // namespace vantor
