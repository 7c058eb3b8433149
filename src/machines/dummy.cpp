#include "machines/dummy.h"

namespace vantor {

void Dummy::Work(int32_t count) {
    mixInputs(count);
    const uint64_t start = cpuClock();
    levelUpdate(count, LevelForm::Effect);
    addCpu(start, count);
}

bool Dummy::SaveData(FileStream& file, std::array<float, MAX_CONNECTIONS> wireVolumes) {
    if (!kept) return Machine::SaveData(file, wireVolumes);
    scaleStoredVolumesForScale(wireVolumes);
    return saveLengthPrefixedRecord(file, wireVolumes, kept->reserved, kept->tail);
}

bool Dummy::loadKeptBlock(FileStream& file, int32_t storedType) {
    KeptBlock block;
    block.type = storedType;
    if (!loadLengthPrefixedRecord(file, block.reserved, block.tail)) return false;
    kept = std::move(block);
    return true;
}

std::unique_ptr<Machine> buildDummy(Song& song, const char*) { return std::make_unique<Dummy>(song); }

} // namespace vantor
