/*
 * Lists the MIDI input devices of each back end, grouped under the back end's name. It needs no
 * Studio or song: runMidiDevices makes the back ends one after another and asks them for their
 * devices.
 */
#include <cstdio>

#include "app/cli/cli_command.h"
#include "audio/alsa_messages.h"
#include "audio/jack_messages.h"
#include "midi/midi_backends.h"

namespace vantor::cli {

namespace {

int runMidiDevices(const std::vector<std::string>& args) {
    Arguments a;
    if (!parseArguments(MIDI_DEVICES_COMMAND, args, {}, 0, a, {"--verbose"})) return EXIT_USAGE;
    // Both routes are set before a back end is made, so that the choice of --verbose already holds
    // while the libraries are being probed.
    routeAlsaMessages(a.has("--verbose"));
    routeJackMessages(a.has("--verbose"));
    for (int32_t kind = 0; kind < MIDI_BACKEND_COUNT; ++kind) {
        const auto k = static_cast<MidiBackendKind>(kind);
        const std::vector<std::string> devices = makeMidiBackend(k)->devices();
        std::printf("%s:\n", midiBackendName(k));
        if (devices.empty()) std::printf("  (no devices)\n");
        // Numbering starts again at 0 under each back end, so a number identifies a device only
        // together with its back end.
        for (size_t i = 0; i < devices.size(); ++i) std::printf("  %zu\t%s\n", i, devices[i].c_str());
    }
    return EXIT_OK;
}

} // namespace

const CliCommand MIDI_DEVICES_COMMAND{
    "midi-devices", "[--verbose]", "List the MIDI input devices each back end sees.",
    "For the ALSA sequencer and for JACK MIDI in turn: the number and name of every device that\n"
    "`vantor-cli play --midi` can open (the ALSA sequencer's readable ports of other clients, the JACK\n"
    "MIDI output ports of other clients). A back end that is not running lists no devices; --verbose\n"
    "shows why in ALSA's and JACK's own words.",
    runMidiDevices};

} // namespace vantor::cli
