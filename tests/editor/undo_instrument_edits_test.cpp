// Every kind of instrument and wave edit, undone and redone on a bank with samples, compared by the
// song's saved bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "editor/instruments/envelope_editor.h"
#include "editor/instruments/instrument_editor.h"
#include "editor/main_window/wave_load.h"
#include "editor/wave/wave_editor.h"
#include "engine/disk/file_stream.h"
#include "files/song_file.h"
#include "layer_fixture.h"
#include "song_commands_fixture.h"
#include "support/sample_fixtures.h"
#include "undo_round_trip.h"

namespace vantor::test {
namespace {

// Instrument 0 with a mono layer 0 and a stereo layer 1, its editors recording into the history.
struct InstrumentUndoFixture : CommandsFixture {
    InstrumentUndoFixture() {
        std::vector<int16_t> left(3000), right(3000);
        for (size_t i = 0; i < left.size(); ++i) {
            // The subtraction is unsigned and wraps for small values, and the cast brings it back:
            // i = 0 gives -10000. The two channels use different factors, so swapped or mixed
            // channels change the saved bytes.
            left[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
            right[i] = static_cast<int16_t>((i * 53) % 16000 - 8000);
        }
        fillLayer(*song, 0, 0, left);
        fillLayer(*song, 0, 1, left, right);
        song->currentInstrument = 0;
        song->currentLayer = 1;
        instruments.setHistory(&history);
        envelopes.setHistory(&history);
        waves.setHistory(&history);
        // Filling the layers is preparation, so the history has to start empty and unmodified.
        history.clear();
    }
    std::vector<uint8_t> saved() const {
        FileStream file;
        file.createMemory();
        writeSong(*song, file);
        return file.written();
    }
    // The wave editor on layer 1 with frames 100..1099 selected.
    void selectFrames() {
        // The layer has to be shown first, because the positions below depend on its length. They
        // are on a scale 1000 wide: for 3000 frames, integer division gives 33 and 366, with three
        // frames to each position.
        waves.showLayer(0, 1, true);
        waves.leftButtonDown(100 * 1000 / waves.length(), 1000);
        waves.mouseMove(1100 * 1000 / waves.length(), 1000);
        waves.leftButtonUp();
    }

    // The editors are bound to the song of the base class, which is constructed before these
    // members.
    InstrumentEditor instruments{*song};
    EnvelopeEditor envelopes{*song};
    WaveEditor waves{*song};
    TempDir dir;
};

// There is no setup here, unlike the tables for pattern and machine edits: the fixture's starting
// state serves every case.
struct InstrumentEdit {
    const char* step;
    std::function<void(InstrumentUndoFixture&)> act;
};

const InstrumentEdit EDITS[] = {
    {"Kill Instrument", [](InstrumentUndoFixture& f) { f.instruments.kill(); }},
    {"Rename Instrument",
     [](InstrumentUndoFixture& f) {
         // Each string is one call, as each key press would make. The four calls must merge into
         // one step that undoes to the original name, not to "Bas".
         for (const char* typed : {"B", "Ba", "Bas", "Bass"}) f.instruments.setInstrumentName(typed);
     }},
    {"Rename Wave", [](InstrumentUndoFixture& f) { f.instruments.setWaveName("Pad"); }},
    {"Instrument Properties", [](InstrumentUndoFixture& f) { f.instruments.setPan(30); }},
    {"Instrument Properties", [](InstrumentUndoFixture& f) { f.instruments.setNewNoteAction(2); }},
    {"Wave Properties",
     [](InstrumentUndoFixture& f) {
         // Three moves of one slider, which must merge in the same way as the typed name.
         for (int32_t v : {90, 70, 40}) f.instruments.setVolume(v);
     }},
    {"Wave Properties", [](InstrumentUndoFixture& f) { f.instruments.setLoopType(LOOP_FORWARD); }},
    {"Envelope",
     [](InstrumentUndoFixture& f) {
         // The run goes up and then down, so redo has to restore the last value, 500, and not the
         // largest.
         for (int32_t v : {100, 2000, 500}) f.envelopes.setValue(EnvelopeControl::AmpAttack, v);
     }},
    {"Envelope", [](InstrumentUndoFixture& f) { f.envelopes.setFilterMode(1); }},
    {"Fade In",
     [](InstrumentUndoFixture& f) {
         // The selection is made inside the measured edit, so this also shows that selecting
         // frames leaves no step of its own.
         f.selectFrames();
         f.waves.fadeIn();
     }},
    {"Fade Out",
     [](InstrumentUndoFixture& f) {
         f.selectFrames();
         f.waves.fadeOut();
     }},
    // A new wave over a stereo one: the old samples come back.
    {"Load Wave",
     [](InstrumentUndoFixture& f) {
         const std::string path = f.dir.file("new.wav");
         const Bytes wav = wavFile(cat({riffChunk("fmt ", fmtBody(1, 1, 16)), riffChunk("data", repeatByte(7, 800))}));
         // The stream is a temporary: it is flushed and closed at the end of this statement, so
         // the file is complete before loadWave opens it.
         std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), wav.size());
         // Takes the place of the file dialog and answers at once with the path, ignoring the
         // request and the callback.
         const SampleDialog choose = [path](const FileDialogRequest&, const std::function<void(const std::string&)>&) {
             return std::optional<std::string>(path);
         };
         // A failure leaves only this lambda; the checks on the step still run afterwards. The
         // wave goes to the layer the fixture made current, the stereo one.
         ASSERT_TRUE(loadWave(*f.song, *f.configuration, choose, &f.history));
     }},
};

TEST(UndoInstrumentEdits, EveryEditIsOneStepThatUndoAndRedoRestoreByteForByte) {
    for (const InstrumentEdit& c : EDITS) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - EDITS) << " " << c.step);
        // Built anew for each case, so a killed instrument or a loaded wave does not reach the
        // next one.
        InstrumentUndoFixture f;
        checkOneStep(f.history, c.step, [&f] { return f.saved(); }, [&] { c.act(f); });
    }
}

} // namespace
} // namespace vantor::test
