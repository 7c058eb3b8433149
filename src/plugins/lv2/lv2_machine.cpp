/*
 * Connects an LV2 plug-in to the song as a machine: creation through the factory, control tweaks
 * from patterns, song position, and saving and loading. A saved machine holds the plug-in's URI,
 * its control values by symbol and its own state. Loading goes in the reverse order: the URI
 * brings back the plug-in, then restore applies controls and state. The effect and instrument
 * classes build on this and supply the audio processing.
 */
#include "plugins/lv2/lv2_machine.h"

#include <algorithm>
#include <cstring>

#include "engine/disk/byte_reader.h"
#include "engine/disk/file_stream.h"
#include "engine/song/machine_factory.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "plugins/lv2/lv2_effect.h"
#include "plugins/lv2/lv2_instrument.h"
#include "plugins/lv2/lv2_world.h"
#include "plugins/lv2/lv2_song_block.h"

namespace vantor {

namespace {
// Two to the power of -15, the reciprocal of the scale meterLevel passes.
constexpr float ONE_IN_32768 = 3.0517578125e-05f;
} // namespace

Lv2Machine::Lv2Machine(Song& song, Lv2World& world, int32_t type, int32_t mode, const char* defaultName)
    : Machine(song, type, mode, defaultName), plugin_(world), defaultName_(defaultName) {
    plugin_.bindSong(&song);
}

int Lv2Machine::load(const std::string& uri) {
    const int result = plugin_.load(uri, song().outputRate());
    if (result == Lv2Plugin::LOADED) setText(name, plugin_.machineName());
    return result;
}

void Lv2Machine::Init() {
    Machine::Init();
    // Set after Machine::Init so that the base's values cannot replace them.
    for (auto& volume : inputVolume) volume = ONE_IN_32768;
    plugin_.reopen();
}

void Lv2Machine::Tick(int32_t, PatternEntry& entry) {
    if (!plugin_.isLoaded()) return;
    if (entry.note == NOTE_TWEAK || entry.note == NOTE_TWEAK_EFFECT) {
        const int32_t control = entry.instrument;
        // Command and parameter form one 16-bit number, high byte first: 0x12 and 0x34 give 4660.
        // tweakValue turns it into the control's value.
        if (plugin_.applyControl(control, plugin_.tweakValue(control, entry.command * 256 + entry.parameter)))
            song().tweakRepaint = true;
    }
}

const char* Lv2Machine::GetName() const {
    return plugin_.name().empty() ? defaultName_ : plugin_.name().c_str();
}

// The position is that of the line's start, so chunks within one line send the same one. With
// transportLine 23 and 4 ticks per beat, line is 22, beat 5, bar 1 and barBeat 1 + 2/4 = 1.5; at
// 5000 samples per tick the frame is 110000.
void Lv2Machine::sendTransport() {
    if (!plugin_.followsTime()) return;
    Lv2Transport t;
    const Song& s = song();
    t.rolling = s.playback.transportRolling;
    t.beatsPerMinute = static_cast<float>(s.playback.playingBpm.load());
    // Falls back to 4, which also keeps the divisions below from dividing by zero.
    const int32_t ticksPerBeat = s.playback.playingTicksPerBeat > 0 ? s.playback.playingTicksPerBeat.load() : 4;
    // The line being played: executed lines less the one that starts this chunk's span.
    const int64_t line = std::max<int64_t>(s.playback.transportLine - 1, 0);
    t.beatsPerBar = 4;
    const int64_t beat = line / ticksPerBeat;
    t.bar = beat / t.beatsPerBar;
    t.barBeat = static_cast<float>(beat % t.beatsPerBar) + static_cast<float>(line % ticksPerBeat) / ticksPerBeat;
    t.frame = line * s.playback.playingSamplesPerTick;
    plugin_.setTransport(t);
}

void Lv2Machine::meterLevel(int32_t count) { levelUpdate(count, LevelForm::Generator, 32768.0f); }

Lv2StatePaths Lv2Machine::statePaths(const std::string& songPath) const {
    // strnlen bounds the read in case the name fills its array without a terminator.
    return Lv2StatePaths(songPath, std::string(name, strnlen(name, sizeof name)), plugin_.world().unsavedFilesFolder);
}

Lv2BlockTail Lv2Machine::blockTail(const std::string& songPath) {
    Lv2BlockTail tail;
    tail.uri = plugin_.uri();
    for (int32_t i = 0; i < plugin_.controlCount(); ++i)
        tail.controls.emplace_back(plugin_.control(i).symbol, plugin_.controlValue(i));
    plugin_.saveState(tail.state, statePaths(songPath));
    return tail;
}

bool Lv2Machine::SaveData(FileStream& file, std::array<float, MAX_CONNECTIONS> wireVolumes) {
    // The array is passed by value, so scaling changes just this copy.
    scaleFloatStoredVolumes(wireVolumes);
    return saveLengthPrefixedRecord(file, wireVolumes, MachineReserved{}, encodeLv2BlockTail(blockTail(file.songPath())));
}

bool Lv2Machine::LoadData(FileStream& file) {
    // Calls the base version alone, since Lv2Machine::Init would also reopen a plug-in that is
    // about to be replaced.
    Machine::Init();
    missingUri_.clear();
    MachineReserved reserved;
    std::vector<uint8_t> bytes;
    if (!loadLengthPrefixedRecord(file, reserved, bytes)) return false;
    Lv2BlockTail tail;
    ByteReader reader(bytes.data(), bytes.size());
    if (!readLv2BlockTail(reader, tail)) return false;
    // A successful load overwrites the name with the plug-in's, so it is kept aside here.
    char stored[sizeof name];
    std::memcpy(stored, name, sizeof name);
    const bool instrument = type == MACHINE_LV2_INSTRUMENT;
    // A plug-in of the wrong kind, such as an effect where an instrument was saved, is treated
    // like one that failed to load: it is unloaded and its URI kept in missingUri_.
    if (load(tail.uri) != Lv2Plugin::LOADED || plugin_.isInstrument() != instrument) {
        plugin_.unload();
        missingUri_ = tail.uri;
        return false;
    }
    // The name the user gave it stays.
    std::memcpy(name, stored, sizeof name);
    restore(tail, file.songPath());
    return true;
}

void Lv2Machine::restore(const Lv2BlockTail& tail, const std::string& songPath) {
    // Controls are found by symbol: a plug-in that moved its ports still gets its values; symbols
    // it no longer has are dropped.
    for (const auto& [symbol, value] : tail.controls) plugin_.setControl(plugin_.controlIndex(symbol), value);
    // Comes after the controls; an empty state leaves just their values in place.
    if (!tail.state.empty()) plugin_.restoreState(tail.state.data(), tail.state.size(), statePaths(songPath));
}

int32_t lv2MachineType(bool instrument) { return instrument ? MACHINE_LV2_INSTRUMENT : MACHINE_LV2_EFFECT; }

void addLv2Machines(MachineFactory& factory, Lv2World& world) {
    // Makes a factory function from a constructor. The world is captured by reference and must
    // outlive every use of the factory's LV2 entries.
    const auto builder = [&world](auto make) {
        return [&world, make](Song& song, const char* uri) -> std::unique_ptr<Machine> {
            std::unique_ptr<Lv2Machine> machine = make(song, world);
            // Without a URI the machine starts empty, and LoadData can give it a plug-in later.
            if (!uri) return machine;
            // A null result covers both a failed load and a URI whose kind does not match the
            // requested machine type.
            if (machine->load(uri) != Lv2Plugin::LOADED ||
                lv2MachineType(machine->plugin().isInstrument()) != machine->type)
                return nullptr;
            return machine;
        };
    };
    factory.add(MACHINE_LV2_INSTRUMENT, builder([](Song& s, Lv2World& w) -> std::unique_ptr<Lv2Machine> {
                    return std::make_unique<Lv2Instrument>(s, w);
                }));
    factory.add(MACHINE_LV2_EFFECT, builder([](Song& s, Lv2World& w) -> std::unique_ptr<Lv2Machine> {
                    return std::make_unique<Lv2Effect>(s, w);
                }));
}

} // namespace vantor
