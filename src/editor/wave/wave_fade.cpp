/*
 * Ramps a layer's 16-bit samples in place, one slice per hold of the song's lock; the factor
 * carries over from slice to slice, so the ramp has no jump at their borders.
 */
#include "editor/wave/wave_fade.h"

#include <algorithm>
#include <mutex>

#include "engine/song/song.h"

namespace vantor {

void fadeLayer(Song& song, WaveLayer& layer, int64_t start, int64_t count, bool in) {
    if (!layer.filled() || count <= 0 || start < 0) return;
    const int64_t first = std::min<int64_t>(start, layer.length);
    const int64_t end = std::clamp<int64_t>(start + count, first, layer.length);
    // Double precision: over millions of frames a float factor would drift past 0.
    const double step = 1.0 / static_cast<double>(count);
    // The step comes from the requested count, not the cut one: with start 90, count 20 and a
    // 100-frame layer, a fade in changes 10 frames and ends at 0.45.
    double factor = in ? 0.0 : 1.0;
    int16_t* channels[2] = {layer.dataLeft.get(), layer.stereo ? layer.dataRight.get() : nullptr};
    for (int64_t slice = first; slice < end; slice += FADE_SLICE_FRAMES) {
        const int64_t sliceEnd = std::min(end, slice + FADE_SLICE_FRAMES);
        std::lock_guard guard(song.songLock);
        for (int64_t i = slice; i < sliceEnd; ++i) {
            for (int16_t* data : channels)
                if (data) data[i] = static_cast<int16_t>(factor * data[i]);
            factor += in ? step : -step;
        }
    }
}

} // namespace vantor
