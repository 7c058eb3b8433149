#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vantor::cli {

// The back end `--midi-backend` names ("seq" or "jack"); -1 for anything else.
int32_t midiBackendOption(const std::string& text);
// The index in `devices` that `choice` names: a whole number within the list, or a device name (exact,
// else the one device whose name contains it). -1 when it names none or several.
int32_t findMidiDevice(const std::vector<std::string>& devices, const std::string& choice);

} // namespace vantor::cli
