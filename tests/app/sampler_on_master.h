#pragma once
#include <cstdint>

#include <gtest/gtest.h>

#include "app/core/long_lived_objects.h"
#include "engine/song/machine_type.h"
#include "engine/song/song.h"
#include "support/test_song.h"

namespace vantor {

// The fixture's song with the studio's machines and one Sampler wired to the Master, playing
// generator bus 0.
inline Song& withSamplerOnMaster(test::SongFixture& f) {
    f.factory = studioMachineFactory();
    Song& s = *f.song;
    EXPECT_TRUE(s.createMachine(MACHINE_SAMPLER, 0, 0, nullptr));
    const int32_t sampler = s.editing.selectedMachine;
    EXPECT_TRUE(s.connect(sampler, 0));
    s.generatorBus[0] = uint8_t(sampler);
    return s;
}

} // namespace vantor
