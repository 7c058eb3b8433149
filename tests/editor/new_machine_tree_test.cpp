/*
 * Checks the tree from which a new machine is picked. build() merges the built-in machines with
 * catalogue entries and sorts them under root items, grouped by plug-in type or, with sortByClass,
 * into generators and effects. select() then takes an item index, and the chosen type, path, name,
 * description and generator flag follow from that item. The helpers find items by their visible
 * text, so the tests don't depend on fixed indices.
 */
#include <gtest/gtest.h>

#include "engine/song/machine_type.h"
#include "editor/machines/new_machine_tree.h"

namespace vantor {
namespace {

using Kind = MachineTreeItem::Kind;

// The leading number tells generators (0) from effects (1). The type alone can't: "Fx" is listed
// as MACHINE_VST_INSTRUMENT but is an effect. The two LV2 entries share one file and differ by
// URI. Entries are out of alphabetical order so that sorting shows.
std::vector<CatalogueEntry> entries() {
    return {
        {0, MACHINE_PLUGIN, "/p/synth.so", "Synth", "zeta Synth", "zeta Synth by Me", "VantorAPI 1.0"},
        {1, MACHINE_PLUGIN, "/p/verb.so", "Verb", "Alpha Verb", "Alpha Verb by Me", "VantorAPI 1.0"},
        {0, MACHINE_VST_INSTRUMENT, "/v/inst.so", "Inst", "Inst", "VST2 instrument by X", "1.0"},
        {1, MACHINE_VST_INSTRUMENT, "/v/fx.so", "Fx", "Fx", "VST2 effect by X", "2.0"},
        {0, MACHINE_LV2_INSTRUMENT, "/l/a.lv2", "Organ", "Organ", "Organ by Y", "LV2", "urn:y:organ"},
        {1, MACHINE_LV2_EFFECT, "/l/a.lv2", "Eq", "Eq", "Eq by Y", "LV2", "urn:y:eq"},
    };
}

// "text(image)" for each child of a root, in order.
std::vector<std::string> childrenOf(const NewMachineTree& t, const std::string& rootText) {
    // A child's parent is the index of its root, and one pass is enough because roots come before
    // their children. The root >= 0 test stops an item whose parent is -1 from matching while the
    // root is still unfound.
    std::vector<std::string> out;
    int32_t root = -1;
    for (size_t i = 0; i < t.items().size(); ++i) {
        const MachineTreeItem& it = t.items()[i];
        if (it.kind == Kind::Root && it.text == rootText) root = static_cast<int32_t>(i);
        if (root >= 0 && it.parent == root) out.push_back(it.text + "(" + std::to_string(it.image) + ")");
    }
    return out;
}

// The first match wins, so the text must be unique in the tree to reach a particular item. A
// missing text gives -1.
int32_t itemOf(const NewMachineTree& t, const std::string& text) {
    for (size_t i = 0; i < t.items().size(); ++i)
        if (t.items()[i].text == text) return static_cast<int32_t>(i);
    return -1;
}

TEST(NewMachineTree, ByTypeOfPlugin) {
    NewMachineTree t;
    t.build(entries());
    std::vector<std::string> roots;
    for (const auto& it : t.items())
        if (it.kind == Kind::Root) roots.push_back(it.text + "(" + std::to_string(it.image) + ")");
    // Each family has a pair of images, the even one for generators and the next for effects: 0
    // and 1 internal, 2 and 3 native, 4 and 5 for both VST2 and LV2. A root shows the generator
    // image of its family.
    EXPECT_EQ(roots, (std::vector<std::string>{"Internal Plugins(0)", "Native plug-ins(2)", "VST2 plug-ins(4)", "LV2 plug-ins(4)"}));
    EXPECT_EQ(childrenOf(t, "Internal Plugins"),
              (std::vector<std::string>{"'Dist!' Distortion(1)", "2p Filter(1)", "Dummy plug(1)", "Flanger(1)",
                                        "Gainer(1)", "Ruviv Delay(1)", "Sampler(0)", "VantOsc AM(1)"}));
    EXPECT_EQ(childrenOf(t, "Native plug-ins"), (std::vector<std::string>{"Alpha Verb(3)", "zeta Synth(2)"}));
    EXPECT_EQ(childrenOf(t, "VST2 plug-ins"), (std::vector<std::string>{"Fx(5)", "Inst(4)"}));
    EXPECT_EQ(childrenOf(t, "LV2 plug-ins"), (std::vector<std::string>{"Eq(5)", "Organ(4)"}));
    EXPECT_EQ(t.selectedItem(), 0);
    EXPECT_EQ(t.chosenType(), -1);  // "Internal Plugins" and OK: nothing
    EXPECT_FALSE(t.canConfirm());
}

TEST(NewMachineTree, ByClassOfMachine) {
    NewMachineTree t;
    t.sortByClass = true;
    t.build(entries());
    // Grouping by class mixes the families under one root, but each machine keeps the image it has
    // in the other grouping.
    EXPECT_EQ(childrenOf(t, "Generators"),
              (std::vector<std::string>{"Inst(4)", "Organ(4)", "Sampler(0)", "zeta Synth(2)"}));
    EXPECT_EQ(childrenOf(t, "Effects"),
              (std::vector<std::string>{"'Dist!' Distortion(1)", "2p Filter(1)", "Alpha Verb(3)", "Dummy plug(1)",
                                        "Eq(5)", "Flanger(1)", "Fx(5)", "Gainer(1)", "Ruviv Delay(1)",
                                        "VantOsc AM(1)"}));
}

// The tree label and the name given to the machine can differ: "zeta Synth" is labelled by its
// full name but named "Synth". The type can differ from the catalogue too, since "Fx" comes out as
// MACHINE_VST_EFFECT.
TEST(NewMachineTree, SelectionChoosesTypesPathsAndTheGeneratorFlag) {
    const struct {
        const char* text;
        int32_t type;
        bool generator;
        const char* name;
        const char* description;
        const char* path;
    } cases[] = {
        {"Sampler", MACHINE_SAMPLER, true, "Sampler", "Stereo Sampler Unit. Inserts new sampler.", ""},
        {"VantOsc AM", MACHINE_VANTOSC, false, "VantOsc Theremin/AM", "Amplitude Modulator/Analog Theremin Emulator",
         ""},
        {"Dummy plug", MACHINE_DUMMY, false, "Dummy", "Replaces inexistent plugins", ""},
        {"zeta Synth", MACHINE_PLUGIN, true, "Synth", "zeta Synth by Me", "/p/synth.so"},
        {"Alpha Verb", MACHINE_PLUGIN, false, "Verb", "Alpha Verb by Me", "/p/verb.so"},
        {"Inst", MACHINE_VST_INSTRUMENT, true, "Inst", "VST2 instrument by X", "/v/inst.so"},
        {"Fx", MACHINE_VST_EFFECT, false, "Fx", "VST2 effect by X", "/v/fx.so"},
        {"Organ", MACHINE_LV2_INSTRUMENT, true, "Organ", "Organ by Y", "urn:y:organ"},  // made from its URI
        {"Eq", MACHINE_LV2_EFFECT, false, "Eq", "Eq by Y", "urn:y:eq"},
    };
    // The same label must give the same choice in both groupings, although its index and parent
    // change.
    for (bool byClass : {false, true}) {
        NewMachineTree t;
        t.sortByClass = byClass;
        t.build(entries());
        for (const auto& c : cases) {
            t.select(itemOf(t, c.text));
            EXPECT_EQ(t.chosenType(), c.type) << c.text;
            EXPECT_EQ(t.chosenGenerator(), c.generator) << c.text;
            EXPECT_EQ(t.nameText(), c.name);
            EXPECT_EQ(t.descriptionText(), c.description);
            // The path is compared only for catalogue entries; built-in machines have an empty one
            // in the table.
            if (*c.path) {
                EXPECT_EQ(t.chosenPath(), c.path);
            }
            EXPECT_TRUE(t.canConfirm());
        }
        // Selecting a root after a machine drops the earlier choice, so the type goes back to -1
        // instead of staying at the last case's.
        t.select(itemOf(t, byClass ? "Effects" : "Native plug-ins"));
        EXPECT_EQ(t.chosenType(), -1);
        EXPECT_FALSE(t.chosenGenerator());
    }
}

TEST(NewMachineTree, EntriesThatLookAlikeShowTheirFileNames) {
    // Names cut to 31 characters can meet; the same name in another case looks alike too.
    std::vector<CatalogueEntry> alike = entries();
    alike.push_back({1, MACHINE_VST_INSTRUMENT, "/v/mb-compressor-mono.so", "LSP Sidechain Multiband Compres",
                     "LSP Sidechain Multiband Compres", "VST2 effect by L", "1.0"});
    alike.push_back({1, MACHINE_VST_INSTRUMENT, "/v/mb-compressor-stereo.so", "LSP Sidechain Multiband Compres",
                     "LSP Sidechain Multiband Compres", "VST2 effect by L", "1.0"});
    // "FX" meets the "Fx" already in entries(), and both get their file names. "Inst" has no
    // lookalike and keeps its plain label.
    alike.push_back({1, MACHINE_VST_INSTRUMENT, "/w/FX.so", "FX", "FX", "VST2 effect by Y", "1.0"});
    NewMachineTree t;
    t.build(alike);
    EXPECT_EQ(childrenOf(t, "VST2 plug-ins"),
              (std::vector<std::string>{"FX (FX.so)(5)", "Fx (fx.so)(5)", "Inst(4)",
                                        "LSP Sidechain Multiband Compres (mb-compressor-mono.so)(5)",
                                        "LSP Sidechain Multiband Compres (mb-compressor-stereo.so)(5)"}));
    // The file name makes the label unique, so the second twin can be reached. It belongs to the
    // label alone: nameText() still gives the bare name.
    t.select(itemOf(t, "LSP Sidechain Multiband Compres (mb-compressor-stereo.so)"));
    EXPECT_EQ(t.chosenPath(), "/v/mb-compressor-stereo.so");
    EXPECT_EQ(t.nameText(), "LSP Sidechain Multiband Compres");
}

} // namespace
} // namespace vantor
