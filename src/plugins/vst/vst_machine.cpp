/*
 * Holds what the instrument and effect machines have in common and registers both with the machine
 * factory. A machine gets its plug-in either by loading a library path or, for songs, by taking
 * one over from a holder after LoadData has read the table index. Both ways rename the machine
 * after the plug-in. A later Init reopens it, and pattern tweaks reach its parameters through
 * Tick.
 */
#include "plugins/vst/vst_machine.h"

#include "engine/disk/file_stream.h"
#include "engine/song/machine_factory.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "plugins/vst/vst_effect.h"
#include "plugins/vst/vst_instrument.h"
#include "plugins/vst/vst_song_data.h"

namespace vantor {

namespace {

constexpr float ONE_IN_32768 = 3.0517578125e-05f;
constexpr float TWEAK_STEP = 1.5259022e-05f;  // 1 / 65535

} // namespace

VstMachine::VstMachine(Song& song, VstHost& host, int32_t type, int32_t mode, const char* defaultName)
    : Machine(song, type, mode, defaultName), plugin_(host), defaultName_(defaultName) {
    plugin_.bindSong(&song);
}

int VstMachine::load(const std::string& path) {
    const int result = plugin_.load(path);
    if (result == VstPlugin::LOADED) setText(name, plugin_.machineName());
    return result;
}

void VstMachine::attach(VstPlugin& holder) {
    plugin_.attach(holder);
    if (plugin_.isLoaded()) setText(name, plugin_.machineName());
}

void VstMachine::Init() {
    Machine::Init();
    for (auto& volume : inputVolume) volume = ONE_IN_32768;
    plugin_.reopen();
}

void VstMachine::Tick(int32_t, PatternEntry& entry) {
    if (!plugin_.isLoaded()) return;
    if (entry.note == NOTE_TWEAK || entry.note == NOTE_TWEAK_EFFECT) {
        // Command is the high byte and parameter the low one: 0x80 and 0x00 make 32768, about 0.5,
        // and 0xFF with 0xFF makes 65535, about 1.0.
        const float value = static_cast<float>(entry.command * 256 + entry.parameter) * TWEAK_STEP;
        // Open parameter windows show the new value.
        if (plugin_.applyParameter(entry.instrument, value)) song().tweakRepaint = true;
    }
}

const char* VstMachine::GetName() const {
    return plugin_.productName().empty() ? defaultName_ : plugin_.productName().c_str();
}

bool VstMachine::LoadData(FileStream& file) {
    // Only the base Init runs: VstMachine::Init would also reopen the plug-in, which is attached
    // after this returns.
    Machine::Init();
    MachineReserved reserved;
    loadCommonRecord(file, reserved);
    VstMachineTail tail;
    readVstMachineTail(file.reader(), tail);
    tableIndex = tail.tableIndex;
    spareByte = tail.spare;
    return tail.present;
}

bool VstMachine::SaveData(FileStream& file, std::array<float, MAX_CONNECTIONS> wireVolumes) {
    // Wires from machines at 16-bit scale are stored at that scale.
    scaleFloatStoredVolumes(wireVolumes);
    // The tail is written only when the common record succeeded.
    return saveCommonRecord(file, wireVolumes, MachineReserved{}) &&
           writeVstMachineTail(file, VstMachineTail{true, tableIndex, spareByte});
}

void VstMachine::meterLevel(int32_t count) { levelUpdate(count, LevelForm::Generator, 32768.0f); }

void addVstMachines(MachineFactory& factory, VstHost& host) {
    const auto builder = [&host](auto make) {
        // The host is captured by reference, so it must outlive the factory's use of these
        // builders.
        return [&host, make](Song& song, const char* path) -> std::unique_ptr<Machine> {
            std::unique_ptr<VstMachine> machine = make(song, host);
            if (path && machine->load(path) != VstPlugin::LOADED) return nullptr;
            return machine;
        };
    };
    factory.add(MACHINE_VST_INSTRUMENT, builder([](Song& s, VstHost& h) -> std::unique_ptr<VstMachine> {
                    return std::make_unique<VstInstrument>(s, h);
                }));
    factory.add(MACHINE_VST_EFFECT, builder([](Song& s, VstHost& h) -> std::unique_ptr<VstMachine> {
                    return std::make_unique<VstEffect>(s, h);
                }));
}

VstHost* vstHostOf(Song& song) {
    // A throwaway empty machine is built just to read which host it was given; the machine does
    // not own the host, so the pointer outlasts it.
    std::unique_ptr<Machine> empty = song.factory().build(MACHINE_VST_EFFECT, song, nullptr);
    auto* machine = dynamic_cast<VstMachine*>(empty.get());
    return machine ? &machine->plugin().host() : nullptr;
}

} // namespace vantor
