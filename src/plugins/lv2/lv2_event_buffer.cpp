/*
 * Lays out an LV2 atom sequence in a fixed block of memory. An input is reset, then grows by
 * append; an output is reset to offer its full space. The sequence's own atom.size is the only
 * record of how much is used.
 */
#include "plugins/lv2/lv2_event_buffer.h"

#include <cstring>

#include <lv2/atom/util.h>

#include "plugins/lv2/lv2_urid_map.h"

namespace vantor {

// Rounds up to whole 64-bit words: 100 bytes become 13 words, so capacity_ is 104.
Lv2EventBuffer::Lv2EventBuffer(size_t capacity)
    : capacity_((capacity + 7) / 8 * 8), storage_(new uint64_t[(capacity + 7) / 8]()) {}

void Lv2EventBuffer::resetInput(const Lv2Urids& urids) {
    LV2_Atom_Sequence* s = sequence();
    s->atom.size = sizeof(LV2_Atom_Sequence_Body);
    s->atom.type = urids.atomSequence;
    s->body.unit = 0;
    s->body.pad = 0;
}

void Lv2EventBuffer::resetOutput(const Lv2Urids& urids) {
    LV2_Atom_Sequence* s = sequence();
    s->atom.size = static_cast<uint32_t>(capacity_ - sizeof(LV2_Atom));
    s->atom.type = urids.atomChunk;
}

bool Lv2EventBuffer::append(int64_t frame, uint32_t type, const void* body, uint32_t size) {
    LV2_Atom_Sequence* s = sequence();
    // atom.size leaves out the atom header, so it is added back. A 3-byte MIDI event needs 16 + 8
    // = 24 bytes and takes an empty sequence from 16 to 40.
    const size_t used = sizeof(LV2_Atom) + s->atom.size;
    const size_t needed = sizeof(LV2_Atom_Event) + lv2_atom_pad_size(size);
    if (used + needed > capacity_) return false;
    auto* event = reinterpret_cast<LV2_Atom_Event*>(reinterpret_cast<uint8_t*>(storage_.get()) + used);
    event->time.frames = frame;
    // The body size stays unpadded; only the sequence grows by the padded size.
    event->body.size = size;
    event->body.type = type;
    std::memcpy(event + 1, body, size);
    s->atom.size += static_cast<uint32_t>(needed);
    return true;
}

int32_t Lv2EventBuffer::eventCount() const {
    int32_t n = 0;
    const LV2_Atom_Sequence* s = sequence();
    LV2_ATOM_SEQUENCE_FOREACH(s, event) {
        (void)event;
        ++n;
    }
    return n;
}

} // namespace vantor
