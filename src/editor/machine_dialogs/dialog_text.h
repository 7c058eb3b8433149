#pragma once
#include <cstdint>
#include <string>

namespace vantor {

class Machine;

// printf-style formatting into a string, for the dialogs' value texts.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A level in 1/256 steps as a percentage (value × 0.390625) with `decimals` (1 or 2) decimals.
std::string levelPercentText(int32_t level, int decimals);

// A machine's instance name as a window shows it.
std::string instanceName(const Machine& machine);

} // namespace vantor
