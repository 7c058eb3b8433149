#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/machine.h"

namespace vantor {

// What a Dummy standing in for a machine stored in a length-prefixed block keeps of that block (a
// missing LV2 plug-in, a type this build does not know), so that saving writes the block back: the
// stored type, the reserved fields and everything after the common record, byte for byte.
struct KeptBlock {
    int32_t type = MACHINE_DUMMY;
    MachineReserved reserved;
    std::vector<uint8_t> tail;
};

// The placeholder of a machine that could not be restored (a missing plug-in): it keeps the failed
// machine's name, position and wires and passes the sum of its inputs through. Type 255.
class Dummy final : public Machine {
public:
    explicit Dummy(Song& song) : Machine(song, MACHINE_DUMMY, MODE_EFFECT, "Dummy") {}
    // Ignores every entry.
    void Tick(int32_t, PatternEntry&) override {}
    // Audio thread, song lock held: mixes the inputs and meters them, whatever mute, standby and bypass say.
    void Work(int32_t count) override;
    const char* GetName() const override { return "DummyPlug"; }
    // With a kept block: that block, with the name, wires and levels as they are now (volumes at
    // the scale of the machine it stands for); otherwise the common record.
    bool SaveData(FileStream& file, std::array<float, MAX_CONNECTIONS> wireVolumes) override;
    // Reads a length-prefixed block of `type` (after its header) and keeps it.
    bool loadKeptBlock(FileStream& file, int32_t type);

    // The type the song file records for this machine.
    int32_t storedType() const { return kept ? kept->type : type; }
    std::optional<KeptBlock> kept;
};

// The factory's builder for type 255.
std::unique_ptr<Machine> buildDummy(Song& song, const char* libraryPath);

} // namespace vantor
