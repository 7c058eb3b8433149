#pragma once
#include <cstdint>

#include "editor/redraw_kind.h"

namespace vantor {

// What the pattern editor asks of the window around it. Every call comes on the user-interface
// thread from inside a PatternEditor operation; the defaults do nothing, so the model runs alone.
class PatternEditorListener {
public:
    virtual ~PatternEditorListener() = default;

    // Invalidate the view with this redraw kind.
    virtual void redraw(RedrawKind) {}
    // Shift+Enter: the parameter window of the machine in this slot.
    virtual void openParameterWindow(int32_t /*slot*/) {}
    // The machine selector shows `selectedGeneratorBus`.
    virtual void machineSelectionChanged() {}
    // The instrument selector, instrument editor and wave editor show `currentInstrument`.
    virtual void instrumentSelectionChanged() {}
    // The sequencer bar shows the edit position, the pattern there and the selection anew.
    virtual void sequencerChanged() {}
    // The pattern properties dialog, over PatternOperations::patternProperties.
    virtual void showPatternProperties() {}
    // The pattern context menu at client position (x, y).
    virtual void showContextMenu(int32_t /*x*/, int32_t /*y*/) {}
    // The view switched between the machine view and the pattern editor (MIDI input follows it
    // into and out of pattern entry).
    virtual void viewModeChanged() {}
    // Writing was switched on or off (NoteEntry::editMode; the status bar shows it).
    virtual void editModeChanged() {}
};

} // namespace vantor
