/*
 * Turns what the user typed about MIDI into the integers used elsewhere, with -1 as the answer for
 * no usable choice.
 */
#include "app/cli/midi_choice.h"

#include "app/cli/cli_command.h"
#include "midi/midi_backend.h"

namespace vantor::cli {

int32_t midiBackendOption(const std::string& text) {
    if (text == "seq") return static_cast<int32_t>(MidiBackendKind::AlsaSequencer);
    if (text == "jack") return static_cast<int32_t>(MidiBackendKind::JackMidi);
    return -1;
}

int32_t findMidiDevice(const std::vector<std::string>& devices, const std::string& choice) {
    const auto count = static_cast<int64_t>(devices.size());
    int64_t index = 0;
    // A choice that parses as a number is settled here: "7" with three devices gives -1, even if a
    // device's name contains 7.
    if (parseNumber(choice, index)) return index >= 0 && index < count ? static_cast<int32_t>(index) : -1;
    int32_t found = -1;
    for (int32_t i = 0; i < static_cast<int32_t>(count); ++i)
        if (devices[static_cast<size_t>(i)] == choice) return i;
    for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
        if (devices[static_cast<size_t>(i)].find(choice) == std::string::npos) continue;
        // A second partial match makes the choice ambiguous.
        if (found >= 0) return -1;
        found = i;
    }
    return found;
}

} // namespace vantor::cli
