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
    std::printf("# plug-ins: %s\n# VST plug-ins: %s (not scanned yet)\n", config.currentPluginDir().c_str(),
                config.currentVstDir().c_str());
    std::printf("kind\ttype\tmode\tname\tdescription\tversion\tfile\treason\n");
    for (const BuiltinMachine& m : BUILTIN_MACHINES)
        printLine("builtin", m.type, modeText(m.generator), m.treeText, m.description, m.version, "");
    const PluginCatalogue& catalogue = studio.catalogue();
    for (const CatalogueEntry& e : catalogue.entries())
        printLine(isVstType(e.type) ? "vst" : "native", e.type, modeText(e.mode == 0), e.name, e.description,
                  e.version, e.path);
    for (const MissingLibrary& m : catalogue.missing())
        printLine("missing", -1, "-", m.path.substr(m.path.find_last_of('/') + 1), "", "", m.path, m.reason);
    return std::fflush(stdout) == 0 ? EXIT_OK : EXIT_FAILED;
}

} // namespace

const CliCommand MACHINES_COMMAND{
    "machines", "", "List the machines a song can hold: the built-in ones and the plug-ins found.",
    "One line per machine, fields separated by tabs: kind (builtin, native, or missing for a library\n"
    "in the plug-in directory that is not listed), type code, mode, name, description, version, file,\n"
    "and for a missing library the reason. The plug-in directory is the configured \"PluginDir\"\n"
    "(by default the example plug-ins' folder beside the programs). Each library is scanned in a\n"
    "child process; a library that crashed or hung is remembered and skipped until it changes.",
    runMachines};

} // namespace vantor::cli
