/*
 * Finds and opens ALSA playback PCMs and turns ALSA's error codes into readable messages. One
 * pointer selects the source: when config_ is null, opening and listing go through the system's
 * configuration, otherwise through the private tree that fromText loaded and the destructor frees.
 * The switch for alsa-lib's locks uses such a private setup to create a PCM without touching a
 * sound device.
 */
#include "audio/alsa_setup.h"

#include <alsa/asoundlib.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace vantor {

const AlsaSetup& AlsaSetup::system() {
    static const AlsaSetup setup;
    return setup;
}

// Each step runs only if the one before succeeded, and the text input is closed either way. On
// success the new object takes over the configuration tree; on failure the tree is freed here and
// null is returned.
std::unique_ptr<AlsaSetup> AlsaSetup::fromText(std::string_view text, std::string* error) {
    snd_input_t* input = nullptr;
    snd_config_t* config = nullptr;
    int err = snd_input_buffer_open(&input, text.data(), static_cast<ssize_t>(text.size()));
    if (err >= 0) err = snd_config_top(&config);
    if (err >= 0) err = snd_config_load(config, input);
    if (input) snd_input_close(input);
    if (err < 0) {
        if (config) snd_config_delete(config);
        if (error) *error = alsaFailure("snd_config_load", err);
        return nullptr;
    }
    std::unique_ptr<AlsaSetup> setup(new AlsaSetup);
    setup->config_ = config;
    return setup;
}

AlsaSetup::~AlsaSetup() {
    if (config_) snd_config_delete(config_);
}

int AlsaSetup::openPlayback(snd_pcm_t** pcm, const char* name, int mode) const {
    *pcm = nullptr;
    if (!config_) return snd_pcm_open(pcm, name, SND_PCM_STREAM_PLAYBACK, mode);
    return snd_pcm_open_lconf(pcm, name, SND_PCM_STREAM_PLAYBACK, mode, config_);
}

std::vector<std::string> AlsaSetup::outputDevices() const {
    std::vector<std::string> names;
    for (AlsaDevice& d : outputDeviceList()) names.push_back(std::move(d.name));
    return names;
}

std::vector<AlsaDevice> AlsaSetup::outputDeviceList() const {
    std::vector<AlsaDevice> devices{{"default", {}}};
    // Keeps names unique and in order of first appearance. A later duplicate only supplies a
    // missing description, which is how the "default" entry above can get one.
    auto add = [&devices](const char* name, const char* description = nullptr) {
        if (!name) return;
        for (AlsaDevice& d : devices)
            if (d.name == name) {
                if (description && d.description.empty()) d.description = description;
                return;
            }
        devices.push_back({name, description ? description : ""});
    };
    if (config_) {
        snd_config_t* pcms = nullptr;
        // A private configuration is listed by the ids under its "pcm" node, so these entries have
        // no description.
        if (snd_config_search(config_, "pcm", &pcms) >= 0) {
            snd_config_iterator_t i, next;
            snd_config_for_each(i, next, pcms) {
                const char* id = nullptr;
                if (snd_config_get_id(snd_config_iterator_entry(i), &id) >= 0) add(id);
            }
        }
        return devices;
    }
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0) return devices;
    for (void** h = hints; *h; ++h) {
        char* name = snd_device_name_get_hint(*h, "NAME");
        char* description = snd_device_name_get_hint(*h, "DESC");
        char* direction = snd_device_name_get_hint(*h, "IOID");
        // ALSA gives no IOID for a PCM that works in both directions, so a null direction counts
        // as output and only input PCMs are left out.
        if (name && (!direction || std::string_view(direction) == "Output")) add(name, description);
        // The hint strings are allocated for the caller, and free accepts the null ones.
        free(name);
        free(description);
        free(direction);
    }
    snd_device_name_free_hint(hints);
    return devices;
}

void disableAlsaPcmLocking() {
    static constexpr const char* SWITCH = "LIBASOUND_THREAD_SAFE";
    if (std::getenv(SWITCH)) return;
    if (setenv(SWITCH, "0", 1) != 0) return;
    // The null PCM is defined in its own text, so this works without a sound card or a system
    // configuration. If it cannot be created, the variable is still removed below.
    if (const std::unique_ptr<AlsaSetup> setup = AlsaSetup::fromText("pcm.vantor_lock_choice { type null }\n")) {
        snd_pcm_t* pcm = nullptr;
        if (setup->openPlayback(&pcm, "vantor_lock_choice", 0) >= 0) snd_pcm_close(pcm);
    }
    unsetenv(SWITCH);
}

std::string alsaFailure(const char* call, int err) {
    std::string text(call);
    text += "() failed: ";
    text += snd_strerror(err);
    return text;
}

namespace {

// Takes ALSA's negative code and compares it with the positive errno names. Null means there is no
// plain wording, and the message then carries only ALSA's own text.
const char* openFailureReason(int err) {
    switch (-err) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return "there is no such device on this machine";
    case EBUSY:
    case EAGAIN: return "another program is using it";
    case EACCES:
    case EPERM: return "this user may not use it";
    case EINVAL: return "its name or its setup names a card or device this machine does not have";
    default: return nullptr;
    }
}

} // namespace

std::string deviceOpenFailure(const std::string& device, int err) {
    std::string text = "The sound device \"" + device + "\" cannot be opened";
    if (const char* reason = openFailureReason(err)) {
        text += ": ";
        text += reason;
    }
    text += " (snd_pcm_open: ";
    text += snd_strerror(err);
    text += ").";
    return text;
}

} // namespace vantor
