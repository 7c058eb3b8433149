#pragma once
#include <cstdint>
#include <string>
#include <utility>

namespace vantor {

class MachineViewListener;
class Song;
class UndoHistory;

// The machine properties dialog's model for the machine in one slot (never the Master). Mute,
// Bypass and Solo act at once and stay whatever the dialog's result; the name changes on OK; the
// machine is deleted after the dialog when "Delete Machine" was confirmed. User-interface thread.
class MachineProperties {
public:
    static constexpr size_t NAME_CHARS = 15;

    MachineProperties(Song& song, int32_t slot, MachineViewListener& listener);
    // Where its edits are recorded as undo steps (none: not recorded).
    void setHistory(UndoHistory* history) { history_ = history; }

    int32_t slot() const { return slot_; }
    // "%s Properties" with the machine's name.
    std::string caption() const;
    const std::string& name() const { return name_; }
    // For a machine standing in for a missing plug-in, "Missing native plug-in "ember.so"" (the
    // plug-in's kind and library); empty for every other machine.
    std::string missingPlugin() const;
    bool mute() const;
    bool bypass() const;
    bool solo() const;
    // A generator shows "Solo" but not "Bypass"; an effect the other way round.
    bool showsBypass() const;
    bool showsSolo() const;

    void setMute(bool mute);
    void setBypass(bool bypass);
    void setSolo(bool solo);
    // "Delete Machine": asks "Are you sure?"; true (the dialog closes) on Yes.
    bool confirmDelete();
    // "Delete Machine" already confirmed (a command that names the machine).
    void requestDelete() { delete_ = true; }

    // The name edit's text (kept to 15 characters when it is stored).
    void setEditedName(std::string name) { edited_ = std::move(name); }

    // After the dialog closed: the edited name on OK, the deletion when it was confirmed.
    void finish(bool accepted);

private:
    Song* song_;
    int32_t slot_;
    MachineViewListener* listener_;
    UndoHistory* history_ = nullptr;
    std::string name_;
    std::string edited_;
    bool delete_ = false;
};

} // namespace vantor
