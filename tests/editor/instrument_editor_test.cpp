/*
 * Checks the logic behind the instrument and envelope editors without any window. Setters write
 * straight into the song's current instrument and layer, limiting what they are given; `refresh()`
 * then reads the song back as the texts and items to display. `EnvelopeEditor` differs in that it
 * holds on to the instrument that was current when it was built. One test makes the edits while a
 * rendering thread reads the same instrument.
 */
#include <gtest/gtest.h>

#include "editor/instruments/envelope_editor.h"
#include "editor/instruments/instrument_editor.h"
#include "engine/song/text_field.h"
#include "layer_fixture.h"
#include "support/test_song.h"

namespace vantor {
namespace {

// `song` refers into `f` and `editor` is built on `song`, so the three must stay in this order.
struct InstrumentEditorFixture : ::testing::Test {
    test::SongFixture f;
    Song& song = *f.song;
    InstrumentEditor editor{song};
};

TEST_F(InstrumentEditorFixture, KillReleasesTheWavesAndShowsAnEmptyInstrument) {
    song.currentInstrument = 5;
    test::fillLayer(song, 5, 0, {1, 2, 3}, {4, 5, 6});
    // A second layer, far from the first, shows that `kill()` clears the whole instrument and not
    // just the layer on display.
    test::fillLayer(song, 5, 9, {7});
    editor.setVolume(300);
    editor.setPan(12);
    editor.setInstrumentName("Kick");
    editor.kill();
    const Instrument& ins = song.instruments[5];
    for (const WaveLayer& layer : ins.layers) {
        EXPECT_EQ(layer.length, 0u);
        EXPECT_FALSE(layer.dataLeft);
        EXPECT_FALSE(layer.dataRight);
    }
    EXPECT_EQ(ins.pan, 128);
    const InstrumentEditorDisplay d = editor.refresh();
    EXPECT_EQ(d.instrumentName, "empty");
    EXPECT_EQ(d.waveName, "empty");
    EXPECT_EQ(volumeText(d.volume), "100%");
    EXPECT_EQ(d.channels, " ");
    EXPECT_EQ(d.length, "0");
    EXPECT_EQ(d.loopText, "Off");
}

TEST_F(InstrumentEditorFixture, BrowsingStopsAtTheEndsOfTheBank) {
    // 254 is the highest instrument browsing reaches; a further step stays there and does not wrap
    // round to 0.
    song.currentInstrument = 254;
    editor.nextInstrument();
    EXPECT_EQ(song.currentInstrument, 254);
    EXPECT_EQ(editor.refresh().instrumentNumber, "254");
    song.currentInstrument = 0;
    editor.previousInstrument();
    EXPECT_EQ(song.currentInstrument, 0);
    editor.nextInstrument();
    EXPECT_EQ(song.currentInstrument, 1);
}

TEST(SyncLinesText, IsAWholeNumberLimitedToOneTo128) {
    // Spaces around the number are allowed, but anything else beside it makes the text invalid and
    // gives 1, so "12abc" is not read as 12. Numbers too large for the type go to the end their
    // sign points to: 128 or 1.
    const std::pair<const char*, int32_t> cases[] = {
        {"200", 128}, {"0", 1},   {"16", 16},   {" 12 ", 12}, {"", 1},     {"abc", 1},
        {"12abc", 1}, {"-5", 1},  {"+7", 7},    {"128", 128}, {"99999999999999999999", 128},
        {"-99999999999999999999", 1},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(syncLinesFromText(text), lines) << '"' << text << '"';
}

TEST_F(InstrumentEditorFixture, TicksEditWritesEveryChangeAndIsEnabledOnlyWithTempoSync) {
    editor.setSyncLinesText("200");
    EXPECT_EQ(song.instruments[0].syncLines, 128);
    editor.setSyncLinesText("0");
    EXPECT_EQ(song.instruments[0].syncLines, 1);
    EXPECT_FALSE(editor.refresh().tempoSync);
    editor.setTempoSync(true);
    const InstrumentEditorDisplay d = editor.refresh();
    EXPECT_TRUE(d.tempoSync);
    // The value is 1 because the "0" typed above was raised to the lower limit.
    EXPECT_EQ(d.syncLines, "1");
}

TEST_F(InstrumentEditorFixture, ForwardWithBothLoopPointsZeroLoopsOnFrameZero) {
    test::fillLayer(song, 0, 0, {10, 20, 30, 40});
    EXPECT_TRUE(editor.setLoopType(LOOP_FORWARD));
    EXPECT_FALSE(editor.setLoopType(LOOP_FORWARD));  // no change: no refresh
    const WaveLayer& layer = song.instruments[0].layers[0];
    EXPECT_EQ(layer.loopType, LOOP_FORWARD);
    EXPECT_EQ(layer.loopStart, 0u);
    EXPECT_EQ(layer.loopEnd, 0u);
    const InstrumentEditorDisplay d = editor.refresh();
    EXPECT_EQ(d.loopText, "Forward");
    EXPECT_EQ(d.loopStart, "0");
    EXPECT_EQ(d.loopEnd, "0");
    // 2 is not accepted as a loop type and is reported as no change.
    EXPECT_FALSE(editor.setLoopType(2));
}

TEST_F(InstrumentEditorFixture, RefreshShowsTheCurrentLayerAndWritesThrough) {
    song.currentInstrument = 3;
    // The limited value is written back to the song, and the display counts from one: layer 40
    // becomes 15 and shows as "16".
    song.currentLayer = 40;  // limited to 15
    test::fillLayer(song, 3, 15, {1, 2}, {3, 4});
    editor.setWaveName("0123456789012345678901234567890123456789");
    editor.setTune(-300);
    editor.setNewNoteAction(1);
    editor.setNewNoteAction(3);  // not an item
    InstrumentEditorDisplay d = editor.refresh();
    EXPECT_EQ(song.currentLayer, 15);
    EXPECT_EQ(d.layerNumber, "16");
    EXPECT_EQ(d.channels, "Stereo");
    EXPECT_EQ(d.length, "2");
    // Of the 40 characters typed, 31 are kept.
    EXPECT_EQ(d.waveName, "0123456789012345678901234567890");
    // -300 is held at the lower limit of -256.
    EXPECT_EQ(d.tune, -256);
    EXPECT_EQ(tuneText(d.tune), "-256");
    EXPECT_EQ(d.newNoteActionItem, 1);
    song.instruments[3].newNoteAction = 7;  // from a damaged song: no entry matches
    EXPECT_EQ(editor.refresh().newNoteActionItem, -1);
    // Refilled with left samples only, the layer changes from stereo to mono.
    test::fillLayer(song, 3, 15, {1});
    EXPECT_EQ(editor.refresh().channels, "Mono");
}

TEST(InstrumentEdits, WriteBesideAnAudioThreadReadingTheInstrument) {
    test::SongFixture f;
    Song& song = *f.song;
    // The reader is connected to slot 0 so that rendering reaches it and it reads the layer while
    // the edits go on.
    const int32_t slot = song.placeMachine(std::make_unique<test::LayerReader>(song), 0, 0);
    ASSERT_TRUE(song.connect(slot, 0));
    test::fillLayer(song, 0, 0, std::vector<int16_t>(4096, 100));
    InstrumentEditor editor(song);
    EnvelopeEditor envelopes(song);
    {
        test::RenderingThread audio(*f.player, f.at<test::LayerReader>(slot));
        for (int i = 0; i < 200; ++i) {
            editor.setPan(i);
            editor.setVolume(i);
            editor.setTune(-i);
            envelopes.setValue(EnvelopeControl::AmpAttack, i + 1);
        }
        // Called inside the block, while the rendering thread's object still exists, because
        // releasing the waves under a reader is the hardest case.
        editor.kill();
    }
    EXPECT_EQ(song.instruments[0].layers[0].length, 0u);
    EXPECT_EQ(song.instruments[0].pan, 128);
}

TEST(EnvelopeTexts, ShowTheSlidersValues) {
    // Times are counted in samples at 44100 per second, so 16 samples are 16 / 44.1 = 0.36 ms. The
    // envelope amount is a share of 128, making 64 read "50.00", while sustain and resonance show
    // the plain value with a percent sign.
    const std::tuple<EnvelopeControl, int32_t, const char*> cases[] = {
        {EnvelopeControl::AmpAttack, 44100, "1000.00 ms."},
        {EnvelopeControl::FilterRelease, 16, "0.36 ms."},
        {EnvelopeControl::EnvelopeAmount, -128, "-100.00"},
        {EnvelopeControl::EnvelopeAmount, 64, "50.00"},
        {EnvelopeControl::AmpSustain, 64, "64%"},
        {EnvelopeControl::FilterSustain, 128, "128%"},
        {EnvelopeControl::Resonance, 5, "5%"},
        {EnvelopeControl::Cutoff, 127, "127"},
    };
    for (const auto& [control, value, text] : cases) EXPECT_EQ(valueText(control, value), text) << value;
}

TEST(EnvelopeEditor, WritesTheInstrumentItOpenedOnWithinTheSliderRanges) {
    test::SongFixture f;
    f.song->currentInstrument = 9;
    EnvelopeEditor editor(*f.song);
    f.song->currentInstrument = 2;  // the editor keeps the instrument it took
    // A release of 0 is raised to 16 and an amount of -500 is held at -128.
    editor.setValue(EnvelopeControl::AmpRelease, 0);
    editor.setValue(EnvelopeControl::EnvelopeAmount, -500);
    editor.setValue(EnvelopeControl::AmpAttack, 44100);
    editor.setFilterMode(2);
    // Unlike the sliders, an unknown filter mode is not limited but ignored, so mode 2 stays.
    editor.setFilterMode(9);
    const Instrument& ins = f.song->instruments[9];
    EXPECT_EQ(ins.ampRelease, 16);
    EXPECT_EQ(ins.envelopeAmount, -128);
    EXPECT_EQ(ins.ampAttack, 44100);
    EXPECT_EQ(ins.filterType, 2);
    EXPECT_EQ(editor.value(EnvelopeControl::AmpAttack), 44100);
}

TEST(EnvelopeEditor, ShapesCountOnePixelPer420Samples) {
    test::SongFixture f;
    Instrument& ins = f.song->instruments[0];
    // The extra 419 samples are dropped by the division: 4619 / 420 gives 10. Decay adds 20 and
    // release 10, which puts the points at x = 10, 30 and 40.
    ins.ampAttack = 4200 + 419;
    ins.ampDecay = 8400;
    ins.ampSustain = 64;
    ins.ampRelease = 4200;
    ins.filterAttack = 420;
    ins.filterDecay = 0;
    ins.filterSustain = 64;  // 64 / 128 of the panel: 50 pixels
    ins.filterRelease = 42000;
    EnvelopeEditor editor(*f.song);
    const EnvelopeShape amp = editor.amplitudeShape();
    // The y values count downwards from the top. An amplitude sustain of 64 lies at 100 - 64 = 36,
    // whereas the filter's 64 is a share of 128 and lies at 50.
    const std::array<EnvelopeShape::Point, 5> ampPoints = {{{0, 100}, {10, 0}, {30, 36}, {30, 36}, {40, 100}}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(amp.polygon[i].x, ampPoints[i].x) << i;
        EXPECT_EQ(amp.polygon[i].y, ampPoints[i].y) << i;
    }
    EXPECT_EQ(amp.sustainX, 30);
    const EnvelopeShape filter = editor.filterShape();
    EXPECT_EQ(filter.polygon[2].x, 1);
    EXPECT_EQ(filter.polygon[2].y, 50);
    // Attack gives 1 pixel, decay none and release 42000 / 420 = 100, so the shape ends at 101.
    EXPECT_EQ(filter.polygon[4].x, 101);
}

} // namespace
} // namespace vantor
