/*
 * Runs a placeholder machine whose saving depends on whether it holds a block. loadKeptBlock can
 * fill that block from a file, SaveData then lets the block write the record, and keptBlockOf
 * exposes it for reading.
 */
#include "machines/dummy.h"

namespace vantor {

void Dummy::Work(int32_t count) {
    mixInputs(count);
    // Taken after the mix, so the time measured from here covers the metering alone.
    const uint64_t start = cpuClock();
    levelUpdate(count, LevelForm::Effect);
    addCpu(start, count);
}

bool Dummy::SaveData(FileStream& file, std::array<float, MAX_CONNECTIONS> wireVolumes) {
    if (!kept_) return Machine::SaveData(file, wireVolumes);
    // The wires are stored as the missing machine's kind stores them.
    scaleStoredVolumesForScale(wireVolumes);
    return kept_->write(*this, file, wireVolumes);
}

bool Dummy::savePlainRecord(FileStream& file, std::array<float, MAX_CONNECTIONS> wireVolumes) const {
    scaleStoredVolumes(wireVolumes);
    return saveCommonRecord(file, wireVolumes, MachineReserved{});
}

// A failed read returns before keep, so a block held earlier stays in place.
bool Dummy::loadKeptBlock(FileStream& file, int32_t storedType) {
    MachineReserved reserved;
    std::vector<uint8_t> tail;
    if (!loadLengthPrefixedRecord(file, reserved, tail)) return false;
    keep(std::make_unique<KeptLengthPrefixedBlock>(storedType, reserved, std::move(tail)));
    return true;
}

const KeptBlock* keptBlockOf(const Machine* machine) {
    // A null machine or one of another type gives null without reaching the cast.
    const auto* dummy = machine && machine->type == MACHINE_DUMMY ? dynamic_cast<const Dummy*>(machine) : nullptr;
    return dummy ? dummy->kept() : nullptr;
}

std::unique_ptr<Machine> buildDummy(Song& song, const char*) { return std::make_unique<Dummy>(song); }

} // namespace vantor
