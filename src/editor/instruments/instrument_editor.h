#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantor {

class UndoHistory;

class Song;

// What the instrument editor shows after a refresh.
struct InstrumentEditorDisplay {
    std::string instrumentNumber;  // "%d" of currentInstrument
    std::string instrumentName;
    int32_t newNoteActionItem = -1;  // the combo entry whose text matches newNoteAction; -1 for none
    int32_t pan = 128;
    bool randomPan = false;
    bool randomCutoff = false;
    bool randomResonance = false;
    bool tempoSync = false;
    std::string syncLines;  // "%d"; the edit is enabled only with tempoSync
    std::string layerNumber;  // "%d" of currentLayer + 1
    std::string waveName;
    std::string channels;  // "Stereo", "Mono", " " for an empty layer
    int32_t volume = 100;
    int32_t tune = 0;
    std::string length, loopStart, loopEnd;  // "%d"
    std::string loopText;  // "Forward" or "Off"
};

// The slider ranges and their value texts.
constexpr int32_t PAN_MIN = 0, PAN_MAX = 256;
constexpr int32_t VOLUME_MIN = 0, VOLUME_MAX = 512;
constexpr int32_t TUNE_MIN = -256, TUNE_MAX = 256;
constexpr int32_t SYNC_LINES_MIN = 1, SYNC_LINES_MAX = 128;
constexpr std::array<const char*, 3> NEW_NOTE_ACTION_TEXTS = {"Note Cut", "Note Release", "None"};
std::string volumeText(int32_t volume);  // "%d%%"
std::string tuneText(int32_t tune);      // "%d"

// The "Ticks" edit's text as a line count: a whole number (surrounding blanks allowed), anything
// else 0, limited to 1..128.
int32_t syncLinesFromText(std::string_view text);

// The instrument editor's effects on the song. It keeps no copy of the instrument: it reads
// `currentInstrument` and `currentLayer` on every refresh and writes each change straight through.
// User-interface thread.
class InstrumentEditor {
public:
    // The editor is created with the main window: it shows layer 0.
    explicit InstrumentEditor(Song& song);

    // Limits currentLayer to 0..15 and says what to show.
    InstrumentEditorDisplay refresh();

    // "<" and ">": currentInstrument - 1 (not below 0) or + 1 (not above 254). The editor and the
    // main window's instrument list are refreshed afterwards.
    void previousInstrument();
    void nextInstrument();
    // "Kill...": resetInstrument on currentInstrument, without asking.
    void kill();

    void setInstrumentName(std::string_view text);  // cut to whole characters that fit 31 bytes
    void setNewNoteAction(int32_t item);            // ignored outside the combo's items
    void setPan(int32_t pan);
    void setRandomPan(bool on);
    void setRandomCutoff(bool on);
    void setRandomResonance(bool on);
    void setTempoSync(bool on);
    void setSyncLinesText(std::string_view text);
    void setWaveName(std::string_view text);
    void setVolume(int32_t volume);
    void setTune(int32_t tune);
    // "Off" (0) and "Forward" (1): true when the loop type changed (the editor then refreshes). The
    // loop points stay as they are.
    bool setLoopType(int32_t type);

    // Where its edits are recorded as undo steps (none: not recorded).
    void setHistory(UndoHistory* history) { history_ = history; }
    UndoHistory* history() const { return history_; }

private:
    Song& song_;
    UndoHistory* history_ = nullptr;
};

} // namespace vantor
