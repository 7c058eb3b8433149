/*
 * Lists the machines that can be put in a song, along with what the plug-in scan turned down.
 * runMachines builds the catalogue, then turns built-in machines, catalogue entries, missing
 * libraries and skipped directories, in that order, into Rows of one shape. Both outputs are made
 * from the same rows: printLine writes tab-separated lines under a header, rowsJson one JSON
 * object. A new field therefore has to be handled in both writers. The catalogue must be built
 * before its entries are read.
 */
#include <cstdio>
#include <string>

#include "app/cli/cli_command.h"
#include "app/cli/json_writer.h"
#include "app/cli/stderr_messages.h"
#include "app/core/long_lived_objects.h"
#include "config/configuration.h"
#include "engine/song/machine_type.h"
#include "plugins/catalogue/builtin_machines.h"
#include "plugins/lv2/lv2_bundles.h"
#include "plugins/catalogue/plugin_catalogue.h"

namespace vantor::cli {

namespace {

const char* modeText(bool generator) { return generator ? "generator" : "effect"; }

// Rows are filled by position, so the order of the fields matters. uri comes last and has a
// default, so that rows of other kinds can leave it out.
struct Row {
    std::string kind;
    // Negative for a row that is no usable machine; shown as "-" in the text and as null in the
    // JSON.
    int32_t type;
    std::string mode, name, description, version, file, reason;
    std::string uri = {};  // LV2 plug-ins
};

void printLine(const Row& r) {
    const std::string typeText = r.type < 0 ? "-" : std::to_string(r.type);
    // An LV2 line carries the plug-in's URI after the file, then its reason.
    const std::string file = r.uri.empty() ? r.file : r.file + "\t" + r.uri;
    // The reason brings its own tab only when there is one, so a normal line ends after the file.
    // An LV2 line has the URI as its eighth field and the reason, if any, as its ninth.
    std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s%s%s\n", r.kind.c_str(), typeText.c_str(), r.mode.c_str(), r.name.c_str(),
                r.description.c_str(), r.version.c_str(), file.c_str(), r.reason.empty() ? "" : "\t", r.reason.c_str());
}

std::string rowsJson(const std::string& pluginDir, const std::vector<std::string>& vstDirs,
                     const std::vector<std::string>& lv2Dirs, const std::vector<std::string>& missingDirs,
                     const std::vector<Row>& rows) {
    JsonWriter json;
    json.beginObject().field("pluginDirectory", std::string_view(pluginDir)).key("vstDirectories").beginArray();
    for (const std::string& d : vstDirs) json.value(std::string_view(d));
    json.endArray().key("lv2Directories").beginArray();
    for (const std::string& d : lv2Dirs) json.value(std::string_view(d));
    json.endArray().key("missingDirectories").beginArray();
    for (const std::string& d : missingDirs) json.value(std::string_view(d));
    json.endArray().key("machines").beginArray();
    for (const Row& r : rows) {
        json.beginObject().field("kind", std::string_view(r.kind));
        json.key("type");
        // The key is already written, so each branch must give it exactly one value.
        if (r.type < 0) json.null();
        else json.value(int64_t(r.type));
        json.field("mode", std::string_view(r.mode))
            .field("name", std::string_view(r.name))
            .field("description", std::string_view(r.description))
            .field("version", std::string_view(r.version))
            .field("file", std::string_view(r.file));
        // uri and reason are left out when empty, while description, version and file are written
        // even as empty strings. A script must test whether the first two exist.
        if (!r.uri.empty()) json.field("uri", std::string_view(r.uri));
        if (!r.reason.empty()) json.field("reason", std::string_view(r.reason));
        json.endObject();
    }
    json.endArray().endObject();
    return json.text();
}

int runMachines(const std::vector<std::string>& args) {
    Arguments a;
    if (!parseArguments(MACHINES_COMMAND, args, {}, 0, a, {"--json"})) return EXIT_USAGE;
    StderrMessages messages;
    Studio studio(messages);
    studio.buildCatalogue();
    const Configuration& config = studio.configuration();
    std::vector<Row> rows;
    for (const BuiltinMachine& m : BUILTIN_MACHINES)
        rows.push_back({"builtin", m.type, modeText(m.generator), m.treeText, m.description, m.version, "", ""});
    const PluginCatalogue& catalogue = studio.catalogue();
    for (const CatalogueEntry& e : catalogue.entries()) {
        if (isLv2Type(e.type)) {
            // Mode 0 in a catalogue entry is listed as a generator, other values as an effect.
            rows.push_back({"lv2", e.type, modeText(e.mode == 0), e.name, e.description, e.version, e.path, "", e.uri});
            continue;
        }
        // A VST entry makes a VST instrument or a VST effect.
        const int32_t type = !isVstType(e.type) ? e.type : e.mode == 0 ? MACHINE_VST_INSTRUMENT : MACHINE_VST_EFFECT;
        // These kinds are also the words the add command accepts as KIND, so they have to stay the
        // same in both.
        rows.push_back({isVstType(e.type) ? "vst" : "native", type, modeText(e.mode == 0), e.name, e.description,
                        e.version, e.path, ""});
    }
    for (const MissingLibrary& m : catalogue.missing()) {
        // A missing entry with a URI is a refused LV2 plug-in, so it keeps the kind lv2 and is
        // named by its URI. The others are named by the last part of their path:
        // "/usr/lib/vst/x.so" gives "x.so".
        if (!m.uri.empty()) rows.push_back({"lv2", -1, "-", m.uri, "", "", m.path, m.reason, m.uri});  // refused
        else rows.push_back({"missing", -1, "-", m.path.substr(m.path.find_last_of('/') + 1), "", "", m.path, m.reason});
    }
    for (const SkippedDirectory& d : catalogue.skipped())
        rows.push_back({"skipped", -1, "-", d.path.substr(d.path.find_last_of('/') + 1), "", "", d.path, d.reason});
    const std::vector<std::string> vstDirs = studio.vstDirectories();
    const std::vector<std::string> lv2Dirs = processLv2SearchDirectories();
    const std::vector<std::string> missingDirs = studio.missingPluginDirectories();
    // The JSON branch returns before the header is printed, so the object is not mixed with the #
    // lines.
    if (a.has("--json")) {
        std::printf("%s\n", rowsJson(config.currentPluginDir(), vstDirs, lv2Dirs, missingDirs, rows).c_str());
        return std::fflush(stdout) == 0 ? EXIT_OK : EXIT_FAILED;
    }
    std::string joined;
    // The first directory gets no colon before it, and an empty list gives an empty string.
    for (const std::string& d : vstDirs) joined += (joined.empty() ? "" : ":") + d;
    std::printf("# plug-ins: %s\n# VST plug-ins: %s\n", config.currentPluginDir().c_str(), joined.c_str());
    std::printf("# LV2 plug-ins: %s (lines of kind lv2 name the bundle as their file, then the plug-in's URI,\n"
                "# then for one that is refused the reason)\n",
                lv2SearchPath(lv2Dirs).c_str());
    for (const std::string& line : missingDirs) std::printf("# %s\n", line.c_str());
    std::printf("kind\ttype\tmode\tname\tdescription\tversion\tfile\treason\n");
    for (const Row& r : rows) printLine(r);
    // Part of the list may still sit in the buffer; flushing here lets a failed write reach the
    // exit status.
    return std::fflush(stdout) == 0 ? EXIT_OK : EXIT_FAILED;
}

} // namespace

