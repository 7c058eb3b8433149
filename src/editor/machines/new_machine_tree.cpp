/*
 * Builds a flat list of tree items from the built-in machines and the catalogue's entries, and
 * turns a selected item into texts and a machine choice. build sorts the machines into branches,
 * then lays each root and its children out in items_, where a child knows its root by item index.
 * An item holds an index into BUILTIN_MACHINES or entries_ instead of the data, so both lists are
 * replaced together in build. select reads through that index, and item numbers from before a
 * build no longer hold after it.
 */
#include "editor/machines/new_machine_tree.h"

#include <algorithm>
#include <map>

#include "engine/song/machine_type.h"
#include "plugins/catalogue/builtin_machines.h"

namespace vantor {

namespace {
// Changes only A to Z; other bytes, such as those of UTF-8 letters, pass unchanged, so the order
// does not depend on the locale.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool textBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lowerAscii(x) < lowerAscii(y); });
}

std::string lowerText(std::string text) {
    for (char& c : text) c = lowerAscii(c);
    return text;
}

// The type name, and the file name beside it where two entries would look alike.
std::vector<std::string> entryTexts(const std::vector<CatalogueEntry>& entries) {
    // Counted in a first pass, because the first of two equal names must already know of the
    // second. "Echo" and "echo" share one count of 2, and both get their file name.
    std::map<std::string, int> uses;
    for (const CatalogueEntry& e : entries) ++uses[lowerText(e.typeName)];
    std::vector<std::string> texts;
    for (const CatalogueEntry& e : entries) {
        std::string text = e.typeName;
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
        // shown.
        if (uses[lowerText(e.typeName)] > 1) text += " (" + e.path.substr(e.path.find_last_of('/') + 1) + ")";
        texts.push_back(std::move(text));
    }
    return texts;
}

int32_t entryImage(const CatalogueEntry& e) {
    const bool generator = e.mode == 0;
    // LV2 plug-ins share the VST pictures: both are foreign instruments and effects at float scale.
    if (isVstType(e.type) || isLv2Type(e.type)) return generator ? IMAGE_VST_INSTRUMENT : IMAGE_VST_EFFECT;
    return generator ? IMAGE_NATIVE_GENERATOR : IMAGE_NATIVE_EFFECT;
}
} // namespace

void NewMachineTree::build(const std::vector<CatalogueEntry>& entries) {
    entries_ = entries;
    struct Branch {
        MachineTreeItem root;
        std::vector<MachineTreeItem> children;
        void add(MachineTreeItem item) {  // alphabetically, after its equals
            const auto at = std::upper_bound(children.begin(), children.end(), item,
                                             [](const auto& a, const auto& b) { return textBefore(a.text, b.text); });
            children.insert(at, std::move(item));
        }
    };
    auto root = [](const char* text, int32_t image) { return Branch{{MachineTreeItem::Kind::Root, text, image}, {}}; };
    std::vector<Branch> branches;
    if (sortByClass) {
        branches = {root("Generators", IMAGE_INTERNAL_GENERATOR), root("Effects", IMAGE_INTERNAL_EFFECT)};
    } else {
        branches = {root("Internal Plugins", IMAGE_INTERNAL_GENERATOR), root("Native plug-ins", IMAGE_NATIVE_GENERATOR),
                    root("VST2 plug-ins", IMAGE_VST_INSTRUMENT), root("LV2 plug-ins", IMAGE_VST_INSTRUMENT)};
    }
    const std::vector<std::string> texts = entryTexts(entries_);
    // The test comes before the decrement, so three entries run as 2, 1, 0 and an empty catalogue
    // runs not at all. As add places an item after its equals, entries with equal texts end up in
    // reverse catalogue order.
    for (size_t k = entries_.size(); k-- > 0;) {
        const CatalogueEntry& e = entries_[k];
        // The numbers are positions in the branches filled above and must change with them. By
        // class, mode 0 goes to 0 and the rest to 1; by type, LV2 goes to 3, VST to 2 and other
        // entries to 1.
        const size_t branch = sortByClass ? (e.mode == 0 ? 0 : 1) : isLv2Type(e.type) ? 3 : isVstType(e.type) ? 2 : 1;
        branches[branch].add({MachineTreeItem::Kind::Entry, texts[k], entryImage(e), -1, static_cast<int32_t>(k)});
    }
    for (size_t b = 0; b < BUILTIN_MACHINES.size(); ++b) {
        const BuiltinMachine& m = BUILTIN_MACHINES[b];
        // By type, built-in effects share branch 0 with the generators; only their picture
        // differs.
        const size_t branch = sortByClass && !m.generator ? 1 : 0;
        branches[branch].add({MachineTreeItem::Kind::Builtin, m.treeText,
                              m.generator ? IMAGE_INTERNAL_GENERATOR : IMAGE_INTERNAL_EFFECT, -1,
                              static_cast<int32_t>(b)});
    }
    items_.clear();
    for (Branch& branch : branches) {
        const auto rootItem = static_cast<int32_t>(items_.size());
        items_.push_back(std::move(branch.root));
        for (MachineTreeItem& child : branch.children) {
            // Known only now: the root's place depends on how many children the branches before it
            // have.
            child.parent = rootItem;
            items_.push_back(std::move(child));
        }
    }
    select(0);
}

const std::string& NewMachineTree::entryPath(const MachineTreeItem& item) const {
    // Static, so that the returned reference outlives the call. A reference to an entry's path
    // holds only until the next build.
    static const std::string none;
    const bool entry = item.kind == MachineTreeItem::Kind::Entry && item.index >= 0 &&
                       static_cast<size_t>(item.index) < entries_.size();
    return entry ? entries_[static_cast<size_t>(item.index)].path : none;
}

void NewMachineTree::select(int32_t item) {
    // Reset before the tests below, so a root or an item out of range leaves no type chosen and
    // canConfirm false.
    chosenType_ = -1;
    generator_ = false;
    selected_ = item >= 0 && static_cast<size_t>(item) < items_.size() ? item : -1;
    if (selected_ < 0) return;
    const MachineTreeItem& it = items_[static_cast<size_t>(selected_)];
    if (it.kind == MachineTreeItem::Kind::Builtin) {
        const BuiltinMachine& m = BUILTIN_MACHINES[static_cast<size_t>(it.index)];
        name_ = m.name;
        description_ = m.description;
        version_ = m.version;
        chosenType_ = m.type;
        generator_ = m.generator;
    } else if (it.kind == MachineTreeItem::Kind::Entry) {
        const CatalogueEntry& e = entries_[static_cast<size_t>(it.index)];
        name_ = e.name;
        description_ = e.description;
        version_ = e.version;
        if (isVstType(e.type)) {
            chosenType_ = e.mode == 0 ? MACHINE_VST_INSTRUMENT : MACHINE_VST_EFFECT;
        } else if (isLv2Type(e.type)) {
            chosenType_ = e.mode == 0 ? MACHINE_LV2_INSTRUMENT : MACHINE_LV2_EFFECT;
        } else {
            chosenType_ = MACHINE_PLUGIN;
        }
        generator_ = e.mode == 0;
        // An LV2 machine is made from its URI.
        chosenPath_ = isLv2Type(e.type) ? e.uri : e.path;
    }
}

} // namespace vantor
