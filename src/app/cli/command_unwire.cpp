/*
 * Carries out the `unwire` command: it checks both slot numbers, opens the song, finds the wire
 * between the two machines, deletes it and saves. Each failed step returns before save() is
 * called.
 */
#include "app/cli/cli_command.h"
#include "app/cli/edited_song.h"
#include "app/cli/machine_arguments.h"
#include "app/cli/missing_plugins.h"
#include "editor/machines/wire_volume.h"
#include "engine/song/song.h"

namespace vantor::cli {

namespace {

int runUnwire(const std::vector<std::string>& args) {
    Arguments a;
    if (!parseArguments(UNWIRE_COMMAND, args, {}, 3, a, {ALLOW_MISSING})) return EXIT_USAGE;
    int32_t source = 0, destination = 0;
    if (!parseSlot(a.positional[1], "SRC", source) || !parseSlot(a.positional[2], "DST", destination)) return EXIT_USAGE;
    EditedSong edited;
    if (const int status = edited.open(a.positional[0], a.has(ALLOW_MISSING)); status != EXIT_OK) return status;
    Song& song = edited.song();
    // Whether a slot is in use can be told only from the open song, so an empty one is a failure,
    // not a usage error.
    if (!slotHoldsMachine(song, source) || !slotHoldsMachine(song, destination)) return EXIT_FAILED;
    // The lookup gives a negative slot when no wire joins the two machines. It is passed on
    // unchecked, so valid() has to be asked before deleteConnection().
    WireVolume wire(song, source, WireVolume::outputSlotTo(song, source, destination));
    if (!wire.valid()) {
        reportError("no wire leads from slot " + std::to_string(source) + " to slot " + std::to_string(destination));
        return EXIT_FAILED;
    }
    wire.deleteConnection();
    return edited.save() ? EXIT_OK : EXIT_FAILED;
}

} // namespace

const CliCommand UNWIRE_COMMAND{
    "unwire", "SONG.vnt SRC DST [--allow-missing]",
    "Remove the wire from machine SRC to machine DST and save the song.",
    "As the connection dialog's \"Delete Connection\" does.\n"
    "Another command changing the same song is waited for up to 3 s; after that the song is left as it was.\n"
    "A song that needs a missing plug-in is left as it was (exit status 3) unless --allow-missing; its\n"
    "missing machines are saved as they were stored.",
    runUnwire};

} // namespace vantor::cli
