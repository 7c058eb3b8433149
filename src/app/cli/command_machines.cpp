#include <cstdio>
#include <string>

#include "app/cli/cli_command.h"
#include "app/cli/stderr_messages.h"
#include "app/core/studio.h"
#include "config/configuration.h"
#include "engine/machine_type.h"
#include "plugins/builtin_machines.h"
#include "plugins/plugin_catalogue.h"

namespace vantor::cli {

namespace {

const char* modeText(bool generator) { return generator ? "generator" : "effect"; }

void printLine(const std::string& kind, int32_t type, const char* mode, const std::string& name,
               const std::string& description, const std::string& version, const std::string& file,
               const std::string& reason = {}) {
    const std::string typeText = type < 0 ? "-" : std::to_string(type);
    std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s%s%s\n", kind.c_str(), typeText.c_str(), mode, name.c_str(),
                description.c_str(), version.c_str(), file.c_str(), reason.empty() ? "" : "\t", reason.c_str());
}

int runMachines(const std::vector<std::string>& args) {
    Arguments a;
    if (!parseArguments(MACHINES_COMMAND, args, {}, 0, a)) return EXIT_USAGE;
    StderrMessages messages;
    Studio studio(messages);
    studio.buildCatalogue();
    const Configuration& config = studio.configuration();
    std::string vstDirs;
    for (const std::string& d : studio.vstDirectories()) vstDirs += (vstDirs.empty() ? "" : ":") + d;
    std::printf("# plug-ins: %s\n# VST plug-ins: %s\n", config.currentPluginDir().c_str(), vstDirs.c_str());
    for (const std::string& line : studio.missingPluginDirectories()) std::printf("# %s\n", line.c_str());
    std::printf("kind\ttype\tmode\tname\tdescription\tversion\tfile\treason\n");
    for (const BuiltinMachine& m : BUILTIN_MACHINES)
        printLine("builtin", m.type, modeText(m.generator), m.treeText, m.description, m.version, "");
    const PluginCatalogue& catalogue = studio.catalogue();
    for (const CatalogueEntry& e : catalogue.entries()) {
        if (!isVstType(e.type)) {
            printLine("native", e.type, modeText(e.mode == 0), e.name, e.description, e.version, e.path);
            continue;
        }
        // The machine type the entry makes: a VST instrument or a VST effect.
        printLine("vst", e.mode == 0 ? MACHINE_VST_INSTRUMENT : MACHINE_VST_EFFECT, modeText(e.mode == 0), e.name,
                  e.description, e.version, e.path);
    }
    for (const MissingLibrary& m : catalogue.missing())
        printLine("missing", -1, "-", m.path.substr(m.path.find_last_of('/') + 1), "", "", m.path, m.reason);
    for (const SkippedDirectory& d : catalogue.skipped())
        printLine("skipped", -1, "-", d.path.substr(d.path.find_last_of('/') + 1), "", "", d.path, d.reason);
    return std::fflush(stdout) == 0 ? EXIT_OK : EXIT_FAILED;
}

} // namespace

const CliCommand MACHINES_COMMAND{
    "machines", "", "List the machines a song can hold: the built-in ones and the plug-ins found.",
    "One line per machine, fields separated by tabs: kind (builtin, native, vst, or missing for a\n"
    "library in a plug-in directory that is not listed), type code, mode, name, description, version,\n"
    "file, and for a missing library the reason; then a line of kind skipped for each directory not\n"
    "entered (hidden ones, VST 3, LV2 and CLAP bundles) with the reason. The header names the\n"
    "directories scanned and a configured one that does not exist. The plug-in directory is the\n"
    "configured \"PluginDir\" (by default the example plug-ins' folder beside the programs), scanned\n"
    "with its subdirectories like the VST ones. VST 2 libraries are looked for in the directories\n"
    "of $LXVST_PATH, else of $VST_PATH, else in ~/.vst, ~/.lxvst, /usr/local/lib/vst,\n"
    "/usr/local/lib/lxvst, /usr/lib/vst and /usr/lib/lxvst, and then in the configured \"VstDir\"\n"
    "(by default ~/.vst). Each library is scanned in a child process; what it was (a plug-in, not a\n"
    "plug-in, crashed or hung) is remembered and the library is not loaded again until it changes.",
    runMachines};

} // namespace vantor::cli
