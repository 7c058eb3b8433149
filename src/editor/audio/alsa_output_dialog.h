#pragma once
#include <string>
#include <vector>

#include "audio/alsa_output_driver.h"
#include "editor/audio/driver_dialog_fields.h"

namespace vantor {

// The ALSA Output driver's settings dialog ("Vantor ALSA Audio Driver Configuration"). A field
// value outside its range is rewritten to the nearest bound before the latency is worked out.
class AlsaOutputDialog {
public:
    static constexpr const char* CAPTION = "Vantor ALSA Audio Driver Configuration";

    // `stored` as the driver read it; `devices` the ALSA output PCMs in list order.
    AlsaOutputDialog(const AlsaOutputSettings& stored, std::vector<std::string> devices);

    DriverDialogFields& fields() { return fields_; }
    const DriverDialogFields& fields() const { return fields_; }

    int32_t blockCount() const { return blockCount_; }
    int32_t blockSize() const { return blockSize_; }
    void setBlockCount(int32_t typed) { blockCount_ = AlsaOutputSettings::fitBlockCount(typed); }
    void setBlockSize(int32_t typed) { blockSize_ = AlsaOutputSettings::fitBlockSize(typed); }
    bool dither() const { return dither_; }
    void setDither(bool on) { dither_ = on; }

    std::string latency() const { return fields_.latency(blockCount_, blockSize_); }

    // "OK": the settings the dialog stands for, or the range message when a field is out of range
    // (the dialog stays open).
    std::string accept(AlsaOutputSettings& result) const;

private:
    AlsaOutputSettings stored_;
    DriverDialogFields fields_;
    int32_t blockCount_;
    int32_t blockSize_;
    bool dither_;
};

} // namespace vantor
