/*
 * Decides what the window does when the player reaches a new line, and applies the parts that
 * touch shared state. decidePeriodicUpdate is a pure function of its inputs; followPlayer gathers
 * those inputs, then writes the line flag and edit position back.
 */
#include "editor/main_window/periodic_update.h"

#include "engine/player/player.h"
#include "engine/song/song.h"
#include "engine/system/messages.h"

namespace vantor {

namespace {
// Must match the start of the status format in decidePeriodicUpdate, or statusTextAfterStop no
// longer recognises the text.
constexpr const char* PLAYING_PREFIX = "[Playing] ";  // how the play position's text begins
} // namespace

PeriodicActions decidePeriodicUpdate(const PeriodicInputs& in) {
    PeriodicActions out;
    if (!in.playing || !in.lineChanged) return out;
    out.lineStep = true;
    out.position = in.position;
    out.statusText = formatMessage("[Playing] Pos: %.2X   Pat: %.2X   Lin: %d", in.position, in.pattern, in.line);
    const bool rowDiffers = in.listCurrentRow != in.position;
    if (in.patternEditorShown) {
        // With the pattern editor hidden the flag stays set, so the next update handles the same
        // line again.
        out.clearLineChanged = true;
        // The whole pattern is redrawn only when following moves the edit position; otherwise the
        // playing line is enough.
        if (in.followSong && rowDiffers) {
            out.moveEditPosition = true;
            out.redraw = PatternRedraw::FullPattern;
        } else {
            out.redraw = PatternRedraw::PlayingLine;
        }
    }
    if (in.followSong) {
        out.restoreChordTrack = true;
        out.followListRow = rowDiffers;
    }
    out.resetChordCount = true;
    return out;
}

PeriodicActions followPlayer(Song& song, Player& player, const PeriodicView& view) {
    const PeriodicInputs in{.playing = player.playing,
                            .lineChanged = player.lineChanged,
                            .position = player.position,
                            .pattern = player.pattern,
                            .line = player.line,
                            .followSong = view.followSong,
                            .patternEditorShown = view.patternEditorShown,
                            .listCurrentRow = view.listCurrentRow};
    PeriodicActions act = decidePeriodicUpdate(in);
    if (act.clearLineChanged) player.lineChanged = false;
    if (act.moveEditPosition) song.editPosition = act.position;
    return act;
}

// Reading clears the flag, so several changes between two calls lead to one repaint.
bool takeParameterRepaint(Song& song) {
    if (!song.tweakRepaint) return false;
    song.tweakRepaint = false;
    return true;
}

std::string statusTextAfterStop(const std::string& shown) {
    return shown.rfind(PLAYING_PREFIX, 0) == 0 ? std::string("Ready") : shown;
}

} // namespace vantor
