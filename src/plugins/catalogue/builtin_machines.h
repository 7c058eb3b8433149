#pragma once
#include <array>
#include <cstdint>

namespace vantor {

// The built-in machines as the New Machine dialog offers them, in the order it inserts them.
struct BuiltinMachine {
    const char* treeText;
    const char* name;
    const char* description;
    const char* version;
    int32_t type;  // MachineType
    bool generator;
};

extern const std::array<BuiltinMachine, 8> BUILTIN_MACHINES;

} // namespace vantor
