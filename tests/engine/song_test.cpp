/*
 * Checks the song model, giving each case a fresh SongFixture so that no machines, patterns or
 * samples carry over. The machine tests build small graphs, join them with connect and read the
 * slot arrays at both ends of a wire, since a wire is recorded at its source and at its
 * destination. The pattern tests write through the writable cell accessor, then resize or clear
 * and read lengths, notes and names back. The others cover the tempo arithmetic, the instrument
 * defaults and the preview, which is mixed in short blocks across the end of its sample.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/song/text_field.h"
#include "support/test_song.h"

namespace vantor {
namespace {

using test::SongFixture;

TEST(Song, NewSongHoldsOnlyTheMasterAndTheDefaults) {
    SongFixture f;
    Song& s = *f.song;
    ASSERT_TRUE(s.isActive(0));
    EXPECT_EQ(s.machines[0]->type, MACHINE_MASTER);
    EXPECT_STREQ(s.machines[0]->name, "Master");
    EXPECT_EQ(s.machines[0]->x, 320);
    EXPECT_EQ(s.machines[0]->y, 200);
    for (int i = 1; i < MAX_MACHINES; ++i) EXPECT_FALSE(s.isActive(i));
    EXPECT_EQ(s.playLength, 1);
    EXPECT_EQ(s.playOrder[0], 0);
    EXPECT_TRUE(s.playOrderSelected[0]);
    EXPECT_FALSE(s.playOrderSelected[1]);
    EXPECT_EQ(s.tracks, 16);
    for (int p = 0; p < MAX_PATTERNS; ++p) ASSERT_EQ(s.patternLines[p], 64);
    EXPECT_STREQ(s.title, "Untitled");
    EXPECT_STREQ(s.author, "Unnamed");
    EXPECT_STREQ(s.comments, "No Comments");
    EXPECT_STREQ(s.fileName, "Untitled.vnt");
    EXPECT_FALSE(s.hasFile);
    // 44100 * 60 / (125 * 4) = 5292, the figure the tempo test also expects for 125 beats and 4
    // ticks. The fixture made with 48000 gives 5760 by the same sum, so a new song takes its tick
    // length from the rate.
    EXPECT_EQ(s.samplesPerTick, 5292);
    EXPECT_EQ(s.usedPatternCount(), 1);
    // Track 31 lies past the 16 tracks in use, yet its cell can be addressed and reads as a
    // default entry.
    EXPECT_EQ(s.cell(127, 127, 31), PatternEntry{});
    EXPECT_EQ(SongFixture(48000).song->samplesPerTick, 5760);
}

TEST(Song, MachineSlotsFillFromOneAndTheLimitChangesNothing) {
    SongFixture f;
    Song& s = *f.song;
    EXPECT_FALSE(s.createMachine(MACHINE_MASTER, 0, 0, nullptr)) << "a second Master";
    EXPECT_FALSE(s.createMachine(MACHINE_SAMPLER, 0, 0, nullptr)) << "a type the factory does not know";
    EXPECT_FALSE(s.createMachine(77, 0, 0, nullptr)) << "an unknown code";
    // Slot 0 belongs to the Master, so the first generator lands in slot 1. The three refused
    // calls above must not have used up a slot, or the numbers returned here would run ahead of i.
    for (int i = 1; i < MAX_MACHINES; ++i) ASSERT_EQ(f.addGenerator(), i);
    EXPECT_EQ(s.selectedMachine, 127);
    // With every slot taken the add reports -1, and the selection stays on the last machine made.
    EXPECT_EQ(f.addGenerator(), -1);
    EXPECT_EQ(s.selectedMachine, 127);
    s.deleteMachine(5);
    EXPECT_FALSE(s.isActive(5));
    // The slot freed by the deletion is the only free one, so an effect can take what a generator
    // held.
    EXPECT_EQ(f.addEffect(), 5);
    EXPECT_EQ(s.selectedMachine, 5);
}

TEST(Song, WiresTakeOutputsFromZeroAndInputsFromEleven) {
    SongFixture f;
    Song& s = *f.song;
    const int32_t a = f.addGenerator(), b = f.addGenerator(), fx = f.addEffect();
    ASSERT_TRUE(s.connect(a, fx));
    ASSERT_TRUE(s.connect(a, 0));
    ASSERT_TRUE(s.connect(b, fx));
    EXPECT_FALSE(s.connect(a, fx)) << "the wire exists";
    EXPECT_FALSE(s.connect(fx, b)) << "generators take no input";
    EXPECT_FALSE(s.connect(fx, fx));
    const Machine& ma = *s.machines[a];
    const Machine& mfx = *s.machines[fx];
    // Outputs fill upwards from slot 0 while inputs fill downwards from slot 11, so one wire has
    // different slot numbers at its ends. The first wire is output 0 of a and input 11 of fx; the
    // wire from b comes second at fx and gets input 10.
    EXPECT_TRUE(ma.outputConnected[0] && ma.outputs[0] == fx);
    EXPECT_TRUE(ma.outputConnected[1] && ma.outputs[1] == 0);
    EXPECT_EQ(ma.outputCount, 2);
    EXPECT_TRUE(mfx.inputConnected[11] && mfx.inputs[11] == a);
    EXPECT_TRUE(mfx.inputConnected[10] && mfx.inputs[10] == b);
    EXPECT_EQ(mfx.inputCount, 2);
    // This is the second output of a but the first wire into the Master, hence input 11.
    EXPECT_EQ(s.machines[0]->inputs[11], a);
}

TEST(Song, ConnectRefusesAWireThatClosesACycle) {
    SongFixture f;
    Song& s = *f.song;
    const int32_t e1 = f.addEffect(), e2 = f.addEffect(), e3 = f.addEffect();
    ASSERT_TRUE(s.connect(e1, e2));
    ASSERT_TRUE(s.connect(e2, e3));
    // This wire would close e1, e2, e3, e1. The two ends are not directly joined yet, so the check
    // has to follow the whole path and not just compare neighbours.
    EXPECT_FALSE(s.connect(e3, e1));
    EXPECT_FALSE(s.connect(e2, e1));
    // A refused wire must leave nothing behind at either end, because a half-made link would show
    // up as a count here.
    EXPECT_EQ(s.machines[e3]->outputCount, 0);
    EXPECT_EQ(s.machines[e1]->inputCount, 0);
    EXPECT_TRUE(s.connect(e1, e3)) << "a second path is no cycle";
}

TEST(Song, FullSlotsRefuseTheWire) {
    SongFixture f;
    Song& s = *f.song;
    const int32_t fx = f.addEffect();
    // Each generator spends a single output, so the refusal that follows can come only from the
    // full inputs of fx.
    for (int i = 0; i < MAX_CONNECTIONS; ++i) ASSERT_TRUE(s.connect(f.addGenerator(), fx));
    EXPECT_FALSE(s.connect(f.addGenerator(), fx));
    // The mirrored case: a new generator fills its own outputs while each effect receives one
    // wire.
    const int32_t g = f.addGenerator();
    for (int i = 0; i < MAX_CONNECTIONS; ++i) ASSERT_TRUE(s.connect(g, f.addEffect()));
    EXPECT_FALSE(s.connect(g, f.addEffect()));
}

TEST(Song, WireVolumeFollowsTheMachinesKinds) {
    struct Case {
        bool sourceVst, destinationVst;
        float volume;
    };
    // The factor is 1 between machines of one kind and 32768 or its inverse between different
    // kinds: 32768 * 3.0517578125e-05 = 1. The factors are powers of two, so they can be compared
    // exactly as floats.
    for (const Case c : {Case{false, false, 1.0f}, Case{false, true, 3.0517578125e-05f},
                         Case{true, false, 32768.0f}, Case{true, true, 1.0f}}) {
        SongFixture f;
        Song& s = *f.song;
        const int32_t src = f.addEffect(), dst = f.addEffect();
        // The type is overwritten before connect, since the volume is checked straight after the
        // wire is made and has to follow the kinds at that moment.
        if (c.sourceVst) s.machines[src]->type = MACHINE_VST_EFFECT;
        if (c.destinationVst) s.machines[dst]->type = MACHINE_VST_EFFECT;
        ASSERT_TRUE(s.connect(src, dst));
        EXPECT_EQ(s.machines[dst]->inputVolume[11], c.volume) << c.sourceVst << c.destinationVst;
    }
}

TEST(Song, DeletingAMachineUnlinksBothNeighboursAndFreesItsBus) {
    SongFixture f;
    Song& s = *f.song;
    const int32_t g = f.addGenerator(), fx = f.addEffect();
    ASSERT_TRUE(s.connect(g, fx));
    ASSERT_TRUE(s.connect(fx, 0));
    // A bus entry holds a machine number. The entries are set by hand, and the effect goes on bus
    // 3 to leave the lower ones free.
    s.generatorBus[0] = static_cast<uint8_t>(g);
    s.effectBus[3] = static_cast<uint8_t>(fx);
    s.deleteMachine(fx);
    EXPECT_FALSE(s.isActive(fx));
    EXPECT_EQ(s.machines[g]->outputCount, 0);
    // The deleted effect was output 0 of the generator and input 11 of the Master, so both of
    // those slots must be open again.
    EXPECT_FALSE(s.machines[g]->outputConnected[0]);
    EXPECT_EQ(s.machines[0]->inputCount, 0);
    EXPECT_FALSE(s.machines[0]->inputConnected[11]);
    EXPECT_EQ(s.effectBus[3], EMPTY_BUS);
    EXPECT_EQ(s.generatorBus[0], g);
    // Effect bus 0 was never taken, so it is the first free one whatever happens to bus 3.
    // Generator bus 0 still holds g, which makes 1 the first free generator bus.
    EXPECT_EQ(s.firstFreeEffectBus(), 0);
    EXPECT_EQ(s.firstFreeGeneratorBus(), 1);
    s.deleteMachine(g);
    EXPECT_EQ(s.generatorBus[0], EMPTY_BUS);
}

// Marks every line of a pattern with its line number in the note column.
void markLines(Song& s, int32_t pattern, int32_t lines) {
    // Only the tracks in use are marked. Line numbers stay below 128 here, so they fit the 8-bit
    // note.
    for (int32_t l = 0; l < lines; ++l)
        for (int32_t t = 0; t < s.tracks; ++t) s.cell(pattern, l, t).note = static_cast<uint8_t>(l);
}

TEST(Song, ResizePatternStretchesShrinksGrowsAndKeeps) {
    struct Case {
        const char* what;
        int32_t from, to;
        bool adapt;
        std::vector<int> notes;  // expected note per line of the new length, -1 empty
        std::vector<int> beyond;  // expected notes of lines from `to` on (for shrinking)
    };
    // With adapt set, line l moves to 2 * l when 4 lines become 8, and every second line survives
    // when 8 become 4, with the lines left over emptied. Without it the lines stay where they are,
    // and a cut leaves the old cells in place beyond the new length.
    const Case cases[] = {
        {"stretch", 4, 8, true, {0, -1, 1, -1, 2, -1, 3, -1}, {}},
        {"shrink", 8, 4, true, {0, 2, 4, 6}, {-1, -1, -1, -1}},
        {"grow", 4, 6, false, {0, 1, 2, 3, -1, -1}, {}},
        {"cut", 8, 4, false, {0, 1, 2, 3}, {4, 5, 6, 7}},
        {"same", 5, 5, true, {0, 1, 2, 3, 4}, {}},
    };
    for (const Case& c : cases) {
        SongFixture f;
        Song& s = *f.song;
        s.resizePattern(2, "x", c.from, false);
        markLines(s, 2, MAX_LINES);
        // Only track 0 is emptied past the starting length, because it is the one column the
        // checks read. The grow case relies on this for its two empty lines.
        for (int32_t l = c.from; l < MAX_LINES; ++l) s.cell(2, l, 0) = PatternEntry{};
        markLines(s, 2, c.from);
        s.resizePattern(2, "Resized", c.to, c.adapt);
        EXPECT_EQ(s.patternLines[2], c.to) << c.what;
        for (size_t l = 0; l < c.notes.size(); ++l) {
            const PatternEntry& e = s.cell(2, static_cast<int32_t>(l), 0);
            EXPECT_EQ(c.notes[l] < 0 ? NOTE_EMPTY : c.notes[l], e.note) << c.what << " line " << l;
        }
        for (size_t l = 0; l < c.beyond.size(); ++l) {
            const PatternEntry& e = s.cell(2, c.to + static_cast<int32_t>(l), 0);
            EXPECT_EQ(c.beyond[l] < 0 ? NOTE_EMPTY : c.beyond[l], e.note) << c.what << " beyond " << l;
        }
        EXPECT_STREQ(s.patternName[2], "Resized");
    }
}

TEST(Song, StretchToFullLengthEmptiesTheLinesAfterTheLastCopy) {
    SongFixture f;
    Song& s = *f.song;
    for (int32_t l = 0; l < MAX_LINES; ++l) s.cell(0, l, 0).note = 7;  // stale cells beyond line 63
    markLines(s, 0, 64);
    s.resizePattern(0, "", 128, true);
    EXPECT_EQ(s.cell(0, 126, 0).note, 63);
    EXPECT_EQ(s.cell(0, 127, 0).note, NOTE_EMPTY);
}

TEST(Song, PatternNameIsCutToThirtyOneCharacters) {
    SongFixture f;
    f.song->resizePattern(0, "0123456789012345678901234567890123456789", 64, false);
    EXPECT_EQ(std::strlen(f.song->patternName[0]), 31u);
}

TEST(Song, SetTempoComputesSamplesPerTick) {
    struct Case {
        int32_t bpm, tpb, rate, expected;
    };
    // The result is rate * 60 / (bpm * ticks) with the fraction dropped: 96000 * 60 / (999 * 32) =
    // 180.18 gives 180. A tempo of 0 gives 1 rather than a division by zero, and the 0 is still
    // stored as the bpm.
    for (const Case c : {Case{125, 4, 44100, 5292}, Case{125, 4, 48000, 5760}, Case{999, 32, 96000, 180},
                         Case{1, 1, 22050, 1323000}, Case{0, 4, 44100, 1}}) {
        SongFixture f;
        f.song->setTempo(c.bpm, c.tpb, c.rate);
        EXPECT_EQ(f.song->samplesPerTick, c.expected) << c.bpm << "/" << c.tpb << "@" << c.rate;
        EXPECT_EQ(f.song->bpm, c.bpm);
        EXPECT_EQ(f.song->ticksPerBeat, c.tpb);
    }
}

TEST(Song, UsedPatternCountLooksAtAllEntries) {
    SongFixture f;
    // Entry 100 lies far past the play length of 1 but still counts; the result is the highest
    // pattern number plus one, 9 + 1 = 10.
    f.song->playOrder[100] = 9;
    EXPECT_EQ(f.song->playLength, 1);
    EXPECT_EQ(f.song->usedPatternCount(), 10);
}

// A clear leaves the cells' memory as it was: every reader must see the pattern empty, and writing
// it again must not bring the old cells back.
TEST(Song, AClearedPatternIsEmptyToEveryReaderUntilWrittenAgain) {
    SongFixture f;
    Song& s = *f.song;
    // Reading through a const reference picks the const accessor, so these checks can look at a
    // pattern without making it written.
    const Song& view = s;
    const PatternEntry note{48, 1, 2, 3, 4};
    s.cell(5, 10, 7) = note;
    ASSERT_NE(s.writtenLine(5, 10), nullptr);
    EXPECT_EQ(s.writtenLine(5, 10)[7], note);
    EXPECT_EQ(view.cell(5, 10, 7), note);
    EXPECT_EQ(s.writtenLine(6, 0), nullptr) << "never written";
    EXPECT_EQ(view.cell(6, 127, 31), PatternEntry{});

    s.clearPatterns();
    EXPECT_EQ(s.writtenLine(5, 10), nullptr);
    EXPECT_EQ(view.cell(5, 10, 7), PatternEntry{});
    // The writable accessor makes the pattern written again, so the null check and the const read
    // have to come before it. From here on writtenLine returns real cells, and any left over from
    // before the clear would show in the loop.
    EXPECT_EQ(s.cell(5, 10, 7), PatternEntry{}) << "written out empty";
    for (int32_t l = 0; l < MAX_LINES; ++l)
        for (int32_t t = 0; t < MAX_TRACKS; ++t) ASSERT_EQ(s.writtenLine(5, l)[t], PatternEntry{}) << l << "/" << t;
    EXPECT_EQ(&view.cell(5, 10, 7), &s.cell(5, 10, 7)) << "the const view reads the written cells";
}

TEST(Song, ResetInstrumentRestoresDefaultsAndReleasesSamples) {
    SongFixture f;
    Song& s = *f.song;
    Instrument& ins = s.instruments[3];
    ins.ampAttack = 5;
    ins.filterType = FILTER_LOWPASS;
    ins.randomPan = true;
    setText(ins.name, "kick");
    WaveLayer& w = ins.layers[2];
    w.length = 4;
    w.stereo = true;
    w.dataLeft.reset(new int16_t[4]());
    w.dataRight.reset(new int16_t[4]());
    w.tune = -20;
    s.resetInstrument(3);
    // Both ins and w were taken before the reset, so these reads also show that the instrument is
    // reset in place.
    EXPECT_EQ(ins.ampAttack, 16);
    EXPECT_EQ(ins.filterType, FILTER_NONE);
    EXPECT_FALSE(ins.randomPan);
    EXPECT_STREQ(ins.name, "empty");
    EXPECT_EQ(w.length, 0u);
    EXPECT_FALSE(w.stereo);
    EXPECT_EQ(w.dataLeft, nullptr);
    EXPECT_EQ(w.dataRight, nullptr);
    EXPECT_EQ(w.tune, 0);
    EXPECT_EQ(w.volume, 100);
}

TEST(Song, PreviewAddsTheRawSamplesUntilTheEnd) {
    for (const bool stereo : {false, true}) {
        SongFixture f;
        Song& s = *f.song;
        WaveLayer& w = s.instruments[PREVIEW_INSTRUMENT].layers[0];
        w.length = 3;
        w.stereo = stereo;
        w.dataLeft.reset(new int16_t[3]{100, -200, 300});
        if (stereo) w.dataRight.reset(new int16_t[3]{1, 2, 3});
        s.startPreview();
        ASSERT_TRUE(s.previewPlaying);
        // The left buffer starts at 1 to tell adding from overwriting: 1 + 100 = 101. Its last
        // element must still be 1, as the sample has only three frames.
        float left[4] = {1, 1, 1, 1}, right[4] = {};
        s.mixPreview(left, right, 2);
        EXPECT_TRUE(s.previewPlaying);
        // One frame is left after the first block, so this block runs out halfway and clears
        // previewPlaying.
        s.mixPreview(left + 2, right + 2, 2);
        EXPECT_FALSE(s.previewPlaying);
        EXPECT_EQ(left[0], 101.0f);
        EXPECT_EQ(left[1], -199.0f);
        EXPECT_EQ(left[2], 301.0f);
        EXPECT_EQ(left[3], 1.0f);
        // A mono layer has no right data, so its left sample, -200, goes to both sides.
        EXPECT_EQ(right[1], stereo ? 2.0f : -200.0f);
        EXPECT_EQ(right[3], 0.0f);
    }
}

TEST(Song, PreviewOfAnEmptySlotDoesNotStart) {
    SongFixture f;
    f.song->startPreview();
    EXPECT_FALSE(f.song->previewPlaying);
}

} // namespace
} // namespace vantor
