/*
 * Puts the parts of a song file, handed over one by one, into song_, repairing many out-of-range
 * values on the way. vstEntry must run before the machines: it fills holders_ with loaded plug-ins
 * or missingEntries_ with an entry's raw bytes, and restoreVst draws on both. Each machine record
 * is then rebuilt by type, or a Dummy takes its slot and, where possible, keeps the stored bytes.
 * effectBus and both chunk methods look machines up by slot, so they belong after the machines are
 * installed.
 */
#include "files/song_loader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/disk/file_stream.h"
#include "engine/song/machine_factory.h"
#include "engine/system/messages.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "files/kept_vst_block.h"
#include "files/song_format.h"
#include "files/wave_memory.h"
#include "files/wire_repair.h"
#include "machines/dummy.h"
#include "machines/kept_block.h"
#include "plugins/native/native_song_block.h"
#include "plugins/native/plugin_machine.h"
#include "plugins/library/plugin_path_map.h"
#include "plugins/lv2/lv2_machine.h"
#include "plugins/lv2/lv2_song_block.h"
#include "plugins/vst/vst_host.h"
#include "plugins/vst/vst_machine.h"

namespace vantor {

namespace {

template <size_t N>
std::string_view storedText(const char (&field)[N]) {
    // A field filled to its last character has no terminator, so the length is bounded by the
    // field size.
    return std::string_view(field, strnlen(field, N));
}

int32_t clampTo(int32_t v, int32_t lo, int32_t hi) { return std::clamp(v, lo, hi); }

// The frames are stored little-endian: on such a processor they are copied as they stand.
void decodeSamples(const uint8_t* bytes, int16_t* samples, uint32_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(samples, bytes, size_t{count} * 2);
        return;
    }
    // On other processors each sample is put together from its low and then its high byte: 0x34,
    // 0x12 gives 0x1234.
    for (uint32_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(uint16_t(bytes[2 * i]) | uint16_t(bytes[2 * i + 1]) << 8);
}

// The mode a built-in type has, for the Dummy that stands in for one the factory cannot build.
int32_t builtInMode(int32_t type) {
    if (type == MACHINE_SAMPLER || type == MACHINE_VST_INSTRUMENT || type == MACHINE_LV2_INSTRUMENT)
        return MODE_GENERATOR;
    if (type == MACHINE_PLUGIN || type == MACHINE_VST_EFFECT || type == MACHINE_LV2_EFFECT) return MODE_PLUGIN_EFFECT;
    return MODE_EFFECT;
}

} // namespace

void SongLoader::header(const StoredHeader& h) {
    setText(song_.title, storedText(h.title));
    setText(song_.author, storedText(h.author));
    setText(song_.comments, storedText(h.comments));
    // A damaged tempo is repaired rather than divided by: a positive tempo up to 999 BPM, 1..32 ticks
    // per beat, at least one sample a line.
    const int32_t bpm = h.bpm <= 0 ? 125 : std::min(h.bpm, 999);
    // 64-bit arithmetic keeps s * bpm from overflowing. At 125 BPM a tick length of 5292 gives
    // 2646000 / 661500 = 4 ticks per beat; a length of zero or less also falls back to 4.
    const int64_t s = h.tickLength;
    const int64_t ticksPerBeat = s > 0 ? std::clamp<int64_t>(int64_t(TICK_LENGTH_RATE) * 60 / (s * bpm), 1, 32) : 4;
    song_.setTempo(bpm, static_cast<int32_t>(ticksPerBeat));
    song_.octave = h.octave;
    // Copied unchecked here; effectBus later clears the entries that name no active machine, which
    // it can tell only once the machines are installed.
    std::memcpy(song_.generatorBus, h.generatorBus, sizeof song_.generatorBus);
    for (int32_t i = 0; i < MAX_SEQUENCE; ++i) song_.playOrder[i] = h.playOrder[i] < MAX_PATTERNS ? h.playOrder[i] : 0;
    song_.playLength = clampTo(h.playLength, 1, MAX_SEQUENCE);
    song_.tracks = clampTo(h.tracks, MIN_TRACKS, MAX_TRACKS);
}

void SongLoader::pattern(int32_t index, int32_t lines, const char (&name)[32], const uint8_t* cells) {
    song_.patternLines[index] = lines;
    setText(song_.patternName[index], storedText(name));
    for (int32_t l = 0; l < lines; ++l) {
        for (int32_t t = 0; t < MAX_TRACKS; ++t) {
            const uint8_t* c = cells + l * LINE_BYTES + 5 * t;
            song_.cell(index, l, t) = PatternEntry{c[0], c[1], c[2], c[3], c[4]};
        }
    }
}

void SongLoader::instrumentBank(int32_t currentInstrument, const StoredInstrument* bank, int32_t currentLayer) {
    song_.currentInstrument = clampTo(currentInstrument, 0, MAX_INSTRUMENTS - 1);
    song_.currentLayer = clampTo(currentLayer, 0, MAX_WAVE_LAYERS - 1);
    // Values outside the editors' ranges only come from damage; they are held to those ranges.
    for (int32_t i = 0; i < MAX_INSTRUMENTS; ++i) {
        const StoredInstrument& s = bank[i];
        Instrument& ins = song_.instruments[i];
        setText(ins.name, storedText(s.name));
        // Unlike the clamped fields, a value past NoAction falls back to NoteCut rather than to
        // the nearest end of the range.
        ins.newNoteAction = s.newNoteAction <= NoAction ? s.newNoteAction : uint8_t(NoteCut);
        ins.ampAttack = clampTo(s.ampAttack, 1, 65536);
        ins.ampDecay = clampTo(s.ampDecay, 1, 65536);
        ins.ampSustain = clampTo(s.ampSustain, 1, 100);
        ins.ampRelease = clampTo(s.ampRelease, 16, 65536);
        ins.filterAttack = clampTo(s.filterAttack, 1, 65536);
        ins.filterDecay = clampTo(s.filterDecay, 1, 65536);
        ins.filterSustain = clampTo(s.filterSustain, 1, 128);
        ins.filterRelease = clampTo(s.filterRelease, 16, 65536);
        ins.cutoff = clampTo(s.cutoff, 0, 127);
        ins.resonance = clampTo(s.resonance, 0, 127);
        ins.envelopeAmount = clampTo(s.envelopeAmount, -128, 128);
        ins.filterType = clampTo(s.filterType, FILTER_LOWPASS, FILTER_NONE);
        ins.pan = clampTo(s.pan, 0, 256);
        ins.randomPan = s.randomPan != 0;
        ins.randomCutoff = s.randomCutoff != 0;
        ins.randomResonance = s.randomResonance != 0;
    }
}

// `left` and `right` must each hold stored.length 16-bit frames, and a null `right` makes the
// layer mono. The layer is reset first, and its length goes in last, when the arrays are decoded.
void SongLoader::waveLayer(int32_t instrument, int32_t layer, const StoredLayer& stored, const uint8_t* left,
                           const uint8_t* right) {
    song_.resetLayer(instrument, layer);
    WaveLayer& w = song_.instruments[instrument].layers[layer];
    setText(w.name, storedText(stored.name));
    w.volume = stored.volume;
    w.tune = stored.tune;
    // Uses the array waves_ has ready for this channel, or allocates one when there is no waves_
    // or it has none. An array taken from it must hold at least stored.length frames, as
    // decodeSamples writes that many.
    const auto array = [&](int channel) {
        std::unique_ptr<int16_t[]> data = waves_ ? waves_->take(instrument, layer, channel) : nullptr;
        return data ? std::move(data) : std::unique_ptr<int16_t[]>(new int16_t[stored.length]);
    };
    w.dataLeft = array(0);
    decodeSamples(left, w.dataLeft.get(), stored.length);
    // Released only after decoding, because `left` points at the bytes being given up.
    file_.releaseRead(left, size_t{stored.length} * 2);
    if (right) {
        w.dataRight = array(1);
        decodeSamples(right, w.dataRight.get(), stored.length);
        file_.releaseRead(right, size_t{stored.length} * 2);
    }
    w.stereo = right != nullptr;
    // Loop points stay inside the wave; a forward loop needs at least one frame.
    w.loopEnd = std::min(stored.loopEnd, stored.length);
    // The start is held to the end that was just limited. With a length of 1000, a loop from 1100
    // to 1200 becomes 1000 to 1000, which is empty and so switched off.
    w.loopStart = std::min(stored.loopStart, w.loopEnd);
    w.loopType = stored.loopType == LOOP_FORWARD && w.loopStart < w.loopEnd ? LOOP_FORWARD : LOOP_OFF;
    w.length = stored.length;
}

// Defined here, where the includes make the plug-in class that holders_ owns complete, as its
// destruction requires.
SongLoader::~SongLoader() = default;

// Loads one plug-in of the file's table into holders_[index], where restoreVst finds it by the
// same index. Without a VST host the path stays empty, so the entry counts as missing just like a
// plug-in that is not found.
void SongLoader::vstEntry(int32_t index, const VstTableEntry& entry, const uint8_t* values, ByteReader stored) {
    VstHost* host = vstHostOf(song_);
    const std::string path = host ? host->pathMap().find(entry.fileName, PluginKind::Vst) : std::string();
    const auto missing = [&](const char* shown) {
        song_.messages().show(vstMissingMessage(shown), "Loading Error");
        // The entry's raw bytes are copied because keptVst needs them later to build the kept
        // block; a non-empty vector also marks the entry as missing.
        missingEntries_[index].assign(stored.data(), stored.data() + stored.size());
    };
    if (path.empty()) return missing(entry.fileName);
    auto holder = std::make_unique<VstPlugin>(*host);
    if (holder->load(path) != VstPlugin::LOADED) return missing(path.c_str());
    // Values past the plug-in's parameters are dropped; damaged ones are held to 0..1.
    ByteReader storedValues(values, size_t(entry.parameterCount) * 4);
    // With 10 stored values and a plug-in of 8 parameters, 8 are set; with 12 parameters, the last
    // 2 are not touched here.
    const int32_t count = std::min(entry.parameterCount, holder->parameterCount());
    for (int32_t i = 0; i < count; ++i) {
        float value = 0.0f;
        storedValues.readF32(value);
        holder->setParameter(i, std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f);
    }
    holders_[index] = std::move(holder);
}

// The length is looked up by the reader's position, so the reader must stand exactly where
// lengths_ was keyed; otherwise the result is false and `length` is left alone.
bool SongLoader::nativeDataLength(ByteReader block, size_t& length) {
    const auto it = lengths_.find(block.position());
    if (it == lengths_.end()) return false;
    length = it->second;
    return true;
}

void SongLoader::machinesBegin() { song_.machinesBusy = true; }

void SongLoader::machine(const MachineRecordSpan& span) {
    // Each record starts at its own offset, so a machine that reads too little or too much does
    // not shift the next one.
    file_.reader().seek(span.offset);
    restoreMachine(span);
}

void SongLoader::restoreMachine(const MachineRecordSpan& span) {
    if (span.type == MACHINE_MASTER) {
        // The Master already exists in slot 0, so it is initialised and loaded in place instead of
        // being built and installed.
        Machine& master = *song_.machines[0];
        master.Init();
        master.LoadData(file_);
        master.x = span.x;
        master.y = span.y;
        return;
    }
    if (span.type == MACHINE_PLUGIN) return restoreNative(span);
    if (isVstType(span.type)) return restoreVst(span);
    // A length-prefixed type other than LV2 still takes the built-in path below when its record is
    // exactly COMMON_RECORD_SIZE, 401 bytes: a 16-byte name and 385 bytes of common fields.
    if (isLv2Type(span.type) || (isLengthPrefixedType(span.type) && span.size != COMMON_RECORD_SIZE))
        return restoreLengthPrefixed(span);
    std::unique_ptr<Machine> machine = song_.factory().build(span.type, song_, nullptr);
    if (!machine) return replaceUnknown(span);
    machine->Init();
    machine->LoadData(file_);
    machine->x = span.x;
    machine->y = span.y;
    song_.installMachine(span.slot, std::move(machine));
}

std::unique_ptr<Dummy> SongLoader::newDummy(const MachineRecordSpan& span) {
    auto dummy = std::make_unique<Dummy>(song_);
    dummy->Init();
    dummy->mode = builtInMode(span.type);
    dummy->x = span.x;
    dummy->y = span.y;
    return dummy;
}

void SongLoader::restoreNative(const MachineRecordSpan& span) {
    std::unique_ptr<Machine> machine = song_.factory().build(MACHINE_PLUGIN, song_, nullptr);
    auto* plugin = dynamic_cast<PluginMachine*>(machine.get());
    if (!plugin) return replaceMissingNative(span);
    // The plug-in reads its data within the length the walk found, and the common fields follow it.
    // A missing library is reported by the machine.
    const bool restored = plugin->loadBlock(file_, span.pluginData);
    // The stored bytes are kept only on failure. keptNative works from span.offset, so it does not
    // matter how far loadBlock got.
    installRestored(span, std::move(machine), restored, restored ? nullptr : keptNative(span));
}

// Takes ownership of `machine`: when restored it goes into the song, otherwise it only hands its
// state to a Dummy and is destroyed.
void SongLoader::installRestored(const MachineRecordSpan& span, std::unique_ptr<Machine> machine, bool restored,
                                 std::unique_ptr<KeptBlock> kept) {
    if (restored) {
        machine->x = span.x;
        machine->y = span.y;
        song_.installMachine(span.slot, std::move(machine));
        return;
    }
    // A Dummy keeps the place, name and wires of a machine whose plug-in is missing, and what the
    // file stored for it.
    auto dummy = newDummy(span);
    dummy->takeOverFrom(*machine);
    if (!kept) {
        // Saved as a plain Dummy, it reads back with a plain Dummy's wire scale.
        dummy->wireScale = 32768.0f;
        dummy->standsInForFloatScale = false;
    }
    dummy->keep(std::move(kept));
    song_.installMachine(span.slot, std::move(dummy));
}

std::unique_ptr<KeptBlock> SongLoader::keptNative(const MachineRecordSpan& span) const {
    // library file name | name | parameter values and the plug-in's data | common fields
    constexpr size_t NAME_AT = NATIVE_LIBRARY_NAME_SIZE;
    constexpr size_t MIDDLE_AT = NAME_AT + 16;
    // A shorter record cannot hold both names and the common fields, and `common` would then point
    // before the middle part. At exactly this size the middle part is empty.
    if (span.size < MIDDLE_AT + COMMON_FIELDS_SIZE) return nullptr;
    const uint8_t* block = file_.reader().data() + span.offset;
    const uint8_t* common = block + span.size - COMMON_FIELDS_SIZE;
    const auto* library = reinterpret_cast<const char*>(block);
    // The 16-byte machine name is left out of the parts, since the Dummy carries the name itself,
    // and the common fields are passed separately.
    KeptBlock::Parts parts{{block, block + NAME_AT}, {block + MIDDLE_AT, common}, {}};
    return std::make_unique<KeptBlock>(MACHINE_PLUGIN, "native", std::string(library, strnlen(library, NAME_AT)),
                                       std::move(parts), common);
}

// Null when the index is out of range or its entry was not recorded as missing by vstEntry; the
// caller then keeps nothing for the machine.
std::unique_ptr<KeptBlock> SongLoader::keptVst(const MachineRecordSpan& span, int32_t tableIndex) const {
    // name | common fields | presence byte, table index, spare byte
    if (tableIndex < 0 || tableIndex >= VST_TABLE_ENTRIES || missingEntries_[tableIndex].empty()) return nullptr;
    const std::vector<uint8_t>& entry = missingEntries_[tableIndex];
    const uint8_t* block = file_.reader().data() + span.offset;
    const uint8_t* common = block + 16;
    const uint8_t* tail = common + COMMON_FIELDS_SIZE;
    const auto* library = reinterpret_cast<const char*>(entry.data());
    // The file name opens the entry and may fill its field without a terminator, so the search
    // stops at the field size or the entry's end, whichever is nearer.
    return std::make_unique<KeptVstBlock>(span.type, std::string(library, strnlen(library, std::min(entry.size(), VST_FILE_NAME_SIZE))),
                                          std::vector<uint8_t>(tail, tail + VST_MACHINE_TAIL_SIZE), common, entry);
}

void SongLoader::replaceMissingNative(const MachineRecordSpan& span) {
    // A build without the native host: every library counts as missing, and the parameter values
    // and any plug-in data are stepped over to the common fields the walk found.
    NativeBlockHead head;
    readNativeBlockHead(file_.reader(), head);
    // The common fields are the record's last 385 bytes, so counting back from its end skips the
    // values and data without knowing their size.
    file_.reader().seek(span.offset + span.size - COMMON_FIELDS_SIZE);
    song_.messages().show(nativeMissingMessage(head.libraryFileName), "Error");
    auto dummy = newDummy(span);
    setText(dummy->name, head.name);
    MachineReserved reserved;
    dummy->loadCommonFields(file_, reserved);
    dummy->keep(keptNative(span));
    song_.installMachine(span.slot, std::move(dummy));
}

void SongLoader::restoreVst(const MachineRecordSpan& span) {
    std::unique_ptr<Machine> machine = song_.factory().build(span.type, song_, nullptr);
    auto* vst = dynamic_cast<VstMachine*>(machine.get());
    if (!vst) return replaceMissingVst(span);
    const bool present = vst->LoadData(file_);
    const int32_t entry = vst->tableIndex;
    // A loaded holder is attached below. No holder for a present entry means the plug-in is
    // missing, and keptVst is asked for its block; a holder that is not loaded leaves a Dummy with
    // nothing kept.
    VstPlugin* holder = present && entry >= 0 && entry < VST_TABLE_ENTRIES ? holders_[entry].get() : nullptr;
    // A missing plug-in was reported with the table.
    const bool restored = holder && holder->isLoaded();
    if (restored) vst->attach(*holder);
    // A machine whose entry's plug-in is missing keeps its block and its entry.
    std::unique_ptr<KeptBlock> kept = !restored && present && !holder ? keptVst(span, entry) : nullptr;
    installRestored(span, std::move(machine), restored, std::move(kept));
}

void SongLoader::replaceMissingVst(const MachineRecordSpan& span) {
    // The table entry the machine names was reported missing: a Dummy takes the block's common
    // fields, with the VST machine's mode and sample scale.
    auto dummy = newDummy(span);
    // LoadData has to come first: it consumes the common record and leaves the reader at the tail
    // that is read next.
    dummy->LoadData(file_);
    VstMachineTail tail;
    readVstMachineTail(file_.reader(), tail);
    dummy->wireScale = 1.0f;
    if (tail.present) dummy->keep(keptVst(span, tail.tableIndex));
    song_.installMachine(span.slot, std::move(dummy));
}

void SongLoader::replaceUnknown(const MachineRecordSpan& span) {
    // A type this build cannot make is read as a built-in record and kept as a Dummy.
    auto dummy = newDummy(span);
    dummy->LoadData(file_);
    song_.messages().show(
        formatMessage("Unknown machine type %d: \"%s\" is replaced by a Dummy", span.type, dummy->name),
        "Loading Error");
    song_.installMachine(span.slot, std::move(dummy));
}

void SongLoader::restoreLengthPrefixed(const MachineRecordSpan& span) {
    std::unique_ptr<Machine> machine = song_.factory().build(span.type, song_, nullptr);
    auto* lv2 = dynamic_cast<Lv2Machine*>(machine.get());
    // The URI is passed empty because no machine has read it; for an LV2 type keepLengthPrefixed
    // takes it from the kept block instead.
    if (!lv2) return keepLengthPrefixed(span, {}, false);
    if (lv2->LoadData(file_)) {
        machine->x = span.x;
        machine->y = span.y;
        song_.installMachine(span.slot, std::move(machine));
        return;
    }
    // A failed load that names no missing URI is treated as damaged data rather than as a missing
    // plug-in.
    keepLengthPrefixed(span, lv2->missingUri(), lv2->missingUri().empty());
}

void SongLoader::keepLengthPrefixed(const MachineRecordSpan& span, const std::string& missingUri, bool damaged) {
    // A failed LoadData may have moved the reader, so the record is read again from its start.
    file_.reader().seek(span.offset);
    auto dummy = newDummy(span);
    dummy->loadKeptBlock(file_, span.type);
    dummy->wireScale = isFloatScaleType(span.type) ? 1.0f : 32768.0f;
    dummy->standsInForFloatScale = isFloatScaleType(span.type);
    std::string uri = missingUri;
    if (uri.empty() && isLv2Type(span.type) && dummy->kept()) uri = lv2BlockUri(dummy->kept()->tail());
    if (isLv2Type(span.type) && !uri.empty() && dummy->kept()) dummy->kept()->describe("LV2", uri);
    // Its plug-in's files stay found when the song is saved into another folder.
    if (auto* kept = dynamic_cast<KeptLengthPrefixedBlock*>(dummy->kept()); kept && isLv2Type(span.type))
        kept->setTailForSong([from = file_.songPath()](const std::vector<uint8_t>& tail, const std::string& to) {
            // `from` was captured by value, so the path remains usable after file_ is gone.
            return movedLv2BlockTail(tail, from, to);
        });
    // Damage is reported for each machine, but a missing plug-in once per URI: insert succeeds
    // only the first time, so ten machines of one plug-in give one message and the repeats match
    // no branch.
    if (damaged || (uri.empty() && isLv2Type(span.type)))
        song_.messages().show(formatMessage("The LV2 machine \"%s\" is damaged and is replaced by a Dummy", dummy->name),
                              "Loading Error");
    else if (isLv2Type(span.type) && reportedLv2_.insert(uri).second)
        song_.messages().show(lv2MissingMessage(uri), "Loading Error");
    else if (!isLv2Type(span.type))
        song_.messages().show(
            formatMessage("Unknown machine type %d: \"%s\" is replaced by a Dummy", span.type, dummy->name),
            "Loading Error");
    song_.installMachine(span.slot, std::move(dummy));
}

void SongLoader::machinesEnd() {
    // Plug-ins no machine took over are closed and let go.
    for (auto& holder : holders_) holder.reset();
    // Wires join machines, so they wait until the machines are in their slots; machinesBusy,
    // raised by machinesBegin, drops last.
    restoreWires(song_);
    song_.machinesBusy = false;
}

void SongLoader::tempoSync(const uint8_t* row) {
    for (int32_t i = 0; i < MAX_INSTRUMENTS; ++i) song_.instruments[i].tempoSync = row[i] != 0;
}

void SongLoader::syncLines(const int32_t* row) {
    for (int32_t i = 0; i < MAX_INSTRUMENTS; ++i) song_.instruments[i].syncLines = clampTo(row[i], 1, 128);
}

// A null `bus` means the file stores no effect buses. This must run after header, which fills
// generatorBus, and after the machines, because both maps are checked against them.
void SongLoader::effectBus(const uint8_t* bus) {
    if (bus) {
        std::memcpy(song_.effectBus, bus, sizeof song_.effectBus);
    } else {
        // Older files end before the effect buses: they list the effect machines in slot order.
        std::memset(song_.effectBus, EMPTY_BUS, sizeof song_.effectBus);
        int32_t next = 0;
        // Effects in slots 2, 5 and 6 take buses 0, 1 and 2; once MAX_BUSES are filled, further
        // effects get none.
        for (int32_t m = 0; m < MAX_MACHINES && next < MAX_BUSES; ++m) {
            const Machine* machine = song_.machine(m);
            if (machine && (machine->isEffectKind() || machine->type == MACHINE_VST_EFFECT))
                song_.effectBus[next++] = static_cast<uint8_t>(m);
        }
    }
    // Bus entries that name no machine are cleared.
    for (uint8_t* map : {song_.effectBus, song_.generatorBus})
        for (int32_t b = 0; b < MAX_BUSES; ++b)
            if (!song_.isActive(map[b])) map[b] = EMPTY_BUS;
}

void SongLoader::ownedChunks(const std::vector<OwnedChunk>& chunks) {
    for (const OwnedChunk& owned : chunks) {
        Machine* machine = song_.machine(owned.slot);
        if (auto* vst = machine && machine->isVst() ? dynamic_cast<VstMachine*>(machine) : nullptr) {
            // loadChunk moves the reader it is given, so it gets a copy and `chunks` stays
            // unchanged.
            ByteReader chunk = owned.chunk;
            if (vst->isLoaded()) vst->plugin().loadChunk(chunk);
        } else if (auto* dummy = machine ? dynamic_cast<Dummy*>(machine) : nullptr) {
            // A missing plug-in's chunk stays with its placeholder.
            if (auto* kept = dynamic_cast<KeptVstBlock*>(dummy->kept()))
                kept->chunk.emplace(owned.chunk.data() + 4, owned.chunk.data() + owned.chunk.size());
        }
    }
}

// Nothing here ties a chunk to a slot: one reader is passed to the loaded VST machines in
// ascending slot order, each reading on from where the one before it stopped.
void SongLoader::chunkSection(ByteReader& rest) {
    for (int32_t slot = 0; slot < MAX_MACHINES; ++slot) {
        Machine* machine = song_.machine(slot);
        auto* vst = machine && machine->isVst() ? dynamic_cast<VstMachine*>(machine) : nullptr;
        if (vst && vst->isLoaded()) vst->plugin().loadChunk(rest);
    }
}

} // namespace vantor