// This text spells out the columns and JSON keys written above; keep it in step with printLine and
// rowsJson.
const CliCommand MACHINES_COMMAND{
    "machines", "[--json]", "List the machines a song can hold: the built-in ones and the plug-ins found.",
    "One line per machine, fields separated by tabs: kind (builtin, native, vst, or missing for a\n"
    "library in a plug-in directory that is not listed), type code, mode, name, description, version,\n"
    "file, and for a missing library the reason; then a line of kind skipped for each directory not\n"
    "entered (hidden ones, VST 3, LV2 and CLAP bundles) with the reason. The header names the\n"
    "directories scanned and a configured one that does not exist. The plug-in directory is the\n"
    "configured \"PluginDir\" (by default the example plug-ins' folder beside the programs), scanned\n"
    "with its subdirectories like the VST ones. VST 2 libraries are looked for in the directories\n"
    "of $LXVST_PATH, else of $VST_PATH, else in ~/.vst, ~/.lxvst, /usr/local/lib/vst,\n"
    "/usr/local/lib/lxvst, /usr/lib/vst and /usr/lib/lxvst, and then in the configured \"VstDir\"\n"
    "(by default ~/.vst). LV2 bundles are looked for in the directories of $LV2_PATH, else in ~/.lv2,\n"
    "/usr/local/lib/lv2 and /usr/lib/lv2; a line of kind lv2 names the plug-in's bundle as its file,\n"
    "then its URI, and for a plug-in the host cannot run the reason (type and mode then read -). A\n"
    "bundle whose scan crashed or hung is listed as missing. Each library and bundle is scanned in a\n"
    "child process; what it was (a plug-in, not a plug-in, crashed or hung) is remembered and it is\n"
    "not loaded again until it changes. --json prints one JSON object instead: pluginDirectory,\n"
    "vstDirectories, lv2Directories, missingDirectories (the header's lines for configured\n"
    "directories that do not exist) and machines, with the fields above by those names (type null\n"
    "for a missing library, a refused LV2 plug-in or a skipped directory; uri for LV2 plug-ins).",
    runMachines};

} // namespace vantor::cli
