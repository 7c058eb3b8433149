// One run cycle of an LV2 instance (audio thread, song's lock held): nothing here allocates.
#include <algorithm>
#include <cstring>

#include <lv2/atom/atom.h>

#include "plugins/lv2/lv2_plugin.h"
#include "plugins/lv2/lv2_world.h"

namespace vantor {

namespace {

// A time:Position object of six properties, as an atom body laid out by hand.
struct PositionBody {
    LV2_Atom_Object_Body head;
    struct {
        LV2_Atom_Property_Body key;
        float value;
        uint32_t pad;
    } speed, bpm, barBeat;
    struct {
        LV2_Atom_Property_Body key;
        int64_t value;
    } bar, frame;
    struct {
        LV2_Atom_Property_Body key;
        int32_t value;
        uint32_t pad;
    } beatsPerBar;
};

void property(LV2_Atom_Property_Body& key, LV2_URID name, LV2_URID type, uint32_t size) {
    key.key = name;
    key.context = 0;
    key.value.size = size;
    key.value.type = type;
}

// Copies n bytes from `offset` into the queued pieces out to `to`.
void copyQueued(const ByteRing::Pieces& q, size_t offset, void* to, size_t n) {
    auto* out = static_cast<uint8_t*>(to);
    for (size_t i = 0; i < n; ++i, ++offset)
        out[i] = offset < q.firstSize ? q.first[offset] : q.second[offset - q.firstSize];
}

} // namespace

void Lv2Plugin::takeUiEvents() {
    if (uiEvents_.capacity() == 0) return;
    const ByteRing::Pieces q = uiEvents_.queued();
    size_t done = 0;
    UiEventHeader h{};
    while (q.total() - done >= sizeof h) {
        copyQueued(q, done, &h, sizeof h);
        if (q.total() - done - sizeof h < h.size) break;  // not all there (cannot happen: pushed whole)
        copyQueued(q, done + sizeof h, uiEventBody_.data(), std::min<size_t>(h.size, uiEventBody_.size()));
        bool taken = true;
        for (AtomPort& port : atomPorts_)
            if (port.input && port.index == h.port) taken = port.buffer->append(0, h.type, uiEventBody_.data(), h.size);
        if (!taken) break;  // the sequence is full: the rest waits for the next run
        done += sizeof h + h.size;
    }
    uiEvents_.release(done);
}

bool Lv2Plugin::queueUiEvent(uint32_t port, uint32_t type, const void* body, uint32_t size) {
    if (uiEvents_.capacity() == 0 || size > UI_EVENT_MAX || (size > 0 && !body)) return false;
    bool atomInput = false;
    for (const AtomPort& p : atomPorts_) atomInput = atomInput || (p.input && p.index == port);
    if (!atomInput) return false;
    std::array<uint8_t, sizeof(UiEventHeader) + UI_EVENT_MAX> bytes;
    const UiEventHeader h{port, type, size};
    std::memcpy(bytes.data(), &h, sizeof h);
    if (size > 0) std::memcpy(bytes.data() + sizeof h, body, size);
    return uiEvents_.push(bytes.data(), sizeof h + size);
}

void Lv2Plugin::fillInputEvents() {
    const Lv2Urids& u = world_->urids();
    for (AtomPort& port : atomPorts_) {
        if (port.input) port.buffer->resetInput(u);
        else port.buffer->resetOutput(u);
    }
    takeUiEvents();
    if (eventInput_ < 0) {
        eventCount_ = 0;
        return;
    }
    Lv2EventBuffer& in = *atomPorts_[eventInput_].buffer;
    if (followsTime_ && !transportSent_) {
        PositionBody p{};
        p.head.id = 0;
        p.head.otype = u.timePosition;
        property(p.speed.key, u.timeSpeed, u.atomFloat, sizeof(float));
        p.speed.value = transport_.rolling ? 1.0f : 0.0f;
        property(p.bpm.key, u.timeBeatsPerMinute, u.atomFloat, sizeof(float));
        p.bpm.value = transport_.beatsPerMinute;
        property(p.barBeat.key, u.timeBarBeat, u.atomFloat, sizeof(float));
        p.barBeat.value = transport_.barBeat;
        property(p.bar.key, u.timeBar, u.atomLong, sizeof(int64_t));
        p.bar.value = transport_.bar;
        property(p.frame.key, u.timeFrame, u.atomLong, sizeof(int64_t));
        p.frame.value = transport_.frame;
        property(p.beatsPerBar.key, u.timeBeatsPerBar, u.atomInt, sizeof(int32_t));
        p.beatsPerBar.value = transport_.beatsPerBar;
        transportSent_ = in.append(0, u.atomObject, &p, sizeof p);
    }
    for (int32_t i = 0; i < eventCount_; ++i) in.append(0, u.midiEvent, events_[i].data(), 3);
    eventCount_ = 0;
}

void Lv2Plugin::connectAudio(const float* inLeft, const float* inRight, float* outLeft, float* outRight) {
    // Inputs past the first two hear silence; outputs past them write into scratch that nobody reads.
    const auto input = [&](size_t i) -> float* {
        const float* feed = i == 0 ? inLeft : i == 1 ? inRight : nullptr;
        return const_cast<float*>(feed ? feed : silence_.data());
    };
    for (size_t i = 0; i < audioIn_.size(); ++i) lilv_instance_connect_port(instance_, audioIn_[i], input(i));
    for (size_t i = 0; i < audioOut_.size(); ++i)
        lilv_instance_connect_port(instance_, audioOut_[i],
                                   i == 0 ? outLeft : i == 1 ? outRight : scratch_.data());
}

void Lv2Plugin::connectFixedPorts() {
    for (uint32_t p : cvIn_) lilv_instance_connect_port(instance_, p, silence_.data());
    for (uint32_t p : cvOut_) lilv_instance_connect_port(instance_, p, scratch_.data());
    for (AtomPort& port : atomPorts_) lilv_instance_connect_port(instance_, port.index, port.buffer->sequence());
    for (uint32_t p : controlOut_) lilv_instance_connect_port(instance_, p, &portValues_[p]);
    for (const Lv2ControlPort& c : controls_) lilv_instance_connect_port(instance_, c.index, &portValues_[c.index]);
}

void Lv2Plugin::run(int32_t count, const float* inLeft, const float* inRight, float* outLeft, float* outRight) {
    if (!instance_ || count <= 0 || count > BLOCK_FRAMES) return;
    worker_.deliverResponses();
    fillInputEvents();
    connectAudio(inLeft, inRight, outLeft, outRight);
    lilv_instance_run(instance_, static_cast<uint32_t>(count));
    worker_.endRun();
    // Silence written to the extra inputs stays silence; a plug-in that writes into its input
    // buffers (it may not, but some do) is given fresh silence next time.
    std::memset(silence_.data(), 0, sizeof silence_);
}

} // namespace vantor
