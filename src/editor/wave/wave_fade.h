#pragma once
#include <cstdint>

namespace vantor {

class Song;
struct WaveLayer;

// Scales `count` frames of a layer from `start` by a factor that runs linearly from 0 to 1 (fade in)
// or from 1 to 0 (fade out), growing or falling by 1/count after each frame; each sample becomes the
// integer part of factor x sample, both channels of a stereo layer alike. The range is cut to the
// layer. A voice may be playing the layer: the samples change in slices, each under songLock, so a
// chunk the audio thread renders meanwhile hears the fade partly done, never a torn sample.
// User-interface thread.
void fadeLayer(Song& song, WaveLayer& layer, int64_t start, int64_t count, bool in);

// Frames one hold of songLock covers: about a millisecond of work.
constexpr int64_t FADE_SLICE_FRAMES = 16384;

} // namespace vantor
