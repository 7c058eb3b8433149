/*
 * Runs one native plug-in as a machine in the song: pattern events, audio, parameter changes and
 * the song-file block all pass through here to the object NativePlugin holds. That object is null
 * while no library is loaded, so the calls test it first. Loading reads the block in the order
 * SaveData writes it: head, values, plug-in data, common fields. Values are held to the described
 * ranges before ParameterTweak receives them.
 */
#include "plugins/native/plugin_machine.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "engine/disk/byte_reader.h"
#include "engine/disk/file_stream.h"
#include "engine/song/machine_factory.h"
#include "engine/system/messages.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "plugins/native/native_song_block.h"
#include "plugins/native/plugin_host.h"
#include "plugins/native/plugin_stream.h"

namespace vantor {

PluginMachine::PluginMachine(Song& song, PluginHost& host)
    : Machine(song, MACHINE_PLUGIN, MODE_PLUGIN_EFFECT, "Plugin"), host_(&host) {}

PluginMachine::~PluginMachine() = default;

bool PluginMachine::loadLibrary(const std::string& path) {
    // A load first drops the plug-in held before, so a failure leaves the machine empty but with
    // its old mode and name.
    if (!plugin_.load(path, *host_->callbacks())) return false;
    mode = description().generator ? MODE_GENERATOR : MODE_PLUGIN_EFFECT;
    setText(name, description().shortName);
    return true;
}

void PluginMachine::Init() {
    Machine::Init();
    sdk::PluginInterface* p = plugin();
    if (!p) return;
    p->Init();
    const auto& parameters = description().parameters;
    // Announces each default, so the plug-in starts from the described values; readPluginPart then
    // lays the stored ones over them.
    for (int32_t i = 0; i < description().parameterCount(); ++i) p->ParameterTweak(i, parameters[i].defaultValue);
}

void PluginMachine::Tick(int32_t track, PatternEntry& entry) {
    sdk::PluginInterface* p = plugin();
    if (!p) return;
    // A generator gets every entry, tweaks included, before the tweak handling below.
    if (description().generator) p->TrackEvent(track, entry.note, entry.instrument, entry.command, entry.parameter);
    if (entry.note != NOTE_TWEAK && entry.note != NOTE_TWEAK_EFFECT) return;
    const int32_t parameter = entry.instrument;
    if (parameter >= description().parameterCount()) return;
    // A tweak entry names the parameter in its instrument field and stores the value as an offset
    // from the minimum. Command 1 and parameter 4 with a minimum of -100 give 256 + 4 - 100 = 160.
    const int64_t value = int64_t(entry.command) * 256 + entry.parameter + description().parameters[parameter].minValue;
    p->ParameterTweak(parameter, description().clampValue(parameter, value));
    song().tweakRepaint = true;
}

void PluginMachine::LineTick() {
    if (sdk::PluginInterface* p = plugin()) p->LineTick();
}

void PluginMachine::Work(int32_t count) {
    const bool generator = description().generator;
    // An effect's inputs are mixed even when the plug-in is not run, so under standby or bypass
    // the buffers stay as mixInputs left them.
    if (!generator) mixInputs(count);
    const uint64_t start = cpuClock();
    sdk::PluginInterface* p = plugin();
    // Standby and bypass stop only effects; mute stops both kinds.
    if (p && !mute && (generator || (!standby && !bypass))) {
        p->Work(left.get(), right.get(), count, song().tracks);
        levelUpdate(count, LevelForm::Generator);
    }
    worked = true;
    addCpu(start, count);
}

void PluginMachine::Stop() {
    if (sdk::PluginInterface* p = plugin()) p->Stop();
}

const char* PluginMachine::GetName() const { return isLoaded() ? description().name.c_str() : "Plugin"; }

bool PluginMachine::LoadData(FileStream& file) { return loadBlock(file, UNKNOWN_DATA_LENGTH); }

bool PluginMachine::loadBlock(FileStream& file, size_t dataLength) {
    size_t consumed = 0;
    const bool loaded = readPluginPart(file.reader(), dataLength, true, consumed);
    MachineReserved reserved;
    // Read even when the library did not load, since these fields belong to the machine and end
    // its block.
    loadCommonFields(file, reserved);
    return loaded;
}

bool PluginMachine::readPluginPart(ByteReader& r, size_t dataLength, bool report, size_t& consumed) {
    NativeBlockHead head;
    const bool whole = readNativeBlockHead(r, head);
    const std::string path = host_->pathMap().find(head.libraryFileName, PluginKind::Native);
    const bool loaded = whole && !path.empty() && loadLibrary(path);
    if (!loaded) {
        // loadLibrary may not have run at all, so a plug-in from an earlier load is dropped here.
        plugin_.unload();
        mode = MODE_PLUGIN_EFFECT;
    }
    if (!loaded && report) song().messages().show(nativeMissingMessage(head.libraryFileName), "Error");
    // Init comes before the stored values, so parameters the block lacks keep their defaults: with
    // 3 stored and 5 declared, the last two do.
    Init();
    // Replaces the short name that loadLibrary set with the one saved in the song.
    setText(name, head.name);
    // After an incomplete head the count cannot be relied on, so no values are read or skipped.
    const int32_t stored = whole ? head.parameterCount : 0;
    if (!loaded) {
        r.skip(size_t(stored) * 4);
        if (dataLength != UNKNOWN_DATA_LENGTH) r.skip(std::min(dataLength, r.remaining()));
        consumed = 0;
        return false;
    }
    sdk::PluginInterface* p = plugin();
    const int32_t count = description().parameterCount();
    for (int32_t i = 0; i < stored; ++i) {
        int32_t value = 0;
        // Values beyond the plug-in's own count are still read, so the reader ends at the first
        // byte of plug-in data.
        r.readI32(value);
        if (i >= count) continue;
        // Stored values come from a file: the plug-in only ever sees values in its ranges.
        value = description().clampValue(i, value);
        // parameterValue and SaveData read this array, so it is set as well as announced through
        // ParameterTweak.
        p->values[i] = value;
        p->ParameterTweak(i, value);
    }
    // The data never reaches into the common fields that end the block.
    const size_t room = r.remaining() - std::min(r.remaining(), MACHINE_COMMON_FIELDS_SIZE);
    // The inner minimum keeps the unsigned subtraction from wrapping: when fewer bytes remain than
    // the common fields take, room is 0. A known length is only capped at the end of the file.
    const size_t window = dataLength == UNKNOWN_DATA_LENGTH ? room : std::min(dataLength, r.remaining());
    const size_t start = r.position();
    PluginDataReader stream(ByteReader(r.current(), window));
    p->ReadPluginData(&stream);
    consumed = stream.consumed();
    // With a known length the whole window is passed, whatever the plug-in read: 40 bytes read of
    // 64 still moves 64 on. Otherwise the amount read is the only measure of the data.
    r.seek(start + (dataLength == UNKNOWN_DATA_LENGTH ? consumed : window));
    return true;
}

// `block` is a copy, so the caller's reader stays put. The plug-in really is loaded and
// initialised in this machine to find the length.
bool PluginMachine::measurePluginData(ByteReader block, size_t& dataLength) {
    return readPluginPart(block, UNKNOWN_DATA_LENGTH, false, dataLength);
}

bool PluginMachine::SaveData(FileStream& file, std::array<float, MAX_CONNECTIONS> wireVolumes) {
    const std::string& path = libraryPath();
    const size_t slash = path.rfind('/');
    // Only the file name is stored: "/plugins/echo.so" becomes "echo.so", which loading looks up
    // in the path map.
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    const int32_t count = description().parameterCount();
    bool ok = file.writeText(fileName, NATIVE_LIBRARY_NAME_SIZE) && file.writeText(textOf(name), sizeof name) &&
              file.writeI32(count);
    sdk::PluginInterface* p = plugin();
    // An empty machine has a count of 0, so a null `p` is never used here.
    for (int32_t i = 0; i < count && ok; ++i) ok = file.writeI32(p->values[i]);
    if (ok && p) {
        PluginDataWriter stream(file);
        p->WritePluginData(&stream);
        // Catches a failed write even if the plug-in ignored the result of Write.
        ok = stream.ok();
    }
    // Works on this call's own copy of the volumes, which saveCommonFields then writes.
    scaleStoredVolumes(wireVolumes);
    return ok && saveCommonFields(file, wireVolumes, MachineReserved{});
}

void PluginMachine::setParameter(int32_t parameter, int32_t value) {
    sdk::PluginInterface* p = plugin();
    if (!p || parameter < 0 || parameter >= description().parameterCount()) return;
    // Tick calls ParameterTweak on the audio thread under this same lock, so the two cannot
    // overlap.
    std::lock_guard guard(song().songLock);
    p->ParameterTweak(parameter, description().clampValue(parameter, value));
}

int32_t PluginMachine::parameterValue(int32_t parameter) const {
    sdk::PluginInterface* p = plugin();
    if (!p || parameter < 0 || parameter >= description().parameterCount()) return 0;
    return p->values[parameter];
}

std::string PluginMachine::valueText(int32_t parameter, int32_t value) const {
    // One zeroed byte more than the plug-in is offered; together with strnlen it bounds text that
    // lacks a terminator.
    char text[sdk::PLUGIN_DESCRIBE_SIZE + 1] = {};
    sdk::PluginInterface* p = plugin();
    if (p && parameter >= 0 && parameter < description().parameterCount() && p->DescribeValue(text, parameter, value))
        return std::string(text, strnlen(text, sdk::PLUGIN_DESCRIBE_SIZE));
    return formatMessage("%d", value);
}

void PluginMachine::runCommand(MessageSink* owner) {
    sdk::PluginInterface* p = plugin();
    if (!p) return;
    host_->setMessageOwner(owner);
    p->Command();
    // The owner's window may close after the command, so later boxes return to the studio's sink.
    host_->setMessageOwner(nullptr);
}

void addPluginMachines(MachineFactory& factory, PluginHost& host) {
    // Holds `host` by reference, so the host must outlive the factory and the machines it makes.
    factory.add(MACHINE_PLUGIN, [&host](Song& song, const char* libraryPath) -> std::unique_ptr<Machine> {
        auto machine = std::make_unique<PluginMachine>(song, host);
        if (libraryPath && !machine->loadLibrary(libraryPath)) return nullptr;
        return machine;
    });
}

} // namespace vantor
