#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/song/limits.h"
#include "engine/song/machine_type.h"
#include "engine/song/pattern_entry.h"
#include "engine/system/relaxed.h"

namespace vantor {

class Song;
class FileStream;

// The common machine record after its 16-byte name, as every machine stores it.
constexpr size_t MACHINE_COMMON_FIELDS_SIZE = 385;

// The reserved fields of the common machine record, which machine types use for their own data.
struct MachineReserved {
    uint8_t block[32] = {};
    int32_t pair[2] = {};
    int32_t quad[4] = {};
    uint8_t bytes[5] = {};
    int32_t ten[10] = {};
};

// Every unit of the signal graph. Buffers hold one chunk (at most 256 frames) in the machine's
// sample scale (`wireScale`: 32768 for native machines, 1.0 for VST machines).
//
// Threads: `Tick`, `LineTick`, `PreWork` and `Work` run on the audio thread with the song lock held;
// `Init`, `LoadData` and `SaveData` on the user-interface thread; `SetPan` on either, without the lock.
class Machine {
public:
    Machine(Song& song, int32_t type, int32_t mode, const char* instanceName);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The twelve operations in slot order.
    virtual ~Machine();
    virtual void Init();
    virtual void SetPan(int32_t pan) final;
    virtual void SetWireVolume(int32_t sourceIndex, int32_t outputSlot, int32_t value) final;
    virtual void Tick(int32_t track, PatternEntry& entry);
    virtual void LineTick();
    virtual void PreWork(int32_t count) final;
    virtual void Work(int32_t count);
    virtual void Stop();
    virtual const char* GetName() const = 0;
    // Reads the common machine record that follows the header (x, y, type) the loader has read.
    virtual bool LoadData(FileStream& file);
    // Writes the common record after the header. `wireVolumes` are the stored volumes before this
    // machine's own scaling: entry k carries the volume of the wire leaving through output slot k.
    virtual bool SaveData(FileStream& file, std::array<float, MAX_CONNECTIONS> wireVolumes);
    // The type code the song file stores in the machine's header: its own type, except for a
    // placeholder that writes back the block of a missing plug-in.
    virtual int32_t fileType() const { return type; }
    // The output now runs at `rate` (user-interface thread, song lock held, before the driver's first
    // callback). Machines that read the rate when they need it do nothing.
    virtual void outputRateChanged(int32_t rate) { (void)rate; }

    Song& song() const { return *song_; }
    float* leftBuffer() const { return left.get(); }
    float* rightBuffer() const { return right.get(); }
    bool isVst() const { return isVstType(type); }
    // Samples at full scale 1.0 (VST and LV2 machines, and the Dummy keeping an LV2 block), so that
    // wire volumes to and from 16-bit-scale machines carry the factor 32768.
    bool isFloatScale() const { return isFloatScaleType(type) || standsInForFloatScale; }
    bool isGenerator() const { return mode == MODE_GENERATOR; }
    bool isEffectKind() const { return mode == MODE_EFFECT || mode == MODE_PLUGIN_EFFECT; }

    // The common record without its leading name, for blocks that store the name elsewhere (the
    // plug-in machines' blocks).
    bool loadCommonFields(FileStream& file, MachineReserved& reserved);
    bool saveCommonFields(FileStream& file, const std::array<float, MAX_CONNECTIONS>& wireVolumes,
                          const MachineReserved& reserved) const;
    // A length-prefixed record (engine/song/machine_type.h): its 32-bit length, the common record, then
    // `tail`. Loading reads what the length covers and no more; false when the length is shorter
    // than the common record or longer than the file.
    bool loadLengthPrefixedRecord(FileStream& file, MachineReserved& reserved, std::vector<uint8_t>& tail);
    bool saveLengthPrefixedRecord(FileStream& file, const std::array<float, MAX_CONNECTIONS>& wireVolumes,
                                  const MachineReserved& reserved, const std::vector<uint8_t>& tail) const;

    // Takes over everything the placeholder of a machine that could not be restored keeps:
    // flags, levels, scale, name, wires, buffers and pan (the `type` stays this machine's own).
    void takeOverFrom(Machine& failed);

    Relaxed<bool> bypass{false};
    Relaxed<bool> standby{false};
    int32_t type;
    int32_t mode;
    Relaxed<int32_t> vu{0};
    bool worked = false;  // audio thread only
    Relaxed<bool> mute{false};
    Relaxed<int32_t> dryLevel{256};
    Relaxed<int32_t> wetLevel{64};
    float wireScale = 32768.0f;
    bool standsInForFloatScale = false;  // a Dummy keeping the block of an LV2 machine
    Relaxed<int32_t> cpu{0};
    int32_t x = 0;
    int32_t y = 0;
    char name[16] = {};
    int32_t inputs[MAX_CONNECTIONS] = {};
    int32_t outputs[MAX_CONNECTIONS] = {};
    Relaxed<float> inputVolume[MAX_CONNECTIONS];
    Relaxed<bool> outputConnected[MAX_CONNECTIONS];
    Relaxed<bool> inputConnected[MAX_CONNECTIONS];
    struct Point {
        int32_t x = 0;
        int32_t y = 0;
    } wirePoints[MAX_CONNECTIONS];
    int32_t inputCount = 0;
    int32_t outputCount = 0;
    std::unique_ptr<float[]> left;
    std::unique_ptr<float[]> right;
    Relaxed<float> panLeft{1.0f};
    Relaxed<float> panRight{1.0f};
    Relaxed<int32_t> pan{64};

protected:
    // The base Work: pulls and mixes the inputs (depth first, slot order, once per chunk).
    void mixInputs(int32_t count);

    enum class LevelForm { Generator, Effect };
    // The end-of-Work level meter and auto-stop step; the generator form also leaves standby when loud.
    // `peakScale` brings the buffers' peak to full 16-bit scale (32768 for VST machines).
    void levelUpdate(int32_t count, LevelForm form, float peakScale = 1.0f);
    // CPU accounting: `cpuClock` reads the clock while the Song's `cpuMetering` is raised and gives 0
    // otherwise; `addCpu` adds the cost of work that started at `startTicks` to `cpu` (nothing for 0).
    uint64_t cpuClock() const;
    void addCpu(uint64_t startTicks, int32_t count);

    // The common record with the type's reserved fields, for LoadData/SaveData overrides.
    bool loadCommonRecord(FileStream& file, MachineReserved& reserved);
    bool saveCommonRecord(FileStream& file, const std::array<float, MAX_CONNECTIONS>& wireVolumes,
                          const MachineReserved& reserved) const;
    // Native machines store the volumes of connected input slots divided by 32768.
    void scaleStoredVolumes(std::array<float, MAX_CONNECTIONS>& wireVolumes) const;
    // Machines at full scale 1.0 store the volumes of wires from 16-bit-scale sources multiplied by 32768.
    void scaleFloatStoredVolumes(std::array<float, MAX_CONNECTIONS>& wireVolumes) const;
    // Either rule, as this machine's scale asks.
    void scaleStoredVolumesForScale(std::array<float, MAX_CONNECTIONS>& wireVolumes) const;

private:
    Song* song_;
    bool pulling_ = false;  // inside mixInputs: guards the pull against cycles
};

} // namespace vantor
