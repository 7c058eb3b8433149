/*
 * Turns parts of the machine graph into bytes and back, as the before and after states of undo
 * steps. The record functions hand a reader and a writer to BytesChange, and both look the machine
 * up by slot each time they run. A whole machine goes through slotSnapshot and parseSnapshot,
 * which must agree on one layout: type, x, y, wiring size, wiring, record. MachineSlotChange
 * builds a machine again from such a snapshot, while recordSlot chooses HeldMachineChange for
 * types that cannot be rebuilt. Plug-in parameters have a change of their own that merges
 * successive moves.
 */
#include "editor/machines/machine_changes.h"

#include <array>
#include <cstring>
#include <mutex>
#include <type_traits>

#include "editor/machines/held_machine_change.h"
#include "editor/undo/undo_step.h"
#include "engine/disk/file_stream.h"
#include "engine/song/machine_factory.h"
#include "engine/system/messages.h"
#include "engine/song/song.h"
#include "machines/dummy.h"
#include "plugins/native/plugin_machine.h"
#include "machines/dummy.h"
#include "plugins/lv2/lv2_machine.h"
#include "plugins/vst/vst_machine.h"

namespace vantor {

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the value's memory as it stands, so T must be trivially copyable. Byte order and padding
// are the running program's own, which suits states kept in memory.
template <typename T>
void append(Bytes& out, T value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

// Cuts one value off the front of `in`. When too few bytes are left it returns false and changes
// neither argument, so a chain of calls stops at the first missing field.
template <typename T>
bool take(std::span<const uint8_t>& in, T& value) {
    if (in.size() < sizeof value) return false;
    std::memcpy(&value, in.data(), sizeof value);
    in = in.subspan(sizeof value);
    return true;
}

// One value of the machine in a slot, read and written through the given functions.
template <typename T, typename Get, typename Set>
void recordSlotValue(UndoStep& step, Song& song, int32_t slot, Get get, Set set, SongMutex* lock = nullptr) {
    step.record<BytesChange>(
        [&song, slot, get] {
            Bytes out;
            if (const Machine* m = song.machine(slot)) append<T>(out, get(*m));
            return out;
        },
        [&song, slot, set](std::span<const uint8_t> state) {
            T value;
            // A state read from an empty slot has no bytes, so take fails and `set` is not called
            // with an unset value.
            if (Machine* m = song.machine(slot); m && take(state, value)) set(*m, value);
        },
        UNDO_REFRESH_MACHINES, lock);
}

// Each connection takes 14 bytes (two int32 slots, a float volume, two flag bytes), and the two
// counts follow after the last one. writeWiring reads the same order, so change both together.
Bytes readWiring(const Machine& m) {
    Bytes out;
    for (int32_t k = 0; k < MAX_CONNECTIONS; ++k) {
        append<int32_t>(out, m.inputs[k]);
        append<int32_t>(out, m.outputs[k]);
        append<float>(out, m.inputVolume[k]);
        append<uint8_t>(out, m.inputConnected[k] ? 1 : 0);
        append<uint8_t>(out, m.outputConnected[k] ? 1 : 0);
    }
    append<int32_t>(out, m.inputCount);
    append<int32_t>(out, m.outputCount);
    return out;
}

// The caller must hold the song lock or pass a machine that is not in the song yet, since the
// fields are written one after another. An empty state changes nothing.
void writeWiring(Machine& m, std::span<const uint8_t> state) {
    for (int32_t k = 0; k < MAX_CONNECTIONS; ++k) {
        float volume = 0;
        uint8_t in = 0, out = 0;
        // take gets its size from the member's type while readWiring writes a fixed int32_t, so
        // `inputs` and `outputs` must stay four bytes wide or every later field shifts.
        if (!take(state, m.inputs[k]) || !take(state, m.outputs[k]) || !take(state, volume) || !take(state, in) ||
            !take(state, out))
            return;
        m.inputVolume[k] = volume;
        m.inputConnected[k] = in != 0;
        m.outputConnected[k] = out != 0;
    }
    take(state, m.inputCount);
    take(state, m.outputCount);
}

// A machine's record as the song file stores it after the type and position.
Bytes machineRecord(Machine& m) {
    // SaveData wants the volumes as a separate array of plain floats, so they are copied out of
    // the machine first.
    std::array<float, MAX_CONNECTIONS> volumes{};
    for (int32_t k = 0; k < MAX_CONNECTIONS; ++k) volumes[k] = m.inputVolume[k];
    FileStream file;
    file.createMemory();
    if (!m.SaveData(file, volumes)) return {};
    return file.written();
}

// Returns null when any stage fails; the half-built machine is then destroyed with its pointer and
// never reaches the song.
std::unique_ptr<Machine> buildFromRecord(Song& song, int32_t type, const Bytes& record) {
    std::unique_ptr<Machine> m = song.factory().build(type, song, nullptr);
    if (!m) return nullptr;
    FileStream file;
    file.openMemory(record);
    if (type == MACHINE_PLUGIN) {
        // A native plug-in's block is read by length, which the snapshot does not store, so it is
        // measured from the record itself before loadBlock runs.
        auto* plugin = dynamic_cast<PluginMachine*>(m.get());
        size_t length = 0;
        if (!plugin || !plugin->measurePluginData(ByteReader(record.data(), record.size()), length) ||
            !plugin->loadBlock(file, length))
            return nullptr;
        return m;
    }
    // Init comes before LoadData, so that nothing it sets can overwrite the values from the
    // record.
    m->Init();
    if (!m->LoadData(file)) return nullptr;
    return m;
}

// The machine in a slot: its type, position, wiring and record; empty for a free slot.
Bytes slotSnapshot(const Song& song, int32_t slot) {
    // The empty result for a free slot is a state of its own: parseSnapshot rejects it, and
    // MachineSlotChange::put then leaves the slot empty.
    Machine* m = song.machine(slot);
    if (!m) return {};
    Bytes out;
    append<int32_t>(out, m->type);
    append<int32_t>(out, m->x);
    append<int32_t>(out, m->y);
    const Bytes wiring = readWiring(*m);
    // The size marks where the wiring ends and the record begins. The record needs none, as it
    // runs to the end of the snapshot.
    append<uint32_t>(out, static_cast<uint32_t>(wiring.size()));
    out.insert(out.end(), wiring.begin(), wiring.end());
    const Bytes record = machineRecord(*m);
    out.insert(out.end(), record.begin(), record.end());
    return out;
}

// `wiring` points into the bytes that were parsed and is valid only while they live; `record` is a
// copy of its own.
struct SlotSnapshot {
    int32_t type = 0, x = 0, y = 0;
    std::span<const uint8_t> wiring;
    Bytes record;
};

bool parseSnapshot(std::span<const uint8_t> in, SlotSnapshot& out) {
    uint32_t wiringSize = 0;
    // The stored size is compared with the bytes left before first() is called, because asking a
    // span for more than it holds is undefined.
    if (!take(in, out.type) || !take(in, out.x) || !take(in, out.y) || !take(in, wiringSize) || wiringSize > in.size())
        return false;
    out.wiring = in.first(wiringSize);
    out.record.assign(in.begin() + wiringSize, in.end());
    return true;
}

} // namespace

void recordPosition(UndoStep& step, Song& song, int32_t slot) {
    using Point = std::array<int32_t, 2>;
    recordSlotValue<Point>(
        step, song, slot, [](const Machine& m) { return Point{m.x, m.y}; },
        [](Machine& m, Point p) {
            m.x = p[0];
            m.y = p[1];
        });
}

void recordPan(UndoStep& step, Song& song, int32_t slot) {
    recordSlotValue<int32_t>(
        step, song, slot, [](const Machine& m) { return m.pan.load(); }, [](Machine& m, int32_t pan) { m.SetPan(pan); });
}

void recordName(UndoStep& step, Song& song, int32_t slot) {
    using Name = std::array<char, sizeof Machine::name>;
    // The whole fixed-size array is copied, including whatever follows the terminator, so no
    // length has to be stored.
    recordSlotValue<Name>(
        step, song, slot,
        [](const Machine& m) {
            Name name;
            std::memcpy(name.data(), m.name, name.size());
            return name;
        },
        [](Machine& m, const Name& name) { std::memcpy(m.name, name.data(), name.size()); });
}

// The flags of all slots are one state, because soloing one machine rewrites the mute flag of the
// other generators too. The layout is two bytes for each slot, 255 where it is empty, then the
// soloed slot.
void recordFlags(UndoStep& step, Song& song) {
    step.record<BytesChange>(
        [&song] {
            Bytes out;
            for (int32_t slot = 0; slot < MAX_MACHINES; ++slot) {
                const Machine* m = song.machine(slot);
                append<uint8_t>(out, m ? uint8_t(m->mute ? 1 : 0) : uint8_t(255));
                append<uint8_t>(out, m ? uint8_t(m->bypass ? 1 : 0) : uint8_t(255));
            }
            append<int32_t>(out, song.soloMachine);
            return out;
        },
        [&song](std::span<const uint8_t> state) {
            for (int32_t slot = 0; slot < MAX_MACHINES; ++slot) {
                uint8_t mute = 255, bypass = 255;
                if (!take(state, mute) || !take(state, bypass)) return;
                Machine* m = song.machine(slot);
                // A slot that was empty when recorded, or is empty now, is skipped only after its
                // two bytes were taken. Later slots therefore stay aligned: slot 5 reads bytes 10
                // and 11 whatever came before it.
                if (!m || mute == 255) continue;
                m->mute = mute != 0;
                m->bypass = bypass != 0;
                m->vu = 0;
            }
            int32_t solo = 0;
            if (take(state, solo)) song.soloMachine = solo;
        },
        UNDO_REFRESH_MACHINES);
}

void recordWiring(UndoStep& step, Song& song, int32_t slot) {
    step.record<BytesChange>(
        [&song, slot] {
            const Machine* m = song.machine(slot);
            return m ? readWiring(*m) : Bytes{};
        },
        [&song, slot](std::span<const uint8_t> state) {
            if (Machine* m = song.machine(slot)) writeWiring(*m, state);
        },
        UNDO_REFRESH_MACHINES, &song.songLock);
}

void recordWiringAround(UndoStep& step, Song& song, int32_t slot) {
    const Machine* m = song.machine(slot);
    if (!m) return;
    // One mark for each slot, so a neighbour joined by several wires, or in both directions, is
    // recorded once.
    bool wired[MAX_MACHINES] = {};
    for (int32_t k = 0; k < MAX_CONNECTIONS; ++k) {
        if (m->inputConnected[k] && song.isActive(m->inputs[k])) wired[m->inputs[k]] = true;
        if (m->outputConnected[k] && song.isActive(m->outputs[k])) wired[m->outputs[k]] = true;
    }
    recordWiring(step, song, slot);
    for (int32_t other = 0; other < MAX_MACHINES; ++other)
        if (wired[other] && other != slot) recordWiring(step, song, other);
}

void recordMachineState(UndoStep& step, Song& song, int32_t slot, uint32_t refresh) {
    step.record<BytesChange>(
        [&song, slot] { return slotSnapshot(song, slot); },
        [&song, slot](std::span<const uint8_t> state) {
            Machine* m = song.machine(slot);
            SlotSnapshot snapshot;
            // A record makes sense only to the type that wrote it, so a machine of another type
            // now in the slot is left alone. The position is parsed as well but not written back
            // here.
            if (!m || !parseSnapshot(state, snapshot) || snapshot.type != m->type) return;
            FileStream file;
            file.openMemory(snapshot.record);
            m->LoadData(file);
            writeWiring(*m, snapshot.wiring);  // the record stores volumes scaled for the file
        },
        refresh, &song.songLock);
}

// The maps belong to the song and not to a machine, so they can be recorded by address. sizeof
// counts on them being real arrays; for pointers it would cover only the pointer.
void recordBuses(UndoStep& step, Song& song) {
    step.record<BytesChange>(song.generatorBus, sizeof song.generatorBus, UNDO_REFRESH_MACHINES, &song.songLock);
    step.record<BytesChange>(song.effectBus, sizeof song.effectBus, UNDO_REFRESH_MACHINES, &song.songLock);
}

bool rebuildableType(int32_t type) { return !isVstType(type) && !isLv2Type(type); }

bool rebuildableMachine(const Machine& machine) { return rebuildableType(machine.type) && !keptBlockOf(&machine); }


int32_t nextMachineSlot(const Song& song) {
    for (int32_t slot = 1; slot < MAX_MACHINES; ++slot)
        if (!song.isActive(slot)) return slot;
    return -1;
}

// Call it while the slot is still empty. The held change owns no machine at first; it gets one
// when undo detaches the created machine.
void recordSlot(UndoStep& step, Song& song, int32_t slot, int32_t type) {
    if (rebuildableType(type))
        step.record<MachineSlotChange>(song, slot);
    else
        step.record<HeldMachineChange>(song, slot);
}

// The state before the edit is taken right here, so the object must be constructed before the slot
// changes. snapshot() reads song_ and slot_, which therefore have to be declared ahead of before_.
MachineSlotChange::MachineSlotChange(Song& song, int32_t slot)
    : Change(nullptr, UNDO_REFRESH_MACHINES), song_(song), slot_(slot), before_(snapshot()) {}

bool MachineSlotChange::capture() {
    after_ = snapshot();
    return after_ != before_;
}

std::vector<uint8_t> MachineSlotChange::snapshot() const { return slotSnapshot(song_, slot_); }

// Replaces whatever the slot holds with the recorded state. The old machine goes first, so the
// slot is free for the new one.
void MachineSlotChange::put(const std::vector<uint8_t>& state) {
    if (song_.isActive(slot_)) song_.deleteMachine(slot_);  // takes the lock, as a deletion does
    SlotSnapshot snapshot;
    // An empty state ends here with the slot left free, which is how a creation is undone or a
    // deletion redone.
    if (!parseSnapshot(state, snapshot)) return;
    std::unique_ptr<Machine> m = buildFromRecord(song_, snapshot.type, snapshot.record);
    // The previous machine is already gone at this point, so after a failed build the slot stays
    // empty and the user is told.
    if (!m) {
        song_.messages().show("Machine Creation Failed", "Error!", MessageStyle::Ok, MessageIcon::Error);
        return;
    }
    m->x = snapshot.x;
    m->y = snapshot.y;
    writeWiring(*m, snapshot.wiring);  // before the machine is published
    song_.installMachine(slot_, std::move(m));
}

namespace {

// One parameter of the plug-in machine in a slot, from `before` to `after`: native values on their
// own range, VST values as the plug-in's floats.
template <typename T>
class PluginParameterChange final : public Change {
public:
    PluginParameterChange(Song& song, int32_t slot, int32_t index, T before, T after)
        : Change(nullptr, UNDO_REFRESH_MACHINES), song_(song), slot_(slot), index_(index), before_(before),
          after_(after) {}
    // Compares the bits and not the numbers: 0.0f and -0.0f count as a change, while two identical
    // NaNs do not.
    bool capture() override { return std::memcmp(&before_, &after_, sizeof before_) != 0; }
    void revert() override { write(before_); }
    void apply() override { write(after_); }
    size_t bytes() const override { return sizeof(*this); }
    // Keeps its own before_ and takes over the later after_, so 10 to 20 followed by 20 to 35
    // becomes 10 to 35. The cast also fails between the float and int32_t versions, which are
    // different types and never merge.
    bool absorb(Change& later) override {
        auto* same = dynamic_cast<PluginParameterChange*>(&later);
        if (!same || same->slot_ != slot_ || same->index_ != index_) return false;
        after_ = same->after_;
        return true;
    }

private:
    // The slot may hold another machine, or none, by the time of an undo, so the kind is checked
    // before each static_cast.
    void write(T value) {
        Machine* m = song_.machine(slot_);
        if constexpr (std::is_same_v<T, float>) {
            if (m && m->isVst()) static_cast<VstMachine*>(m)->plugin().setParameter(index_, value);
            if (m && isLv2Type(m->type)) static_cast<Lv2Machine*>(m)->plugin().setControl(index_, value);
        } else {
            if (m && m->type == MACHINE_PLUGIN) static_cast<PluginMachine*>(m)->setParameter(index_, value);
        }
    }

    Song& song_;
    int32_t slot_, index_;
    T before_, after_;
};

} // namespace

void recordPluginParameter(UndoHistory* history, Song& song, const ParameterChange& change) {
    const Machine* m = song.machine(change.slot);
    if (!history || !m || (m->type != MACHINE_PLUGIN && !m->isVst() && !isLv2Type(m->type))) return;
    // Slot and index share one merge key, with the index in the low 16 bits: slot 2, index 5 gives
    // 2 * 65536 + 5 = 131077. Keys stay distinct while the index is within 0..65535.
    const uint64_t target = static_cast<uint64_t>(change.slot) << 16 | static_cast<uint64_t>(change.index);
    UndoStep step(history, "Plug-in Parameter", undoMergeKey(UNDO_RUN_SLIDER, target));
    // VST and LV2 values as the plug-in holds them.
    if (m->isFloatScale())
        step.record<PluginParameterChange<float>>(song, change.slot, change.index, change.exactBefore, change.exactAfter);
    else
        step.record<PluginParameterChange<int32_t>>(song, change.slot, change.index, change.before, change.after);
}

} // namespace vantor
