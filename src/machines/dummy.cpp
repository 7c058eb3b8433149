#include "machines/dummy.h"

#include "engine/clock.h"

namespace vantor {

void Dummy::Work(int32_t count) {
    mixInputs(count);
    const uint64_t start = clockNow();
    levelUpdate(count, LevelForm::Effect);
    addCpu(start, count);
}

std::unique_ptr<Machine> buildDummy(Song& song, const char*) { return std::make_unique<Dummy>(song); }

} // namespace vantor
