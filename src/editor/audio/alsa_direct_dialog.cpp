/*
 * Builds the device list for direct output and turns the edited fields back into driver settings.
 * The selected list position links the shown text to its PCM, so the texts and `devices_` must
 * keep the same order.
 */
#include "editor/audio/alsa_direct_dialog.h"

#include "audio/alsa_setup.h"

namespace vantor {

std::vector<AlsaDirectDevice> alsaDirectDevices(const std::vector<AlsaDevice>& outputDevices) {
    std::vector<AlsaDirectDevice> devices{{"Default device", ""}};
    // The PCM named "default" is skipped because the first entry already stands for it.
    for (const AlsaDevice& d : outputDevices)
        if (d.name != "default") devices.push_back({alsaDeviceText(d), d.name});
    return devices;
}

std::vector<std::string> AlsaDirectDialog::texts(const std::vector<AlsaDirectDevice>& devices) {
    std::vector<std::string> t;
    for (const AlsaDirectDevice& d : devices) t.push_back(d.text);
    return t;
}

// `fields_` reads the member `devices_`, not the moved-from parameter, and so relies on `devices_`
// being declared first.
AlsaDirectDialog::AlsaDirectDialog(const AlsaDirectSettings& stored, std::vector<AlsaDirectDevice> devices)
    : stored_(stored), devices_(std::move(devices)), fields_(texts(devices_), stored.deviceIndex, stored.samplesPerSec),
      bufferCount_(stored.bufferCount), bufferSize_(stored.bufferSize), dither_(stored.dither),
      exclusive_(stored.exclusive) {}

std::string AlsaDirectDialog::accept(AlsaDirectSettings& result) const {
    // Starting from the stored settings preserves whatever the dialog has no field for.
    AlsaDirectSettings s = stored_;
    s.deviceIndex = fields_.device();
    const auto index = static_cast<size_t>(fields_.device());
    s.deviceName = index < devices_.size() ? devices_[index].pcm : std::string();
    s.samplesPerSec = fields_.rate();
    s.bufferCount = bufferCount_;
    s.bufferSize = bufferSize_;
    s.dither = dither_;
    s.exclusive = exclusive_;
    std::string problem = s.validate();
    if (problem.empty()) result = s;
    return problem;
}

} // namespace vantor
