#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

struct AlsaDevice;

// How a device list shows an output PCM: ALSA's description on one line with the name after it in
// parentheses, or the name alone.
std::string alsaDeviceText(const AlsaDevice& device);
std::vector<std::string> alsaDeviceTexts(const std::vector<AlsaDevice>& devices);

// What both ALSA drivers' settings dialogs share: the "Device:" list, the "Samplerate:" list and the
// latency text of a ring of `count` blocks of `size` bytes.
class DriverDialogFields {
public:
    // `devices` are the list's texts; `device` the stored position (0 when it is not below the count).
    DriverDialogFields(std::vector<std::string> devices, int32_t device, int32_t rate);

    const std::vector<std::string>& devices() const { return devices_; }
    int32_t device() const { return device_; }
    void setDevice(int32_t index);

    static const std::vector<std::string>& rateTexts();  // "96000", "48000", "44100", "22050"
    int32_t rateIndex() const { return rateIndex_; }
    void setRateIndex(int32_t index);
    int32_t rate() const;  // taken from the list text

    // "Latency: %dms".
    std::string latency(int32_t count, int32_t size) const;

private:
    std::vector<std::string> devices_;
    int32_t device_ = 0;
    int32_t rateIndex_ = 2;
};

} // namespace vantor
