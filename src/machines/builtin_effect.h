#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/song/machine.h"

namespace vantor {

// The frame every built-in effect shares. Tweak rows (note NOTE_TWEAK_EFFECT, instrument byte = the
// parameter number, command and parameter bytes = the value) reach `tweak`; `Work` mixes the inputs,
// then, unless muted, asleep or bypassed, runs `process` on both buffers in place and meters the result
// (effect form: a quiet block may enter standby, nothing here leaves it); the CPU figure ends every
// Work. The machine's own parameters travel in the reserved fields of the common record, and derived
// values are recomputed after every load.
//
// Threads: as Machine. Parameter fields are written by dialogs on the user-interface thread without the
// lock; `process` reads each one once per block.
class BuiltinEffect : public Machine {
public:
    BuiltinEffect(Song& song, int32_t type, const char* instanceName);

    void Tick(int32_t track, PatternEntry& entry) final;
    void Work(int32_t count) final;
    bool LoadData(FileStream& file) final;
    bool SaveData(FileStream& file, std::array<float, MAX_CONNECTIONS> wireVolumes) final;

    // The value a tweak row carries: the `parameter` byte, or `command` × 256 + `parameter`.
    struct TweakValue {
        int32_t byteValue;
        int32_t wordValue;
    };
    // Sets parameter `number` from a tweak value; unknown numbers change nothing.
    virtual void tweak(int32_t number, TweakValue value) = 0;

protected:
    virtual void process(float* left, float* right, int32_t count) = 0;

    // Pairs each parameter with its reserved field of the record; the same list serves saving
    // (parameter → field) and loading (field → parameter).
    class ReservedBinding {
    public:
        ReservedBinding(MachineReserved& reserved_, bool restoring) : reserved(reserved_), restoring_(restoring) {}
        bool restoring() const { return restoring_; }
        template <typename Field, typename T>
        void bind(Field& field, Relaxed<T>& parameter) {
            if (restoring_)
                parameter = static_cast<T>(field);
            else
                field = static_cast<Field>(parameter.load());
        }
        MachineReserved& reserved;

    private:
        bool restoring_;
    };
    virtual void bindParameters(ReservedBinding&) {}
    virtual void recompute() {}
};

// The factory's builder for a built-in machine type.
template <typename T>
std::unique_ptr<Machine> buildBuiltin(Song& song, const char*) {
    return std::make_unique<T>(song);
}

} // namespace vantor
