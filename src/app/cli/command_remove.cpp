/*
 * Removes one machine from a song through MachineProperties, the editor's own code for it, instead
 * of taking it apart here. The slot is checked before the song is opened and again for a machine
 * once it is loaded. The result is printed only after the save, and a return before that leaves
 * the song file as it was.
 */
#include <cstdio>
#include <string>

#include "app/cli/cli_command.h"
#include "app/cli/edited_song.h"
#include "app/cli/machine_arguments.h"
#include "app/cli/missing_plugins.h"
#include "editor/machines/machine_properties.h"
#include "editor/machines/machine_view_listener.h"
#include "engine/song/song.h"

namespace vantor::cli {

namespace {

int runRemove(const std::vector<std::string>& args) {
    Arguments a;
    if (!parseArguments(REMOVE_COMMAND, args, {}, 2, a, {ALLOW_MISSING})) return EXIT_USAGE;
    int32_t slot = 0;
    if (!parseSlot(a.positional[1], "SLOT", slot)) return EXIT_USAGE;
    // Slot 0 parses as a valid slot, so the Master needs a check of its own; it can be made
    // without opening the song.
    if (slot == 0) {
        reportError("the Master (slot 0) cannot be removed");
        return EXIT_FAILED;
    }
    EditedSong edited;
    if (const int status = edited.open(a.positional[0], a.has(ALLOW_MISSING)); status != EXIT_OK) return status;
    Song& song = edited.song();
    if (!slotHoldsMachine(song, slot)) return EXIT_FAILED;
    // Copied now, because the machine is gone by the time its name is printed.
    const std::string name = song.machine(slot)->name;
    // As the machine properties dialog's "Delete Machine": wires, bus entry and solo go with it.
    MachineViewListener listener;
    MachineProperties properties(song, slot, listener);
    properties.requestDelete();
    properties.finish(false);
    if (!edited.save()) return EXIT_FAILED;
    std::printf("Removed \"%s\" from slot %d\n", name.c_str(), slot);
    return std::fflush(stdout) == 0 ? EXIT_OK : EXIT_FAILED;
}

} // namespace

const CliCommand REMOVE_COMMAND{
    "remove", "SONG.vnt SLOT [--allow-missing]",
    "Remove a machine with its wires and bus entry, and save the song.",
    "As the machine properties dialog's \"Delete Machine\" does; the Master stays.\n"
    "Another command changing the same song is waited for up to 3 s; after that the song is left as it was.\n"
    "A song that needs a missing plug-in is left as it was (exit status 3) unless --allow-missing; its\n"
    "missing machines are saved as they were stored.",
    runRemove};

} // namespace vantor::cli
