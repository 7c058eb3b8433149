#pragma once
#include <string>
#include <vector>

#include "files/sample_loading.h"
#include "engine/song.h"

namespace vantor::test {

// Fills a layer with the given frames (right channel when given: stereo), as a sample load would.
inline void fillLayer(Song& song, int32_t instrument, int32_t layer, const std::vector<int16_t>& left,
                      const std::vector<int16_t>& right = {}) {
    WaveLayer fresh;
    std::string problem;
    allocateLayer(fresh, static_cast<uint32_t>(left.size()), !right.empty(), "test.wav", problem);
    std::copy(left.begin(), left.end(), fresh.dataLeft.get());
    if (!right.empty()) std::copy(right.begin(), right.end(), fresh.dataRight.get());
    setSampleName(fresh.name, "/samples/test.wav");
    replaceLayer(song, instrument, layer, std::move(fresh));
}

} // namespace vantor::test
