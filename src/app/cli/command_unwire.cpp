#include "app/cli/cli_command.h"
#include "app/cli/edited_song.h"
#include "app/cli/machine_arguments.h"
#include "editor/machines/wire_volume.h"
#include "engine/song/song.h"

namespace vantor::cli {

namespace {

int runUnwire(const std::vector<std::string>& args) {
    Arguments a;
    if (!parseArguments(UNWIRE_COMMAND, args, {}, 3, a)) return EXIT_USAGE;
    int32_t source = 0, destination = 0;
    if (!parseSlot(a.positional[1], "SRC", source) || !parseSlot(a.positional[2], "DST", destination)) return EXIT_USAGE;
    EditedSong edited;
    if (!edited.open(a.positional[0])) return EXIT_FAILED;
    Song& song = edited.song();
    if (!slotHoldsMachine(song, source) || !slotHoldsMachine(song, destination)) return EXIT_FAILED;
    WireVolume wire(song, source, WireVolume::outputSlotTo(song, source, destination));
    if (!wire.valid()) {
        reportError("no wire leads from slot " + std::to_string(source) + " to slot " + std::to_string(destination));
        return EXIT_FAILED;
    }
    wire.deleteConnection();
    return edited.save() ? EXIT_OK : EXIT_FAILED;
}

} // namespace

const CliCommand UNWIRE_COMMAND{"unwire", "SONG.vnt SRC DST",
                                "Remove the wire from machine SRC to machine DST and save the song.",
                                "As the connection dialog's \"Delete Connection\" does.", runUnwire};

} // namespace vantor::cli
