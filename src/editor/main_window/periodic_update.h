#pragma once
#include <cstdint>
#include <string>

namespace vantor {

class Player;
class Song;

// What the main window's 10 ms update reads: the player's shared fields (without the lock) and the
// editing state.
struct PeriodicInputs {
    bool playing = false;
    bool lineChanged = false;
    int32_t position = 0;
    int32_t pattern = 0;
    int32_t line = 0;
    bool followSong = false;
    bool patternEditorShown = false;
    int32_t listCurrentRow = 0;  // the sequence list's current row
};

enum class PatternRedraw { None, PlayingLine, FullPattern };

// What the update does this time, besides the level meters, which it always draws.
struct PeriodicActions {
    bool lineStep = false;           // the player moved to a line: everything below applies
    int32_t position = 0;            // the player's sequence position
    std::string statusText;          // "[Playing] Pos: %.2X   Pat: %.2X   Lin: %d"
    bool clearLineChanged = false;
    bool moveEditPosition = false;   // the edit position becomes the player's position
    PatternRedraw redraw = PatternRedraw::None;
    bool restoreChordTrack = false;  // the live chord's track goes back (then the chord count is 0)
    bool followListRow = false;      // the list shows the player's position alone
    bool resetChordCount = false;
};

PeriodicActions decidePeriodicUpdate(const PeriodicInputs& in);

// The window's side of the update's inputs.
struct PeriodicView {
    bool followSong = false;
    bool patternEditorShown = false;
    int32_t listCurrentRow = 0;
};

// One update's line step: reads the player's shared fields, then takes its line flag and moves the
// edit position as decided. The window shows the rest of what it returns.
PeriodicActions followPlayer(Song& song, Player& player, const PeriodicView& view);

// Whether a machine's parameter changed from the song since the last call (the parameter windows
// then repaint).
bool takeParameterRepaint(Song& song);

// The status bar's text after Stop: a play position gives way to "Ready", any other text stays.
std::string statusTextAfterStop(const std::string& shown);

} // namespace vantor
