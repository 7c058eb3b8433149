#pragma once
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "editor/plugin_windows/parameter_edits.h"

namespace vantor {

// The main window's open plug-in parameter windows, at most one per machine slot (the slot's open
// mark), and the one path for the parameter changes made in them. A window's destruction, however it
// comes, clears its mark. User-interface thread.
class ParameterWindowTable {
public:
    ParameterWindowTable() = default;
    ParameterWindowTable(const ParameterWindowTable&) = delete;
    ParameterWindowTable& operator=(const ParameterWindowTable&) = delete;
    ~ParameterWindowTable() { closeAll(); }

    bool isOpen(int32_t slot) const { return window(slot) != nullptr; }
    QWidget* window(int32_t slot) const { return windows_.value(slot).data(); }
    // Brings the slot's window to the front; false when none is open (a closed window that is not
    // destroyed yet is forgotten).
    bool activate(int32_t slot);
    // Marks the slot open with `window`, a top-level window that deletes itself when closed.
    void add(int32_t slot, QWidget* window);
    // Closes and destroys the slot's window (the machine is being deleted).
    void close(int32_t slot);
    void closeAll();
    // Repaints every open window (the song asked for it after pattern tweaks).
    void repaintAll();

    ParameterEdits& edits() { return edits_; }

private:
    QMap<int32_t, QPointer<QWidget>> windows_;
    ParameterEdits edits_;
};

} // namespace vantor
