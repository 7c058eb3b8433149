#pragma once
#include <cstdint>
#include <string>

#include "editor/pattern/block_operations.h"
#include "editor/pattern/held_previews.h"
#include "editor/pattern/pattern_editor_listener.h"
#include "editor/pattern/pattern_properties.h"
#include "editor/redraw_kind.h"
#include "engine/song/limits.h"
#include "engine/song/pattern_entry.h"

namespace vantor {

class Configuration;
class Player;
class Song;
class UndoHistory;
class UndoStep;

// The editing model of the pattern editor, owned by the main window's view: the cursor, keys by
// virtual-key code, note and hexadecimal entry, the block selection with its clipboard and
// operations, the pattern clipboard, pointer gestures and the commands of the pattern editor.
// Works on the Song in place; user-interface thread only. Operations that rewrite many cells or a
// pattern's length, and every preview sent to a machine, hold the song lock while they run.
class PatternEditor {
public:
    static constexpr int32_t MACHINE_VIEW = 0;
    static constexpr int32_t PATTERN_VIEW = 2;
    // MIDI keys are told from computer keys by this offset in the table of held previews.
    static constexpr int32_t MIDI_KEY_BASE = 0x10000;

    // Puts the cursor at line 0, column 0 of track 0 and selects generator bus 0.
    PatternEditor(Song& song, Player& player, Configuration& configuration);
    PatternEditor(const PatternEditor&) = delete;
    PatternEditor& operator=(const PatternEditor&) = delete;

    void setListener(PatternEditorListener* listener);
    // Where the edits are recorded for undo (none: they are not).
    void setHistory(UndoHistory* history) { history_ = history; }

    // Keys: a virtual-key code (editor/virtual_keys.h) with the Shift and Ctrl state of the moment.
    // Menu accelerators never come here; they arrive through runCommand.
    void keyDown(int32_t key, bool shift, bool ctrl);
    // A key's release (never an auto-repeated one): the notes its press previewed get a note-off on
    // the same machine and track, unless a later key took that track. The pattern stays as it is.
    void keyUp(int32_t key);
    // The releases of every key still held, when the keyboard leaves the view.
    void releaseHeldKeys();
    // A note 0..119, or NOTE_OFF, at the cursor as if typed, for MIDI pattern entry: no octave is
    // added; nothing happens outside the pattern editor. `key` is the MIDI key, `velocity` 1..127
    // (0: none), written with the note as command 0x0C when the configuration says so.
    void enterNote(int32_t note, bool shift, int32_t key = -1, int32_t velocity = 0);
    // A MIDI note-off in pattern entry: stops the note that key previewed, or, with previews not
    // released, enters NOTE_OFF as enterNote does.
    void enterNoteOff(int32_t key, bool shift);

    // The mouse wheel: the cursor, and with it the view, moves by lines (negative: up) or by
    // tracks, stopping at the pattern's edges.
    void scrollLines(int32_t lines);
    void scrollTracks(int32_t tracks);

    // Pointer, in client pixels of the pattern editor.
    void pointerDown(int32_t x, int32_t y);
    void pointerMove(int32_t x, int32_t y, bool leftButton);
    void pointerUp(int32_t x, int32_t y);
    void rightPointerDown(int32_t x, int32_t y);

    // The pattern editor's commands by number (editor/pattern/pattern_commands.h). runCommand
    // returns false, doing nothing, for other numbers and for disabled commands.
    bool commandEnabled(int32_t id) const;
    bool runCommand(int32_t id);
    // A command's menu text; Undo and Redo name the step they would undo or redo.
    std::string commandText(int32_t id) const;

    // View switching (F3, F2). Showing the pattern editor while following the playing player moves
    // the edit position to the player's.
    void showPatternEditor();
    void showMachineView();
    bool inPatternView() const { return viewMode == PATTERN_VIEW; }

    // Layout: the client size in device-independent pixels decides what is shown.
    void setClientSize(int32_t width, int32_t height);
    int32_t clientWidth() const { return clientWidth_; }
    int32_t clientHeight() const { return clientHeight_; }
    int32_t visibleTracks() const;
    int32_t visibleLines() const;
    int32_t firstShownTrack() const;

    // Before drawing the pattern editor: applies the scrolling rule and returns the redraw kind to
    // draw, widened to a full-pattern redraw when following the player scrolled the view.
    RedrawKind prepareRedraw(RedrawKind requested);
    // True while the player plays the sequence position being edited (a playing-line redraw draws
    // nothing otherwise).
    bool playingEditedPosition() const;
    // The line the player is on (the next it executes), limited to the current pattern.
    int32_t playingLine() const;

    // The periodic update, when the player moved to a new line with follow song on: puts the cursor
    // track back where the live chord started.
    void restoreChordTrack();

    // The current pattern (`playOrder[editPosition]`) and its line count (1..128).
    int32_t currentPattern() const;
    int32_t patternLength() const;

