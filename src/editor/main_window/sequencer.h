#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/song/limits.h"

namespace vantor {

class Song;
class UndoHistory;

// What the sequencer bar must show again after an operation (bit flags).
enum SequencerRefresh : uint32_t {
    REFRESH_NOTHING = 0,
    REFRESH_ROW = 1,       // the list row at the edit position
    REFRESH_LIST = 2,      // every row of the list
    REFRESH_DISPLAYS = 4,  // position, pattern, length and playing-time displays and the shown selection
    REFRESH_VIEW = 8,      // the client view, in full
};

// The pattern sequencer bar: the sequence list with its selection and the buttons that edit the
// sequence. The list's selection is kept here, apart from the song's `playOrderSelected` flags,
// because following the song moves the shown selection without touching the flags.
// User-interface thread.
class Sequencer {
public:
    explicit Sequencer(Song& song);
    // Where the sequence edits are recorded for undo (none: they are not).
    void setHistory(UndoHistory* history) { history_ = history; }

    // "+" / "-" (and "Pa." ">" / "<"): the pattern at the edit position, within 0..127.
    uint32_t patternUp();
    uint32_t patternDown();
    // "Ins": positions from the edit position move down one (the last is lost); pattern 0 goes in.
    uint32_t insert();
    // "Del": positions after the edit position move up one; the last becomes 0.
    uint32_t remove();
    // "Clr": every position plays pattern 0.
    uint32_t clear();
    // "Sprd": positions before the edit position play patterns 0, 1, 2, ...
    uint32_t spread();
    // "SLen": the sequence ends after the edit position.
    uint32_t lengthToHere();
    // "Po." "<" / ">": the edit position within 0..127.
    uint32_t positionBack();
    uint32_t positionForward();
    // "Ln." "<" / ">": the length within 1..127.
    uint32_t lengthDown();
    uint32_t lengthUp();

    // A button of the bar by its control number ("+" 1172, "-" 1173, "Ins" 1174, "Del" 1175, "Clr"
    // 1176, "Sprd" 1177, "SLen" 1187, "Po." 1182/1181, "Pa." 1183/1184, "Ln." 1185/1186); other
    // numbers do nothing.
    uint32_t pressButton(int32_t control);

    // The user changed the list's selection: the flags follow it; a single selected row other than
    // the edit position becomes the edit position.
    uint32_t selectionChanged(const std::array<bool, MAX_SEQUENCE>& selected);
    // A double click on a row puts that row's number, as a pattern, at the edit position.
    uint32_t doubleClicked(int32_t row);
    // "Follow song" was ticked or cleared (the pattern editor's flag is already set).
    uint32_t followSongChanged(bool followSong, bool playing, int32_t playerPosition);
    // The list shows `row` alone as selected and current (the flags stay).
    void showOnly(int32_t row);
    // The list's selection from the song's flags (refreshSequencer).
    void showFlags();
    // The list's current row follows the edit position (after the pattern editor moved it).
    void showEditPosition();

    bool rowShownSelected(int32_t row) const { return row >= 0 && row < MAX_SEQUENCE && shown_[row]; }
    // The rows the song plays (0..playLength - 1); the list marks the others.
    int32_t rowsInSong() const;
    int32_t currentRow() const { return currentRow_; }

    // Texts: a list row "%.2X: %.2X", the three displays "%.2X", the playing time "%02d:%02d".
    std::string rowText(int32_t row) const;
    std::string positionText() const;
    std::string patternText() const;
    std::string lengthText() const;
    std::string playingTimeText() const;
    // The sequence's playing time in seconds: the lines of every position below the length at the
    // song's tempo and ticks per beat; 0 for a length below 1.
    double playingTime() const;

private:
    uint8_t& editedPattern();
    // The buttons show the selection from the flags again.
    uint32_t refreshed(uint32_t refresh);
    uint32_t setEditPosition(int32_t position);
    template <typename Edit>
    uint32_t recorded(const char* name, Edit edit);

    Song& song_;
    UndoHistory* history_ = nullptr;
    std::array<bool, MAX_SEQUENCE> shown_{};
    int32_t currentRow_ = 0;
};

// "%02d:%02d" of a duration, rounded up to whole seconds.
std::string playingTimeText(double seconds);

} // namespace vantor
