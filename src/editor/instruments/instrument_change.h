#pragma once
#include <cstdint>
#include <memory>

#include "editor/undo/change.h"
#include "engine/song/instrument.h"
#include "engine/song/limits.h"

namespace vantor {

class Song;

// One instrument's fields and a run of its wave layers with their sample data, for the steps that
// replace samples: "Kill...", a wave load, a fade. Written back under the song lock as Kill writes,
// the copies made before and the replaced sample memory released after it.
class InstrumentChange final : public Change {
public:
    InstrumentChange(Song& song, int32_t instrument, int32_t firstLayer = 0, int32_t layerCount = MAX_WAVE_LAYERS);
    bool capture() override;
    void revert() override { put(*before_); }
    void apply() override { put(*after_); }
    size_t bytes() const override;

private:
    std::unique_ptr<Instrument> copy() const;
    void put(const Instrument& state);
    bool same(const Instrument& a, const Instrument& b) const;

    Song& song_;
    int32_t instrument_;
    int32_t firstLayer_;
    int32_t endLayer_;
    std::unique_ptr<Instrument> before_;
    std::unique_ptr<Instrument> after_;
};

} // namespace vantor
