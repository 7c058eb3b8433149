#pragma once
#include <cstdint>
#include <memory>

class QWidget;

namespace vantor {

class CBuiltinMachineDlg;
class Song;
class UndoHistory;

// The one way into the built-in machines' dialogs, for the machine view's double click and the main
// window's openParameterWindow. User-interface thread.

// True for the machine types with a built-in dialog: the Master and the seven built-in machines
// (types 0..7). The Dummy and the plug-in types have none.
bool hasBuiltinDialog(int32_t type);

// The dialog of the machine in `slot`, its controls at the machine's current values, not shown yet.
// Null when the type has no dialog or the slot does not hold a machine of that type.
// Its changes are recorded in `history` when one is given.
std::unique_ptr<CBuiltinMachineDlg> createBuiltinDialog(int32_t type, int32_t slot, Song& song, QWidget* parent,
                                                        UndoHistory* history = nullptr);

// Shows that dialog modally and returns when it closes (the dialog edits the machine while it is
// open and has nothing to commit). False when there was no dialog to show.
bool openBuiltinDialog(int32_t type, int32_t slot, Song& song, QWidget* parent, UndoHistory* history = nullptr);

} // namespace vantor
