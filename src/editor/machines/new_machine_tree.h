#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/library/catalogue_entry.h"

namespace vantor {

// Pictures of the tree's image strip.
enum TreeImage : int32_t {
    IMAGE_INTERNAL_GENERATOR = 0,
    IMAGE_INTERNAL_EFFECT = 1,
    IMAGE_NATIVE_GENERATOR = 2,
    IMAGE_NATIVE_EFFECT = 3,
    IMAGE_VST_INSTRUMENT = 4,
    IMAGE_VST_EFFECT = 5,
};

struct MachineTreeItem {
    enum class Kind { Root, Builtin, Entry };
    Kind kind = Kind::Root;
    std::string text;
    int32_t image = 0;
    int32_t parent = -1;  // the root's item index; -1 for a root
    int32_t index = -1;   // BUILTIN_MACHINES index or catalogue entry index; -1 for a root
};

// The "Gear Browser" of the New Machine dialog without a window: the tree's items in display order
// (each root followed by its children in alphabetical order), the selection's texts and the choice
// it makes. An entry shows its type name, followed by its file name in parentheses when another
// entry shows the same name (in any case). User-interface thread.
class NewMachineTree {
public:
    // "By Class of Machine" instead of "By Type of Plugin"; lasts for the run, not stored.
    bool sortByClass = false;

    // Rebuilds every item from the catalogue's entries, selects the first root, chooses nothing.
    void build(const std::vector<CatalogueEntry>& entries);
    const std::vector<MachineTreeItem>& items() const { return items_; }
    int32_t selectedItem() const { return selected_; }
    // The library of an entry's item ("" for the others).
    const std::string& entryPath(const MachineTreeItem& item) const;

    // A selection change: a machine fills the three fields and is chosen; a root chooses nothing.
    void select(int32_t item);

    // The "Machine Properties" fields.
    const std::string& nameText() const { return name_; }
    const std::string& descriptionText() const { return description_; }
    const std::string& versionText() const { return version_; }

    // What OK returns: a MachineType, or -1 when nothing is chosen.
    int32_t chosenType() const { return chosenType_; }
    const std::string& chosenPath() const { return chosenPath_; }
    bool chosenGenerator() const { return generator_; }
    // Whether a double click confirms the dialog.
    bool canConfirm() const { return chosenType_ != -1; }

private:
    std::vector<MachineTreeItem> items_;
    std::vector<CatalogueEntry> entries_;
    int32_t selected_ = -1;
    std::string name_, description_, version_;
    int32_t chosenType_ = -1;
    std::string chosenPath_;
    bool generator_ = false;
};

} // namespace vantor
