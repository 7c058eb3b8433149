#pragma once
#include <memory>

#include "engine/song/machine.h"
#include "machines/kept_block.h"

namespace vantor {

// The placeholder of a machine that could not be restored (a missing plug-in): it keeps the failed
// machine's name, position and wires and passes the sum of its inputs through. Type 255.
//
// A Dummy that keeps the block of a missing plug-in (`keep`) saves that block instead of its own
// record, under the block's type, so that the song loses nothing and a later load with the plug-in
// present plays it again.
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
    // The record of a plain Dummy (type 255), whatever the Dummy keeps.
    bool savePlainRecord(FileStream& file, std::array<float, MAX_CONNECTIONS> wireVolumes) const;
    int32_t fileType() const override { return kept_ ? kept_->type() : type; }
    // Reads a length-prefixed block of `type` (after its header) and keeps it.
    bool loadKeptBlock(FileStream& file, int32_t type);

    void keep(std::unique_ptr<KeptBlock> block) { kept_ = std::move(block); }
    // The kept block, or null for a plain Dummy.
    const KeptBlock* kept() const { return kept_.get(); }
    KeptBlock* kept() { return kept_.get(); }

private:
    std::unique_ptr<KeptBlock> kept_;
};

// The block a machine keeps for a missing plug-in, or null when it is no such placeholder.
const KeptBlock* keptBlockOf(const Machine* machine);

// The factory's builder for type 255.
std::unique_ptr<Machine> buildDummy(Song& song, const char* libraryPath);

} // namespace vantor
