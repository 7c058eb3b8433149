#pragma once
#include <string>
#include <vector>

#include "audio/alsa_direct_driver.h"
#include "editor/audio/driver_dialog_fields.h"

namespace vantor {

// One entry of ALSA Direct Output's device list: the text shown and the PCM it opens (empty: the
// default device).
struct AlsaDirectDevice {
    std::string text;
    std::string pcm;
};
// The list: the default device first, then every other output PCM.
std::vector<AlsaDirectDevice> alsaDirectDevices(const std::vector<AlsaDevice>& outputDevices);

// The ALSA Direct Output driver's settings dialog ("Vantor ALSA Direct Audio Driver Configuration").
// Fields keep what is typed; "OK" checks their ranges.
class AlsaDirectDialog {
public:
    static constexpr const char* CAPTION = "Vantor ALSA Direct Audio Driver Configuration";

    AlsaDirectDialog(const AlsaDirectSettings& stored, std::vector<AlsaDirectDevice> devices);

    DriverDialogFields& fields() { return fields_; }
    const DriverDialogFields& fields() const { return fields_; }

    int32_t bufferCount() const { return bufferCount_; }
    int32_t bufferSize() const { return bufferSize_; }
    void setBufferCount(int32_t typed) { bufferCount_ = typed; }
    void setBufferSize(int32_t typed) { bufferSize_ = typed; }
    bool dither() const { return dither_; }
    void setDither(bool on) { dither_ = on; }
    bool exclusive() const { return exclusive_; }
    void setExclusive(bool on) { exclusive_ = on; }

    std::string latency() const { return fields_.latency(bufferCount_, bufferSize_); }

    // "OK": as AlsaOutputDialog::accept; the selected entry's PCM becomes the device name.
    std::string accept(AlsaDirectSettings& result) const;

private:
    static std::vector<std::string> texts(const std::vector<AlsaDirectDevice>& devices);

    AlsaDirectSettings stored_;
    std::vector<AlsaDirectDevice> devices_;
    DriverDialogFields fields_;
    int32_t bufferCount_;
    int32_t bufferSize_;
    bool dither_;
    bool exclusive_;
};

} // namespace vantor
