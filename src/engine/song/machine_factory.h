#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace vantor {

class Machine;
class Song;

// Builds a machine of one type, or returns null when it cannot (a plug-in library that does not load).
// A builder may carry what its machines need beyond the Song (the plug-in host).
using MachineBuilder = std::function<std::unique_ptr<Machine>(Song& song, const char* libraryPath)>;

// Type code → builder. The Song receives the factory rather than knowing machine types; each machine
// layer adds its own types, and a code with no builder fails exactly like an unknown code.
class MachineFactory {
public:
    MachineFactory();  // knows the Master
    void add(int32_t type, MachineBuilder builder);
    bool knows(int32_t type) const;
    std::unique_ptr<Machine> build(int32_t type, Song& song, const char* libraryPath) const;

private:
    std::array<MachineBuilder, 256> builders_{};
};

} // namespace vantor
