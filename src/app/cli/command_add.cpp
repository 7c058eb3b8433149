/*
 * Adds one machine to a saved song: it finds which machine a kind and name mean, creates it, wires
 * its output to a destination slot, gives it a bus if one is free and saves. The arguments are
 * checked before anything is loaded, and the name is looked up in the catalogue before the song is
 * opened, so a mistyped command ends without touching the song. Each later failure returns before
 * save is called. EditedSong provides both the song and the studio, whose catalogue and plug-in
 * host the lookup uses.
 */
#include <cstdio>
#include <string>

#include "app/cli/cli_command.h"
#include "app/cli/edited_song.h"
#include "app/cli/missing_plugins.h"
#include "app/core/long_lived_objects.h"
#include "engine/song/machine_type.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "files/song_file.h"
#include "plugins/catalogue/builtin_machines.h"
#include "plugins/catalogue/plugin_catalogue.h"
#include "plugins/native/plugin_host.h"
#include "plugins/library/plugin_path_map.h"
#include "plugins/vst/vst_plugin.h"

namespace vantor::cli {

namespace {

// What the lookup found, ready for createMachine: the type code, and the path of a library or the
// URI of an LV2 plug-in. An empty path marks a built-in machine.
struct Choice {
    int32_t type = -1;
    std::string path;  // plug-ins only
};

// Ignores case for the letters A to Z only; other bytes, such as those of accented letters in
// UTF-8, must match exactly.
bool sameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A VST library by its path: an instrument or an effect as the plug-in says.
bool chooseVstPath(const std::string& path, VstHost& host, Choice& out) {
    // The library has to be loaded to learn whether it is a synth; this instance serves only for
    // that and is gone on return.
    VstPlugin plugin(host);
    if (plugin.load(path) != VstPlugin::LOADED) return false;
    out.type = plugin.isSynth() ? MACHINE_VST_INSTRUMENT : MACHINE_VST_EFFECT;
    out.path = path;
    return true;
}

// A built-in machine by its tree text or name; a plug-in by its name, type name or file name (with
// or without ".so"), in any case; a VST plug-in also by the path of its library. A name that matches
// several plug-ins chooses none: `candidates` lists them.
bool choose(const std::string& kind, const std::string& name, const PluginCatalogue& catalogue, VstHost& vst,
            Choice& out, std::vector<const CatalogueEntry*>& candidates) {
    if (kind == "builtin") {
        for (const BuiltinMachine& m : BUILTIN_MACHINES) {
            if (sameText(name, m.treeText) || sameText(name, m.name)) {
                out.type = m.type;
                return true;
            }
        }
        return false;
    }
    if (kind == "lv2") {  // by its URI, else by a name no other LV2 plug-in has
        for (const CatalogueEntry& e : catalogue.entries()) {
            if (!isLv2Type(e.type)) continue;
            // A URI match is exact and ends the search. It replaces the name matches collected so
            // far, so a URI settles a name that several plug-ins share.
            if (name == e.uri) {
                candidates = {&e};
                break;
            }
            if (sameText(name, e.name) || sameText(name, e.typeName)) candidates.push_back(&e);
        }
        if (candidates.size() != 1) return false;
        out.type = candidates[0]->mode == 0 ? MACHINE_LV2_INSTRUMENT : MACHINE_LV2_EFFECT;
        out.path = candidates[0]->uri;
        return true;
    }
    const bool vstKind = kind == "vst";
    // A slash anywhere makes the name a path, which is loaded directly and not looked up in the
    // catalogue.
    if (vstKind && name.find('/') != std::string::npos) return chooseVstPath(name, vst, out);
    for (const CatalogueEntry& e : catalogue.entries()) {
        // Keeps the entries of the asked kind: for vst the VST ones, for native those that are
        // neither VST nor LV2.
        if (isVstType(e.type) != vstKind || isLv2Type(e.type)) continue;
        const std::string file = e.path.substr(e.path.find_last_of('/') + 1);
        if (sameText(name, e.name) || sameText(name, e.typeName) || sameText(name, file) ||
            sameText(name + ".so", file))
            candidates.push_back(&e);
    }
    if (candidates.size() != 1) return false;
    const CatalogueEntry& e = *candidates[0];
    out.type = !vstKind ? MACHINE_PLUGIN : e.mode == 0 ? MACHINE_VST_INSTRUMENT : MACHINE_VST_EFFECT;
    out.path = e.path;
    return true;
}

// Splits at the first comma, so "40,130" gives 40 and 130, while "1,2,3" fails on the rest "2,3".
// x and y are set only when both numbers are in range.
bool parsePosition(const std::string& text, int32_t& x, int32_t& y) {
    const size_t comma = text.find(',');
    int64_t px = 0, py = 0;
    if (comma == std::string::npos || !parseNumber(text.substr(0, comma), px) ||
        !parseNumber(text.substr(comma + 1), py) || px < 0 || py < 0 || px > 32767 || py > 32767)
        return false;
    x = static_cast<int32_t>(px);
    y = static_cast<int32_t>(py);
    return true;
}

int runAdd(const std::vector<std::string>& args) {
    Arguments a;
    if (!parseArguments(ADD_COMMAND, args, {"--to", "--at"}, 3, a, {ALLOW_MISSING})) return EXIT_USAGE;
    const std::string& songPath = a.positional[0];
    const std::string& kind = a.positional[1];
    const std::string& name = a.positional[2];
    if (kind != "builtin" && kind != "native" && kind != "vst" && kind != "lv2") {
        reportError("KIND must be builtin, native, vst or lv2");
        return EXIT_USAGE;
    }
    int64_t destination = 0;
    if (a.options.count("--to") && (!parseNumber(a.options["--to"], destination) || destination < 0 ||
                                    destination >= MAX_MACHINES)) {
        reportError("--to must be a machine slot 0.." + std::to_string(MAX_MACHINES - 1));
        return EXIT_USAGE;
    }
    int32_t x = 0, y = 0;
    const bool placed = a.options.count("--at") > 0;
    if (placed && !parsePosition(a.options["--at"], x, y)) {
        reportError("--at must be X,Y with whole numbers 0..32767");
        return EXIT_USAGE;
    }

    EditedSong edited;
    Studio& studio = edited.studio();
    studio.buildCatalogue();
    Choice choice;
    // These point into the studio's catalogue, so it must not be rebuilt while they are in use.
    std::vector<const CatalogueEntry*> candidates;
    if (!choose(kind, name, studio.catalogue(), studio.pluginHost().vst(), choice, candidates)) {
        // There are none or several here, as a single match would have succeeded; a path that did
        // not load leaves the list empty too.
        if (candidates.size() < 2) {
            reportError("no " + kind + " machine \"" + name + "\" (see vantor-cli machines)");
            return EXIT_FAILED;
        }
        std::string list;
        for (const CatalogueEntry* e : candidates) list += "\n  " + e->typeName + "\t" + e->path;
        reportError("\"" + name + "\" names " + std::to_string(candidates.size()) + " " + kind +
                    " plug-ins; name one by its file name" + (kind == "vst" ? " or its path" : "") + ":" + list);
        return EXIT_FAILED;
    }
    // Songs find their plug-ins only where the catalogue looks.
    if (kind == "vst" && studio.pluginHost().pathMap().find(PluginPathMap::keyOf(choice.path), PluginKind::Vst) != choice.path)
        reportError("note: " + choice.path +
                    " is not where the catalogue finds VST plug-ins; songs will not load it from there");
    if (const int status = edited.open(songPath, a.has(ALLOW_MISSING)); status != EXIT_OK) return status;
    Song& song = edited.song();
    if (!song.machine(static_cast<int32_t>(destination))) {
        reportError("--to names slot " + std::to_string(destination) + ", which holds no machine");
        return EXIT_FAILED;
    }
    if (!placed) {  // a staggered spot, so that added machines do not cover each other
        int32_t count = 0;
        for (int32_t s = 0; s < MAX_MACHINES; ++s) count += song.isActive(s) ? 1 : 0;
        // Six columns 110 apart and rows 90 apart: with 8 active machines x is 40 + 2 * 110 = 260
        // and y is 40 + 1 * 90 = 130. The count is taken before the new machine exists.
        x = 40 + (count % 6) * 110;
        y = 40 + (count / 6) * 90;
    }
    if (!song.createMachine(choice.type, x, y, choice.path.empty() ? nullptr : choice.path.c_str())) {
        edited.messages().show("Machine Creation Failed", "Error!");
        return EXIT_FAILED;
    }
    // The new machine's slot is read from the selection, so this must come straight after
    // createMachine.
    const int32_t slot = song.selectedMachine;
    if (!song.connect(slot, static_cast<int32_t>(destination))) {
        reportError("the new machine cannot be wired to slot " + std::to_string(destination) +
                    "; the song is left as it was");
        return EXIT_FAILED;
    }
    const bool generator = song.machine(slot)->mode == MODE_GENERATOR;
    // A negative bus means that none is free; the machine is then still added and saved, and the
    // report leaves out the bus.
    const int32_t bus = generator ? song.firstFreeGeneratorBus() : song.firstFreeEffectBus();
    if (bus >= 0) {
        (generator ? song.generatorBus : song.effectBus)[bus] = static_cast<uint8_t>(slot);
        if (generator) song.selectedGeneratorBus = bus;
    }
    if (!edited.save()) return EXIT_FAILED;
    std::printf("Added \"%s\" in slot %d, wired to slot %d", std::string(textOf(song.machine(slot)->name)).c_str(),
                slot, static_cast<int>(destination));
    if (bus >= 0) std::printf(", %s bus %d", generator ? "generator" : "effect", bus);
    std::printf("\n");
    // The song is already saved here, so EXIT_FAILED at this point only says that the report could
    // not be written.
    return std::fflush(stdout) == 0 ? EXIT_OK : EXIT_FAILED;
}

} // namespace

const CliCommand ADD_COMMAND{
    "add", "SONG.vnt KIND NAME [--to SLOT] [--at X,Y] [--allow-missing]",
    "Add a built-in machine or a plug-in to a song, wire it and save the song.",
    "KIND is builtin, native, vst or lv2; NAME is a name `vantor-cli machines` lists (any case; a plug-in\n"
    "also by its type name or file name; a VST plug-in also by its library's path; an LV2 plug-in also\n"
    "by its URI). A name that several plug-ins share is refused with the list of their files. The new\n"
    "machine's output is wired to machine SLOT (default 0, the\n"
    "Master); --at places it (default: a free spot). A generator goes on the first free generator\n"
    "bus, an effect on the first free effect bus, as the machine view does. The song is saved only\n"
    "when everything succeeded. Another command changing the same song is waited for up to 3 s;\n"
    "after that the song is left as it was. A song that needs a missing plug-in is left as it was\n"
    "(exit status 3) unless --allow-missing.",
    runAdd};

} // namespace vantor::cli
