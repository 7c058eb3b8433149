/*
 * Lists a machine's parameters, or sets one of them and saves the song. The number of positional
 * arguments chooses: two list, four set. Both ways open the song through EditedSong and print
 * through the same function, so the line shown after a change has the form of a listed one. Slot
 * and value are parsed before the song is opened, and the changed line is printed only once the
 * save has succeeded.
 */
#include <cstdio>
#include <vector>

#include "app/cli/cli_command.h"
#include "app/cli/edited_song.h"
#include "app/cli/machine_arguments.h"
#include "app/cli/missing_plugins.h"
#include "editor/machine_parameters/machine_parameters.h"
#include "engine/song/song.h"

namespace vantor::cli {

namespace {

// Folds only A to Z and leaves other bytes alone, so the result does not depend on the locale and
// UTF-8 names stay intact.
std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// "Time(1)" without its tweak number: "Time".
std::string withoutNumber(const std::string& name) {
    // The last '(' counts, so "Mix(wet)(2)" gives "Mix(wet)". A name that does not end in ')'
    // comes back whole.
    const size_t open = name.rfind('(');
    return open != std::string::npos && !name.empty() && name.back() == ')' ? name.substr(0, open) : name;
}

// The parameter an index or a name (in any case, a built-in one also without its "(n)") names; -1
// with a message when none or more than one does.
int32_t findParameter(const MachineParameters& parameters, const std::string& wanted) {
    int64_t index = 0;
    // Text that parses as a number is taken as an index and not tried as a name afterwards, even
    // when it is out of range.
    if (parseNumber(wanted, index)) {
        if (index >= 0 && index < parameters.count()) return static_cast<int32_t>(index);
        reportError("the machine has parameters 0.." + std::to_string(parameters.count() - 1) + ", not " + wanted);
        return -1;
    }
    // Whole names are tried before shortened ones, so "time(2)" finds Time(2) even where "time"
    // alone would be ambiguous.
    const std::string key = lowered(wanted);
    for (int32_t i = 0; i < parameters.count(); ++i)
        if (lowered(parameters.info(i).name) == key) return i;
    // Holds the first match while the loop goes on looking for a second: with Time(1) and Time(2),
    // "time" is refused instead of settling on the first.
    int32_t found = -1;
    for (int32_t i = 0; i < parameters.count(); ++i) {
        if (lowered(withoutNumber(parameters.info(i).name)) != key) continue;
        if (found >= 0) {
            reportError("\"" + wanted + "\" names more than one parameter: give its index or its whole name");
            return -1;
        }
        found = i;
    }
    if (found < 0) reportError("the machine has no parameter \"" + wanted + "\" (see vantor-cli param SONG.vnt SLOT)");
    return found;
}

void printParameter(int32_t index, const ParameterInfo& p) {
    std::printf("%d\t%s\t%s\t%s\t%s..%s\n", index, p.name.c_str(), parameterValueText(p, p.value).c_str(), p.text.c_str(),
                parameterValueText(p, p.minimum).c_str(), parameterValueText(p, p.maximum).c_str());
}

int runParam(const std::vector<std::string>& args) {
    Arguments a;
    if (!parseArguments(PARAM_COMMAND, args, {}, ANY_POSITIONAL, a, {ALLOW_MISSING})) return EXIT_USAGE;
    // The parser was told to accept any number of positionals, so the count is checked here; three
    // would be a parameter without its VALUE.
    if (a.positional.size() != 2 && a.positional.size() != 4) {
        reportError(std::string("usage: vantor-cli param ") + PARAM_COMMAND.usage);
        return EXIT_USAGE;
    }
    int32_t slot = 0;
    if (!parseSlot(a.positional[1], "SLOT", slot)) return EXIT_USAGE;
    const bool setting = a.positional.size() == 4;
    double value = 0.0;
    if (setting && !parseDecimal(a.positional[3], value)) {
        reportError("VALUE must be a number, not \"" + a.positional[3] + "\"");
        return EXIT_USAGE;
    }
    EditedSong edited;
    // A listing passes true whatever the options say, since it returns before anything is saved.
    if (const int status = edited.open(a.positional[0], !setting || a.has(ALLOW_MISSING)); status != EXIT_OK)
        return status;
    Song& song = edited.song();
    if (!slotHoldsMachine(song, slot)) return EXIT_FAILED;
    const std::unique_ptr<MachineParameters> parameters = machineParameters(song, slot);
    // Having no parameters is an error only when one was to be set; a listing then prints nothing
    // and succeeds.
    if (!parameters || parameters->count() == 0) {
        if (setting) {
            reportError("the machine in slot " + std::to_string(slot) + " has no parameters");
            return EXIT_FAILED;
        }
        return EXIT_OK;  // nothing to list
    }
    if (!setting) {
        for (int32_t i = 0; i < parameters->count(); ++i) printParameter(i, parameters->info(i));
        // Output is buffered, so a write error may show only at the flush, which therefore decides
        // the exit status.
        return std::fflush(stdout) == 0 ? EXIT_OK : EXIT_FAILED;
    }
    const int32_t index = findParameter(*parameters, a.positional[2]);
    if (index < 0) return EXIT_FAILED;
    // The value goes in as typed. The line printed after the save reads the parameter again, so it
    // shows what was kept and not what was asked for.
    parameters->set(index, value);
    if (!edited.save()) return EXIT_FAILED;
    printParameter(index, parameters->info(index));
    return std::fflush(stdout) == 0 ? EXIT_OK : EXIT_FAILED;
}

} // namespace

const CliCommand PARAM_COMMAND{
    "param", "SONG.vnt SLOT [INDEX|NAME VALUE] [--allow-missing]",
    "List a machine's parameters, or set one as its window would and save the song.",
    "Lists one line per parameter, tab-separated: index, name, value, the machine's own text for it,\n"
    "and its range MIN..MAX. Every kind of machine has them: a built-in machine its dialog's sliders\n"
    "(a vertical slider counting up from its bottom) and lists, a native plug-in its parameters, a VST\n"
    "plug-in its parameters as floats 0..1. With INDEX or NAME (any case; a built-in one also without\n"
    "its \"(n)\") and VALUE, sets that parameter: held to its range and, except for VST, rounded to a\n"
    "whole number; then saves the song and prints the parameter's new line.\n"
    "Another command changing the same song is waited for up to 3 s; after that the song is left as it was.\n"
    "A song that needs a missing plug-in is left as it was (exit status 3) unless --allow-missing; its\n"
    "missing machines are saved as they were stored. Listing waits for such a command too and needs no --allow-missing.",
    runParam};

} // namespace vantor::cli
