#pragma once
#include <cstdint>
#include <string>

namespace vantor {
class Song;
struct ParameterInfo;
}

namespace vantor::cli {

// A machine slot 0..127 (a message and false otherwise).
bool parseSlot(const std::string& text, const char* what, int32_t& out);
// The slot must hold a machine (a message and false otherwise).
bool slotHoldsMachine(const Song& song, int32_t slot);
// A number as C reads it, whole text only.
bool parseDecimal(const std::string& text, double& out);
// A parameter's value in its own terms: whole numbers, or the shortest text of a VST float.
std::string parameterValueText(const ParameterInfo& p, double value);

} // namespace vantor::cli
