/*
 * Turns the song's selected instrument and layer into display values and writes the user's changes
 * back. The selection lives in the song, and the setters look it up at call time, so moving it
 * redirects the next edit. Setters limit or refuse their input, then pass the field to the
 * recording helpers together with `history_`, which may be null. No setter calls `refresh`, so the
 * caller has to ask for new display values after a change.
 */
#include "editor/instruments/instrument_editor.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "editor/instruments/instrument_edits.h"
#include "engine/system/messages.h"
#include "engine/song/text_field.h"

namespace vantor {

namespace {

std::string number(int64_t value) { return formatMessage("%lld", static_cast<long long>(value)); }

// The casts are needed because `std::isspace` is undefined for negative `char` values. The result
// is a view into the caller's text and is valid only as long as that text.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

} // namespace

std::string volumeText(int32_t volume) { return formatMessage("%d%%", volume); }
std::string tuneText(int32_t tune) { return formatMessage("%d", tune); }

// " +12 " gives 12 and "500" gives 128. "12a" and an empty text both become 0 and are then raised
// to 1.
int32_t syncLinesFromText(std::string_view text) {
    text = trimmed(text);
    // `std::from_chars` does not accept a leading plus sign, so it is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // On overflow `value` is left untouched, so the sign decides which limit applies: a number of
    // thirty digits gives 128, the same with a minus gives 1.
    if (error == std::errc::result_out_of_range) value = text.front() == '-' ? SYNC_LINES_MIN : SYNC_LINES_MAX;
    else if (error != std::errc() || last != end) value = 0;
    return static_cast<int32_t>(std::clamp<int64_t>(value, SYNC_LINES_MIN, SYNC_LINES_MAX));
}

// This writes to the shared song, so creating an editor resets the selected layer for everything
// that reads `currentLayer`.
InstrumentEditor::InstrumentEditor(Song& song) : song_(song) { song_.currentLayer = 0; }

InstrumentEditorDisplay InstrumentEditor::refresh() {
    // The limited index is stored back, and before `layerNumber` is built from it.
    // `currentInstrument` is limited only for the display and is not corrected here.
    song_.currentLayer = std::clamp<int32_t>(song_.currentLayer, 0, MAX_WAVE_LAYERS - 1);
    const Instrument& ins = editedInstrument(song_);
    const WaveLayer& layer = editedLayer(song_);
    InstrumentEditorDisplay d;
    d.tempoSync = ins.tempoSync;
    d.syncLines = number(ins.syncLines);
    d.pan = ins.pan;
    d.randomPan = ins.randomPan;
    d.randomCutoff = ins.randomCutoff;
    d.randomResonance = ins.randomResonance;
    d.instrumentNumber = number(std::clamp<int32_t>(song_.currentInstrument, 0, MAX_INSTRUMENTS - 1));
    d.instrumentName = std::string(textOf(ins.name));
    d.layerNumber = number(song_.currentLayer + 1);
    d.waveName = std::string(textOf(layer.name));
    // An empty layer shows a blank whatever its stereo flag says.
    d.channels = layer.length == 0 ? " " : layer.stereo ? "Stereo" : "Mono";
    d.loopText = layer.loopType == LOOP_FORWARD ? "Forward" : "Off";
    d.loopStart = number(layer.loopStart);
    d.loopEnd = number(layer.loopEnd);
    d.length = number(layer.length);
    d.volume = layer.volume;
    d.tune = layer.tune;
    // A stored action without a matching text, 3 or above, selects no combo entry.
    d.newNoteActionItem = ins.newNoteAction < NEW_NOTE_ACTION_TEXTS.size() ? ins.newNoteAction : -1;
    return d;
}

void InstrumentEditor::previousInstrument() {
    song_.currentInstrument = std::max<int32_t>(song_.currentInstrument - 1, 0);
}

void InstrumentEditor::nextInstrument() {
    song_.currentInstrument = std::min<int32_t>(song_.currentInstrument + 1, MAX_INSTRUMENTS - 1);
}

void InstrumentEditor::kill() {
    // Limited here because `killInstrument` takes an index, not the instrument found by
    // `editedInstrument`.
    killInstrument(song_, std::clamp<int32_t>(song_.currentInstrument, 0, MAX_INSTRUMENTS - 1), history_);
}

void InstrumentEditor::setInstrumentName(std::string_view text) {
    renameRecorded(history_, "Rename Instrument", editedInstrument(song_).name, text);
}

void InstrumentEditor::setNewNoteAction(int32_t item) {
    // An unknown item is refused, not limited, because the nearest entry would be a different
    // action the user did not pick.
    if (item < 0 || item >= static_cast<int32_t>(NEW_NOTE_ACTION_TEXTS.size())) return;
    storeRecorded(history_, "Instrument Properties", song_, editedInstrument(song_).newNoteAction, item);
}

void InstrumentEditor::setPan(int32_t pan) {
    storeRecorded(history_, "Instrument Properties", song_, editedInstrument(song_).pan, std::clamp(pan, PAN_MIN, PAN_MAX));
}

void InstrumentEditor::setRandomPan(bool on) { storeRecorded(history_, "Instrument Properties", song_, editedInstrument(song_).randomPan, on); }
void InstrumentEditor::setRandomCutoff(bool on) {
    storeRecorded(history_, "Instrument Properties", song_, editedInstrument(song_).randomCutoff, on);
}
void InstrumentEditor::setRandomResonance(bool on) {
    storeRecorded(history_, "Instrument Properties", song_, editedInstrument(song_).randomResonance, on);
}
void InstrumentEditor::setTempoSync(bool on) { storeRecorded(history_, "Instrument Properties", song_, editedInstrument(song_).tempoSync, on); }

void InstrumentEditor::setSyncLinesText(std::string_view text) {
    // Text that is not a number still stores a value, 1, so the previous line count is not kept.
    storeRecorded(history_, "Instrument Properties", song_, editedInstrument(song_).syncLines, syncLinesFromText(text));
}

void InstrumentEditor::setWaveName(std::string_view text) { renameRecorded(history_, "Rename Wave", editedLayer(song_).name, text); }

void InstrumentEditor::setVolume(int32_t volume) {
    // Volume goes above 100 percent: 600 is stored as 512.
    storeRecorded(history_, "Wave Properties", song_, editedLayer(song_).volume, std::clamp(volume, VOLUME_MIN, VOLUME_MAX));
}

void InstrumentEditor::setTune(int32_t tune) {
    storeRecorded(history_, "Wave Properties", song_, editedLayer(song_).tune, std::clamp(tune, TUNE_MIN, TUNE_MAX));
}

bool InstrumentEditor::setLoopType(int32_t type) {
    if (type != LOOP_OFF && type != LOOP_FORWARD) return false;
    WaveLayer& layer = editedLayer(song_);
    // Choosing the current type again returns before the store, so no undo step is opened and the
    // caller is told that no refresh is due.
    if (layer.loopType == type) return false;
    storeRecorded(history_, "Wave Properties", song_, layer.loopType, type);
    return true;
}

} // namespace vantor
