/*
 * Holds the edited ALSA output settings, fitting block count and size as they come in and
 * validating the whole set on acceptance.
 */
#include "editor/audio/alsa_output_dialog.h"

namespace vantor {

AlsaOutputDialog::AlsaOutputDialog(const AlsaOutputSettings& stored, std::vector<std::string> devices)
    : stored_(stored), fields_(std::move(devices), stored.deviceId, stored.samplesPerSec),
      blockCount_(AlsaOutputSettings::fitBlockCount(stored.blockCount)),
      blockSize_(AlsaOutputSettings::fitBlockSize(stored.blockSize)), dither_(stored.dither != 0) {}

std::string AlsaOutputDialog::accept(AlsaOutputSettings& result) const {
    AlsaOutputSettings s = stored_;
    s.deviceId = fields_.device();
    s.samplesPerSec = fields_.rate();
    s.blockCount = blockCount_;
    s.blockSize = blockSize_;
    s.dither = dither_ ? 1 : 0;
    std::string problem = s.validate();
    // `result` is written only when there is no problem text, so a refused OK leaves the caller's
    // settings unchanged.
    if (problem.empty()) result = s;
    return problem;
}

} // namespace vantor
