// Every built-in effect's parameters through the song file: written with the song, read into a new song.
#include <gtest/gtest.h>

#include "app/core/long_lived_objects.h"
#include "engine/disk/file_stream.h"
#include "files/song_file.h"
#include "machines/builtin_effects.h"
#include "machines/effect_rig.h"

namespace vantor {
namespace {

TEST(BuiltinEffectsInTheSongFile, EveryParameterSurvivesASaveAndLoad) {
    test::SongFixture written;
    written.factory = studioMachineFactory();
    Song& song = *written.song;
    // The order matters: in a new song these types land in slots 1 to 6, and the unchecked casts
    // below pick their machines by those numbers.
    const int32_t types[] = {MACHINE_VANTOSC, MACHINE_DISTORTION, MACHINE_DELAY,
                             MACHINE_FILTER_2P, MACHINE_GAINER, MACHINE_FLANGER};
    int32_t previous = -1;
    for (int32_t type : types) {
        ASSERT_TRUE(song.createMachine(type, 50 * type, 10, nullptr));
        const int32_t slot = song.selectedMachine;
        Machine& m = *song.machines[slot];
        // Adding the type gives each machine its own levels, so records swapped between machines
        // would not compare equal.
        m.dryLevel = 100 + type;
        m.wetLevel = 200 + type;
        if (previous >= 0) {
            // Chains each effect into the next, and the last one into machine 0 after the loop.
            ASSERT_TRUE(song.connect(previous, slot));
        }
        previous = slot;
    }
    ASSERT_TRUE(song.connect(previous, 0));
    auto& vantosc = static_cast<VantOsc&>(*song.machines[1]);
    vantosc.oscFrequency = 9;
    vantosc.glideSpeed = 8;
    vantosc.reservedByte = 7;
    vantosc.lfoFrequency = 6;
    vantosc.lfoAmplitude = 5;
    auto& distortion = static_cast<Distortion&>(*song.machines[2]);
    distortion.posThreshold = 10;
    distortion.posClamp = 20;
    distortion.negThreshold = 30;
    distortion.negClamp = 40;
    static_cast<Delay&>(*song.machines[3]).setTimes(777, 65535, -100, 100);
    auto& filter = static_cast<Filter2p&>(*song.machines[4]);
    filter.filterCutoff = 1;
    filter.filterResonance = 250;
    filter.lfoSpeed = 32768;
    filter.lfoAmplitude = 256;
    filter.lfoPhase = 77;
    filter.responseType = 1;
    auto& flanger = static_cast<Flanger&>(*song.machines[6]);
    // The preset comes first and the delay is then set by hand. The last check of the test expects
    // the preset's right feedback, -24, to come back.
    flanger.applyPreset(1);
    flanger.flangerDelay = 1024;

    FileStream out;
    out.createMemory();
    ASSERT_TRUE(writeSong(song, out));

    test::SongFixture read;
    // Reading has to create machines from their stored types, so the second song gets the same
    // factory before readSong runs.
    read.factory = studioMachineFactory();
    FileStream in;
    in.openMemory(out.written());
    ASSERT_TRUE(readSong(*read.song, in));
    for (int32_t slot = 1; slot <= 6; ++slot) {
        ASSERT_TRUE(read.song->isActive(slot));
        Machine& original = *song.machines[slot];
        Machine& loaded = *read.song->machines[slot];
        EXPECT_EQ(loaded.type, original.type);
        // Compares the records byte for byte. savedRecord passes no wires, so the connections are
        // not covered by this check.
        EXPECT_EQ(test::savedRecord(loaded), test::savedRecord(original)) << original.GetName();
    }
    // These literal values back up the comparison above, which would also pass if both songs had
    // lost a parameter in the same way.
    const auto& delay = static_cast<Delay&>(*read.song->machines[3]);
    EXPECT_EQ(delay.delayLeft, 777);
    EXPECT_EQ(delay.feedbackLeft, -100);
    const auto& loadedFilter = static_cast<Filter2p&>(*read.song->machines[4]);
    EXPECT_EQ(loadedFilter.blockCutoff(0), 0.01f);  // recomputed after loading
    EXPECT_EQ(static_cast<Flanger&>(*read.song->machines[6]).feedbackRight, -24);
}

} // namespace
} // namespace vantor
