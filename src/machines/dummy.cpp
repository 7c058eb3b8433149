/*
 * Sums and meters the inputs; the clock starts after mixing, so only metering counts as CPU time.
 */
#include "machines/dummy.h"

namespace vantor {

void Dummy::Work(int32_t count) {
    mixInputs(count);
    const uint64_t start = cpuClock();
    levelUpdate(count, LevelForm::Effect);
    addCpu(start, count);
}

std::unique_ptr<Machine> buildDummy(Song& song, const char*) { return std::make_unique<Dummy>(song); }

} // namespace vantor
