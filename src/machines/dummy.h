#pragma once
#include <memory>

#include "engine/machine.h"

namespace vantor {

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
};

// The factory's builder for type 255.
std::unique_ptr<Machine> buildDummy(Song& song, const char* libraryPath);

} // namespace vantor
