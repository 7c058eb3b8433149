#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include <lv2/atom/atom.h>

namespace vantor {

struct Lv2Urids;

// The atom sequence of one atom port, in storage of a fixed size allocated once: an input is
// emptied and filled with events in frame order before run; an output is handed over as empty
// space for the plug-in to write its sequence into. Nothing here allocates after construction.
class Lv2EventBuffer {
public:
    explicit Lv2EventBuffer(size_t capacity);

    LV2_Atom_Sequence* sequence() { return reinterpret_cast<LV2_Atom_Sequence*>(storage_.get()); }
    const LV2_Atom_Sequence* sequence() const { return reinterpret_cast<const LV2_Atom_Sequence*>(storage_.get()); }

    // An empty input sequence.
    void resetInput(const Lv2Urids& urids);
    // The whole buffer as space for the plug-in's output.
    void resetOutput(const Lv2Urids& urids);
    // Appends one event of `size` body bytes at `frame`; false when it does not fit (it is dropped).
    bool append(int64_t frame, uint32_t type, const void* body, uint32_t size);
    // Events in the sequence.
    int32_t eventCount() const;

private:
    size_t capacity_;
    std::unique_ptr<uint64_t[]> storage_;  // 64-bit words: atoms are 8-byte aligned
};

} // namespace vantor
