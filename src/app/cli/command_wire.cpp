/*
 * Carries out the `wire` command, which joins two machines or changes the volume of a wire that
 * already joins them. Slots and volume are checked before the song is opened, and the machines in
 * those slots after it. Both cases then meet at one WireVolume, which sets the gain if one was
 * given and supplies the value printed after the save.
 */
#include <cstdio>

#include "app/cli/cli_command.h"
#include "app/cli/edited_song.h"
#include "app/cli/machine_arguments.h"
#include "app/cli/missing_plugins.h"
#include "editor/machine_parameters/machine_parameters.h"
#include "editor/machines/machine_view.h"
#include "editor/machines/wire_volume.h"
#include "engine/song/song.h"

namespace vantor::cli {

namespace {

int runWire(const std::vector<std::string>& args) {
    Arguments a;
    if (!parseArguments(WIRE_COMMAND, args, {"--volume"}, 3, a, {ALLOW_MISSING})) return EXIT_USAGE;
    int32_t source = 0, destination = 0;
    if (!parseSlot(a.positional[1], "SRC", source) || !parseSlot(a.positional[2], "DST", destination)) return EXIT_USAGE;
    // This starting value never reaches the song: setGain is called only when --volume was given,
    // so a new wire otherwise keeps the gain it was made with.
    double gain = 1.0;
    const bool volumeGiven = a.options.count("--volume") > 0;
    if (volumeGiven && (!parseDecimal(a.options["--volume"], gain) || gain < 0.0 || gain > 1.0)) {
        reportError("--volume must be a gain 0..1 (1 is the connection dialog's top, 0 dB)");
        return EXIT_USAGE;
    }
    EditedSong edited;
    if (const int status = edited.open(a.positional[0], a.has(ALLOW_MISSING)); status != EXIT_OK) return status;
    Song& song = edited.song();
    if (!slotHoldsMachine(song, source) || !slotHoldsMachine(song, destination)) return EXIT_FAILED;
    // An existing wire only takes the new volume.
    int32_t outputSlot = WireVolume::outputSlotTo(song, source, destination);
    // A negative slot means that no wire joins the two machines yet.
    if (outputSlot < 0) {
        MachineView view(song);
        if (!view.connectMachines(source, destination)) return EXIT_FAILED;
        // connectMachines tells only whether it succeeded, so the new wire's output slot has to be
        // looked up again.
        outputSlot = WireVolume::outputSlotTo(song, source, destination);
    } else if (!volumeGiven) {
        // Without a volume there is nothing to change on an existing wire, so the command fails
        // and does not save.
        reportError("slot " + std::to_string(source) + " is already wired to slot " + std::to_string(destination));
        return EXIT_FAILED;
    }
    WireVolume wire(song, source, outputSlot);
    if (volumeGiven) wire.setGain(static_cast<float>(gain));
    if (!edited.save()) return EXIT_FAILED;
    // Shows the gain read back from the wire, not the number typed, so it also holds when no
    // volume was given.
    std::printf("Wired slot %d to slot %d, volume %s\n", source, destination, shortestFloatText(wire.gain()).c_str());
    return std::fflush(stdout) == 0 ? EXIT_OK : EXIT_FAILED;
}

} // namespace

const CliCommand WIRE_COMMAND{
    "wire", "SONG.vnt SRC DST [--volume GAIN] [--allow-missing]",
    "Wire machine SRC's output into machine DST, as the machine view does, and save the song.",
    "The machine view's rules hold: the Master feeds no machine, generators take no input, a wire may\n"
    "not close a loop, and each machine has 12 inputs and 12 outputs (\"Machine connection failed!\"\n"
    "otherwise). --volume sets the wire's gain as the connection dialog's slider does, 0..1 (1 is\n"
    "0 dB), in the same terms whatever kinds of machines it joins; given for an existing wire, it only\n"
    "changes that wire's volume. SRC and DST are slots as `vantor-cli info` lists them.\n"
    "Another command changing the same song is waited for up to 3 s; after that the song is left as it was.\n"
    "A song that needs a missing plug-in is left as it was (exit status 3) unless --allow-missing; its\n"
    "missing machines are saved as they were stored.",
    runWire};

} // namespace vantor::cli
