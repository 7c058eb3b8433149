/*
 * Runs the steps common to built-in effects and leaves the specifics to tweak, process,
 * bindParameters and recompute. Loading and saving share bindParameters, with the binding's flag
 * choosing the direction.
 */
#include "machines/builtin_effect.h"

namespace vantor {

BuiltinEffect::BuiltinEffect(Song& song, int32_t type_, const char* instanceName)
    : Machine(song, type_, MODE_EFFECT, instanceName) {}

void BuiltinEffect::Tick(int32_t, PatternEntry& entry) {
    if (entry.note != NOTE_TWEAK_EFFECT) return;
    // Command 1 with parameter 44 gives the word value 300 and the byte value 44.
    tweak(entry.instrument, TweakValue{entry.parameter, entry.command * 256 + entry.parameter});
}

void BuiltinEffect::Work(int32_t count) {
    mixInputs(count);
    const uint64_t start = cpuClock();
    if (!mute && !standby && !bypass) {
        process(left.get(), right.get(), count);
        levelUpdate(count, LevelForm::Effect);
    }
    addCpu(start, count);
}

bool BuiltinEffect::LoadData(FileStream& file) {
    MachineReserved reserved;
    const bool ok = loadCommonRecord(file, reserved);
    ReservedBinding binding(reserved, true);
    bindParameters(binding);
    recompute();
    return ok;
}

bool BuiltinEffect::SaveData(FileStream& file, std::array<float, MAX_CONNECTIONS> wireVolumes) {
    // wireVolumes is a copy, so the scaling leaves the caller's values alone.
    scaleStoredVolumes(wireVolumes);
    MachineReserved reserved;
    ReservedBinding binding(reserved, false);
    bindParameters(binding);
    return saveCommonRecord(file, wireVolumes, reserved);
}

} // namespace vantor
