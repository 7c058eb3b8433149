/*
 * Implements what the machines of the signal graph share: wiring, pulling audio through the graph,
 * metering, and the common record in the song file. For each chunk, PreWork clears a machine's
 * buffers and its worked flag; Work then pulls the connected sources recursively and adds their
 * output, scaled by wire volume and pan, into those buffers. Machines refer to each other by index
 * and look each other up through the Song. Loading and saving walk the same fields in the same
 * order, so the two must change together.
 */
#include "engine/song/machine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/system/clock.h"
#include "engine/dsp/fast_floor.h"
#include "engine/dsp/peaks.h"
#include "engine/disk/file_stream.h"
#include "engine/dsp/mixing.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"

namespace vantor {

Machine::Machine(Song& song, int32_t type_, int32_t mode_, const char* instanceName)
    : type(type_), mode(mode_), left(new float[MAX_CHUNK_FRAMES]()), right(new float[MAX_CHUNK_FRAMES]()),
      song_(&song) {
    // Buffers are allocated zeroed and at the full chunk limit, so a count above MAX_CHUNK_FRAMES
    // would overrun them.
    wireScale = isFloatScaleType(type_) ? 1.0f : 32768.0f;
    setText(name, instanceName);
    for (auto& v : inputVolume) v = 1.0f;
}

Machine::~Machine() = default;

void Machine::Init() {
    dryLevel = 256;
    wetLevel = 64;
    cpu = 0;
    mute = false;
    standby = false;
    bypass = false;
    SetPan(64);
    for (int i = 0; i < MAX_CONNECTIONS; ++i) {
        inputVolume[i] = 1.0f;
        inputConnected[i] = false;
        outputConnected[i] = false;
    }
    inputCount = 0;
    outputCount = 0;
}

// The gains keep the centre at full level and only lower the opposite side: 64 gives 1.0 on both,
// 32 gives left 1.0 and right 0.5, and 128 gives left 0 and right 1.0.
void Machine::SetPan(int32_t p) {
    p = std::clamp(p, 0, 128);
    const float r = static_cast<float>(p) * 0.015625f;
    const float l = 2.0f - r;
    panRight = std::min(r, 1.0f);
    panLeft = std::min(l, 1.0f);
    pan = p;
}

// The volume of a wire is kept at its receiving end, so this finds the destination through the
// output slot and then the input slot there that names sourceIndex, which must be this machine's
// own index. An unconnected slot or missing destination leaves everything unchanged.
void Machine::SetWireVolume(int32_t sourceIndex, int32_t outputSlot, int32_t value) {
    if (outputSlot < 0 || outputSlot >= MAX_CONNECTIONS || !outputConnected[outputSlot]) return;
    Machine* destination = song_->machine(loadRelaxed(outputs[outputSlot]));
    if (!destination) return;
    for (int i = 0; i < MAX_CONNECTIONS; ++i) {
        if (destination->inputConnected[i] && loadRelaxed(destination->inputs[i]) == sourceIndex) {
            // 256 is unity, and the ratio of scales converts between sample ranges: 256 from a
            // 32768-scale machine into a 1.0-scale one stores 1/32768.
            destination->inputVolume[i] =
                static_cast<float>(value) * 0.00390625f * destination->wireScale / wireScale;
            return;
        }
    }
}

void Machine::Tick(int32_t, PatternEntry&) {}
void Machine::LineTick() {}
void Machine::Stop() {}

// Must run before the chunk's pull: mixInputs adds to the buffers, and a worked flag left set
// would make it skip this machine's Work.
void Machine::PreWork(int32_t count) {
    const uint64_t start = cpuClock();
    worked = false;
    clearBuffers(left.get(), right.get(), count);
    cpu = 0;
    addCpu(start, count);
}

void Machine::Work(int32_t count) { mixInputs(count); }

// Sources are worked even while this machine is muted or in standby; only the adding is skipped.
void Machine::mixInputs(int32_t count) {
    // Stays set during the recursion, so a source that leads back here finds it and does not call
    // Work again.
    pulling_ = true;
    for (int i = 0; i < MAX_CONNECTIONS; ++i) {
        if (!inputConnected[i]) continue;
        Machine* source = song_->machine(loadRelaxed(inputs[i]));
        if (!source || source == this) continue;
        // A machine already on the pull path (a cycle from a damaged file) is mixed as it stands.
        if (!source->worked && !source->pulling_) {
            source->Work(count);
            // Marked here rather than in the base Work, so a source feeding several machines runs
            // once per chunk and its buffers are reused.
            source->worked = true;
        }
        // One awake source is enough to wake this machine, and the test comes before the skip so
        // that this same input is already mixed.
        if (!source->standby) standby = false;
        if (mute || standby) continue;
        const float volume = inputVolume[i];
        const float gainL = source->panLeft * volume;
        const float gainR = source->panRight * volume;
        addScaled(left.get(), right.get(), source->left.get(), source->right.get(), gainL, gainR, count);
    }
    pulling_ = false;
}

// With auto-stop on, the meter follows the chunk's absolute peak, and a level below 8 puts the
// machine in standby. With it off, the meter falls by one per frame unless a higher peak lifts it:
// vu 1000, peak 200 and 256 frames give 744.
void Machine::levelUpdate(int32_t count, LevelForm form, float peakScale) {
    if (song_->settings().autoStop) {
        const int32_t level = fastFloor(absolutePeak(left.get(), right.get(), count) * peakScale);
        if (level < 8) {
            vu = 0;
            standby = true;
        } else {
            vu = level;
            // The effect form leaves standby alone here; an effect is woken by its sources in
            // mixInputs.
            if (form == LevelForm::Generator) standby = false;
        }
    } else {
        const int32_t peak = fastFloor(signedPeak(left.get(), right.get(), count) * peakScale);
        const int64_t level = int64_t(std::max<int32_t>(vu, peak)) - count;
        vu = level < 0 ? 0 : static_cast<int32_t>(level);
    }
}

uint64_t Machine::cpuClock() const { return song_->cpuMetering ? clockNow() : 0; }

void Machine::addCpu(uint64_t startTicks, int32_t count) {
    if (startTicks == 0) return;  // metering was off when the work began
    cpu = cpu + cpuThousandths(clockNow() - startTicks, count, song_->outputRate(), song_->ticksPerSecond);
}

// The buffers are moved, not copied, so the failed machine has none afterwards and must not be
// worked again.
void Machine::takeOverFrom(Machine& failed) {
    bypass = failed.bypass.load();
    standby = failed.standby.load();
    vu = failed.vu.load();
    worked = failed.worked;
    mute = failed.mute.load();
    dryLevel = failed.dryLevel.load();
    wetLevel = failed.wetLevel.load();
    wireScale = failed.wireScale;
    standsInForFloatScale = failed.isFloatScale();
    cpu = failed.cpu.load();
    std::memcpy(name, failed.name, sizeof name);
    for (int i = 0; i < MAX_CONNECTIONS; ++i) {
        inputs[i] = failed.inputs[i];
        outputs[i] = failed.outputs[i];
        inputVolume[i] = failed.inputVolume[i].load();
        inputConnected[i] = failed.inputConnected[i].load();
        outputConnected[i] = failed.outputConnected[i].load();
        wirePoints[i] = failed.wirePoints[i];
    }
    inputCount = failed.inputCount;
    outputCount = failed.outputCount;
    left = std::move(failed.left);
    right = std::move(failed.right);
    panLeft = failed.panLeft.load();
    panRight = failed.panRight.load();
    pan = failed.pan.load();
    mode = failed.mode;
}

// The reserved fields are read to keep the file position right, then dropped; types that use them
// override this.
bool Machine::LoadData(FileStream& file) {
    MachineReserved reserved;
    return loadCommonRecord(file, reserved);
}

bool Machine::SaveData(FileStream& file, std::array<float, MAX_CONNECTIONS> wireVolumes) {
    // The array was passed by value, so scaling changes only this copy and not the caller's
    // volumes.
    scaleStoredVolumes(wireVolumes);
    return saveCommonRecord(file, wireVolumes, MachineReserved{});
}

void Machine::scaleStoredVolumes(std::array<float, MAX_CONNECTIONS>& wireVolumes) const {
    // The factor is exactly 1/32768, so a volume of 16384 is stored as 0.5.
    for (int j = 0; j < MAX_CONNECTIONS; ++j)
        if (inputConnected[j]) wireVolumes[j] *= 3.0517578125e-05f;
}

void Machine::scaleFloatStoredVolumes(std::array<float, MAX_CONNECTIONS>& wireVolumes) const {
    for (int j = 0; j < MAX_CONNECTIONS; ++j) {
        const Machine* source = inputConnected[j] ? song().machine(loadRelaxed(inputs[j])) : nullptr;
        if (source && !source->isFloatScale()) wireVolumes[j] *= 32768.0f;
    }
}

void Machine::scaleStoredVolumesForScale(std::array<float, MAX_CONNECTIONS>& wireVolumes) const {
    if (isFloatScale()) scaleFloatStoredVolumes(wireVolumes);
    else scaleStoredVolumes(wireVolumes);
}

// The length counts the record without its own four bytes. The common part is 16 + 385 = 401
// bytes, so a length of 411 leaves a tail of 10. Checking it against the remaining bytes first
// keeps the tail copy inside the file.
bool Machine::loadLengthPrefixedRecord(FileStream& file, MachineReserved& reserved, std::vector<uint8_t>& tail) {
    constexpr uint32_t COMMON_RECORD = 16 + MACHINE_COMMON_FIELDS_SIZE;
    uint32_t length = 0;
    if (!file.readU32(length) || length < COMMON_RECORD || length > file.remaining()) return false;
    if (!loadCommonRecord(file, reserved)) return false;
    const ByteReader& r = file.reader();
    tail.assign(r.current(), r.current() + (length - COMMON_RECORD));
    return file.reader().skip(length - COMMON_RECORD);
}

bool Machine::saveLengthPrefixedRecord(FileStream& file, const std::array<float, MAX_CONNECTIONS>& wireVolumes,
                                       const MachineReserved& reserved, const std::vector<uint8_t>& tail) const {
    // Summed in 64 bits so that an oversized tail is refused instead of wrapping in the 32-bit
    // field.
    const uint64_t length = 16 + MACHINE_COMMON_FIELDS_SIZE + uint64_t(tail.size());
    if (length > UINT32_MAX) return false;
    return file.writeU32(static_cast<uint32_t>(length)) && saveCommonRecord(file, wireVolumes, reserved) &&
           (tail.empty() || file.write(tail.data(), tail.size()));
}

bool Machine::loadCommonRecord(FileStream& file, MachineReserved& reserved) {
    bool ok = file.read(name, sizeof name);
    // A stored name may fill all 16 bytes, so the terminator is forced.
    name[sizeof name - 1] = '\0';
    return loadCommonFields(file, reserved) && ok;
}

// Each read stands to the left of &&, so a failure is remembered but the later fields are still
// attempted. The order is the file layout and adds up to MACHINE_COMMON_FIELDS_SIZE.
bool Machine::loadCommonFields(FileStream& file, MachineReserved& reserved) {
    bool ok = true;
    for (auto& v : inputs) ok = file.readI32(v) && ok;
    for (auto& v : outputs) ok = file.readI32(v) && ok;
    for (auto& v : inputVolume) {
        float f = 0.0f;
        ok = file.readF32(f) && ok;
        v = f;
    }
    for (auto& v : outputConnected) {
        bool b = false;
        ok = file.readBool(b) && ok;
        v = b;
    }
    for (auto& v : inputConnected) {
        bool b = false;
        ok = file.readBool(b) && ok;
        v = b;
    }
    for (auto& p : wirePoints) {
        ok = file.readI32(p.x) && ok;
        ok = file.readI32(p.y) && ok;
    }
    ok = file.readI32(inputCount) && ok;
    ok = file.readI32(outputCount) && ok;
    int32_t storedPan = 64;
    ok = file.readI32(storedPan) && ok;
    // Going through SetPan clamps the stored value and derives both gains, which are not in the
    // file.
    SetPan(storedPan);
    ok = file.read(reserved.block, sizeof reserved.block) && ok;
    for (auto& v : reserved.pair) ok = file.readI32(v) && ok;
    int32_t level = 256;
    ok = file.readI32(level) && ok;
    dryLevel = level;
    ok = file.readI32(level) && ok;
    wetLevel = level;
    for (auto& v : reserved.quad) ok = file.readI32(v) && ok;
    ok = file.read(reserved.bytes, sizeof reserved.bytes) && ok;
    for (auto& v : reserved.ten) ok = file.readI32(v) && ok;
    return ok;
}

bool Machine::saveCommonRecord(FileStream& file, const std::array<float, MAX_CONNECTIONS>& wireVolumes,
                               const MachineReserved& reserved) const {
    return file.writeText(textOf(name), sizeof name) && saveCommonFields(file, wireVolumes, reserved);
}

// Unlike loading, writing stops at the first failure. The volumes come from the argument, already
// scaled by the caller, not from inputVolume.
bool Machine::saveCommonFields(FileStream& file, const std::array<float, MAX_CONNECTIONS>& wireVolumes,
                               const MachineReserved& reserved) const {
    bool ok = true;
    for (auto v : inputs) ok = ok && file.writeI32(v);
    for (auto v : outputs) ok = ok && file.writeI32(v);
    for (auto v : wireVolumes) ok = ok && file.writeF32(v);
    for (auto& v : outputConnected) ok = ok && file.writeBool(v);
    for (auto& v : inputConnected) ok = ok && file.writeBool(v);
    for (auto& p : wirePoints) ok = ok && file.writeI32(p.x) && file.writeI32(p.y);
    ok = ok && file.writeI32(inputCount) && file.writeI32(outputCount) && file.writeI32(pan);
    ok = ok && file.write(reserved.block, sizeof reserved.block);
    for (auto v : reserved.pair) ok = ok && file.writeI32(v);
    ok = ok && file.writeI32(dryLevel) && file.writeI32(wetLevel);
    for (auto v : reserved.quad) ok = ok && file.writeI32(v);
    ok = ok && file.write(reserved.bytes, sizeof reserved.bytes);
    for (auto v : reserved.ten) ok = ok && file.writeI32(v);
    return ok;
}

} // namespace vantor