    // Block selection and block operations, all on the current pattern.
    void markBlockStart();
    void markBlockEnd();
    void copyBlock();
    void cutBlock();
    void pasteBlock();
    void mixPasteBlock();
    void transposeBlock(int32_t delta);
    void changeBlockGenerator();
    void changeBlockInstrument();
    void interpolateBlock();
    void doubleLines();
    void halveLines();
    // Pattern clipboard and pattern transpose (all 32 tracks).
    void copyPattern();
    void cutPattern();
    void pastePattern();
    void transposePattern(int32_t delta);
    // Ctrl+Delete and Insert in the cursor track, on lines up to 127 whatever the pattern's length.
    void deleteLine();
    void insertLine();

    // The block file (.vnb). saveBlock writes the block clipboard (appending ".vnb" to a path without
    // it), loadBlock fills it; both report failures through the song's messages and leave the
    // clipboard as it was.
    bool saveBlock(const std::string& path);
    bool loadBlock(const std::string& path);

    // The pattern properties dialog: its opening values, and its OK.
    PatternPropertiesForm patternProperties();
    void acceptPatternProperties(const PatternPropertiesForm& form);

    // Editing state (the Song holds the rest: cursorTrack, octave, the selectors, mutes).
    int32_t viewMode = MACHINE_VIEW;
    int32_t cursorLine = 0;
    int32_t cursorColumn = 0;  // 0 note, 1/2 instrument, 3/4 machine, 5/6 command, 7/8 parameter
    int32_t topLine = 0;
    int32_t editStep = 1;  // 0..16
    bool followSong = false;
    int32_t chordCount = 0;
    // Writing: Space toggles it; off, note keys and MIDI notes only play their notes and nothing
    // typed changes the pattern.
    bool editMode = true;

    bool blockSelected = false;
    int32_t blockStartLine = 0, blockEndLine = 0, blockStartTrack = 0, blockEndTrack = 0;
    PatternCells blockBuffer;  // line j, track i at j * MAX_TRACKS + i: the block at its top-left
    int32_t blockWidth = 0, blockHeight = 0;
    bool blockBufferValid = false;
    PatternEntry& blockCell(int32_t line, int32_t track) { return blockBuffer[line * MAX_TRACKS + track]; }

    PatternCells patternBuffer;
    int32_t patternBufferLines = 0;
    bool patternBufferValid = false;

private:
    struct BlockBounds;
    void pasteClipboard(bool mix);
    template <typename Operation>
    void rewriteBlock(const char* name, Operation operation);
    // Rewrites cells of the current pattern under the song lock as one undo step named `name`.
    template <typename Rewrite>
    void rewritePattern(const char* name, Rewrite rewrite);
    // Records the cell at (line, track) of the current pattern before a plain write to it.
    void recordCell(UndoStep& step, int32_t line, int32_t track);
    bool keyInBothViews(int32_t key, bool shift, bool ctrl);
    bool keyWithCtrl(int32_t key, bool shift);
    bool keyWithoutCtrl(int32_t key, bool shift);
    bool noteColumnKey(int32_t key, bool shift);
    bool hexColumnKey(int32_t key);
    void writeNote(UndoStep& step, int32_t note, int32_t velocity);
    void previewOnly(int32_t note, int32_t velocity);
    void toggleEditMode();
    bool extendsSelection(int32_t key, bool shift) const;
    void extendSelection(int32_t anchorLine, int32_t anchorTrack);
    void stopPreview(int32_t slot, int32_t track);
    void afterNoteEntry(bool shift, int32_t value);
    void applyLiveChordRule();
    void previewNote(const PatternEntry& cell, int32_t track);
    void tickCell(const PatternEntry& cell, int32_t track);
    void playCell();
    void playLine();
    void changeOctave(int32_t delta);
    void stepEditPosition(int32_t delta);
    void stepPattern(int32_t delta);

    // Movement primitives.
    void advance(int32_t step, bool wrap);
    void retreat(int32_t step, bool wrap);
    void nextTrack();
    void prevTrack();
    void moveLeft();
    void moveRight();
    void home();
    void end();

    // Pointer helpers.
    struct CellAt {
        int32_t line, track, column;
    };
    CellAt cellAt(int32_t x, int32_t y) const;
    void moveCursorTo(int32_t x, int32_t y);
    void pressHeader(int32_t x);
    void dragTo(int32_t x, int32_t y);

    BlockBounds selectionOrWhole() const;
    PatternEntry& cell(int32_t line, int32_t track);
    int32_t cursorTrackIndex() const;
    int32_t cursorLineIndex() const;
    int32_t tracks() const;
    bool wrapAround() const;
    bool livePlaying() const;
    void redraw(RedrawKind kind);

    Song& song_;
    Player& player_;
    Configuration& configuration_;
    PatternEditorListener defaultListener_;
    PatternEditorListener* listener_ = &defaultListener_;
    UndoHistory* history_ = nullptr;
    int32_t clientWidth_ = 0;
    int32_t clientHeight_ = 0;

    // The notes sounding while their keys are held, and the key being handled now (-1 none).
    HeldPreviews held_;
    int32_t handledKey_ = -1;
    // A selection that Shift with a movement key extends from this anchor (-1: none yet).
    int32_t shiftAnchorLine_ = -1, shiftAnchorTrack_ = -1;

    // The pointer gesture in progress.
    bool pressInGrid_ = false;
    bool pressRemembered_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
    int32_t anchorLine_ = 0, anchorTrack_ = 0;
    int32_t dragLine_ = -1, dragTrack_ = -1;
};

} // namespace vantor
