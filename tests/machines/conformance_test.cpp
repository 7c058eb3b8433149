// Every machine type the studio builds, through the whole life of a machine: create, Init, rows through
// the Player (notes for generators, tweak rows of every parameter number for effects), Work, save and
// load of its record, delete.
#include <gtest/gtest.h>

#include "app/core/long_lived_objects.h"
#include "machines/effect_rig.h"

namespace vantor {
namespace {

bool needsLibrary(int32_t type) { return type == MACHINE_PLUGIN || isVstType(type); }

TEST(MachineConformance, EveryBuiltInTypeLivesThroughASong) {
    const MachineFactory factory = studioMachineFactory();
    int tested = 0;
    for (int32_t type = 1; type < 256; ++type) {
        if (!factory.knows(type) || needsLibrary(type)) continue;
        ++tested;
        test::SongFixture f;
        f.factory = factory;
        Song& song = *f.song;
        ASSERT_TRUE(song.createMachine(type, 10, 20, nullptr)) << type;
        const int32_t slot = song.selectedMachine;
        Machine& m = *song.machines[slot];
        EXPECT_EQ(m.type, type);
        const bool generator = m.isGenerator();
        if (!generator) {
            ASSERT_TRUE(song.connect(f.addGenerator(3000.0f), slot));
        }
        ASSERT_TRUE(song.connect(slot, 0));
        (generator ? song.generatorBus : song.effectBus)[0] = static_cast<uint8_t>(slot);

        // A pattern of 16 lines: tweak rows of parameters 0..15 with changing values, or notes.
        song.patternLines[0] = 16;
        for (int line = 0; line < 16; ++line) {
            PatternEntry& e = song.cell(0, line, 0);
            e.machine = 0;
            if (generator) {
                e.note = line % 4 == 3 ? NOTE_OFF : static_cast<uint8_t>(36 + line);
                e.instrument = 0;
            } else {
                e.note = NOTE_TWEAK_EFFECT;
                e.instrument = static_cast<uint8_t>(line);
                e.command = static_cast<uint8_t>(line * 37);
                e.parameter = static_cast<uint8_t>(line * 91 + 7);
            }
        }
        song.samplesPerTick = 300;
        f.player->start(0);
        for (int chunk = 0; chunk < 40; ++chunk) {
            int32_t frames = 256;
            Player::work(f.player.get(), frames);
        }
        f.player->stop();

        const auto record = test::savedRecord(m);
        std::unique_ptr<Machine> copy = factory.build(type, song, nullptr);
        ASSERT_TRUE(copy) << type;
        copy->Init();
        EXPECT_TRUE(test::loadRecord(*copy, record)) << type;
        EXPECT_EQ(test::savedRecord(*copy), record) << type;

        song.deleteMachine(slot);
        EXPECT_FALSE(song.isActive(slot));
    }
    EXPECT_GE(tested, 6);
}

} // namespace
} // namespace vantor
