#include "files/song_walker.h"

#include <algorithm>
#include <memory>

#include "engine/song/machine_type.h"
#include "files/song_format.h"
#include "plugins/native/native_song_block.h"

namespace vantor {

namespace {

// Each read stands to the left of `&& ok`, so it runs even after an earlier one failed, while a
// single failure still makes the result false. The caller passes an uninitialised header and uses
// it only on true.
bool readHeader(ByteReader& r, StoredHeader& h) {
    bool ok = r.read(h.title, sizeof h.title);
    ok = r.read(h.author, sizeof h.author) && ok;
    ok = r.read(h.comments, sizeof h.comments) && ok;
    ok = r.readI32(h.bpm) && ok;
    ok = r.readI32(h.tickLength) && ok;
    ok = r.readU8(h.octave) && ok;
    ok = r.read(h.generatorBus, sizeof h.generatorBus) && ok;
    ok = r.read(h.playOrder, sizeof h.playOrder) && ok;
    ok = r.readI32(h.playLength) && ok;
    return r.readI32(h.tracks) && ok;
}

// One value per instrument, read as one block (a row cut short reads as zeros).
template <typename Field>
bool readIntRow(ByteReader& r, StoredInstrument* bank, Field field) {
    // The value is put together by shifts, so the host's byte order plays no part: the bytes 01 02
    // 00 00 give 513.
    uint8_t row[4 * MAX_INSTRUMENTS];
    const bool ok = r.read(row, sizeof row);
    for (int32_t i = 0; i < MAX_INSTRUMENTS; ++i) {
        const uint8_t* b = row + 4 * i;
        bank[i].*field = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                              uint32_t(b[3]) << 24);
    }
    return ok;
}

// `field` is a member pointer, so one routine fills any one-byte column of the bank.
template <typename Field>
bool readByteRow(ByteReader& r, StoredInstrument* bank, Field field) {
    uint8_t row[MAX_INSTRUMENTS];
    const bool ok = r.read(row, sizeof row);
    for (int32_t i = 0; i < MAX_INSTRUMENTS; ++i) bank[i].*field = row[i];
    return ok;
}

// The bank is stored by column: all the names, then one row per field. The order of the member
// pointers in the two lists is the file layout, so it must stay equal to the order in
// writeInstrumentBank.
bool readInstrumentRows(ByteReader& r, StoredInstrument* bank) {
    bool ok = true;
    for (int32_t i = 0; i < MAX_INSTRUMENTS; ++i) ok = r.read(bank[i].name, sizeof bank[i].name) && ok;
    ok = readByteRow(r, bank, &StoredInstrument::newNoteAction) && ok;
    for (auto field : {&StoredInstrument::ampAttack, &StoredInstrument::ampDecay, &StoredInstrument::ampSustain,
                       &StoredInstrument::ampRelease, &StoredInstrument::filterAttack, &StoredInstrument::filterDecay,
                       &StoredInstrument::filterSustain, &StoredInstrument::filterRelease, &StoredInstrument::cutoff,
                       &StoredInstrument::resonance, &StoredInstrument::envelopeAmount,
                       &StoredInstrument::filterType, &StoredInstrument::pan})
        ok = readIntRow(r, bank, field) && ok;
    for (auto field : {&StoredInstrument::randomPan, &StoredInstrument::randomCutoff,
                       &StoredInstrument::randomResonance})
        ok = readByteRow(r, bank, field) && ok;
    return ok;
}

// Reads what follows the length, which walkSong has already taken; an empty layer has none of
// these fields.
bool readLayer(ByteReader& r, StoredLayer& l) {
    bool ok = r.read(l.name, sizeof l.name);
    ok = r.readU16(l.volume) && ok;
    ok = r.readI16(l.tune) && ok;
    ok = r.readU32(l.loopStart) && ok;
    ok = r.readU32(l.loopEnd) && ok;
    ok = r.readU8(l.loopType) && ok;
    return r.readU8(l.stereo) && ok;
}

// Common fields as every writer leaves them: wire flags of 0 or 1, connected slots naming machine
// slots, counts that match the flags, a pan of 0..128 and the first reserved block zero.
bool plausibleCommonFields(ByteReader r) {
    constexpr size_t FLAGS_AT = 3 * 4 * MAX_CONNECTIONS;  // after inputs, outputs and volumes
    // This one test covers the whole function: the flags are looked at through a bare pointer, and
    // the reads below ignore their results.
    if (r.remaining() < COMMON_FIELDS_SIZE) return false;
    const uint8_t* flags = r.current() + FLAGS_AT;  // the output flags, then the input flags
    for (int s = 0; s < 2 * MAX_CONNECTIONS; ++s)
        if (flags[s] > 1) return false;
    int32_t inputs[MAX_CONNECTIONS], outputs[MAX_CONNECTIONS], inputCount = 0, outputCount = 0, pan = 0;
    uint8_t reserved[32];
    for (auto& v : inputs) r.readI32(v);
    for (auto& v : outputs) r.readI32(v);
    // Steps over the volumes, both flag arrays and eight more bytes per connection, to land on the
    // two counts.
    r.skip(FLAGS_AT - 2 * 4 * MAX_CONNECTIONS + 2 * MAX_CONNECTIONS + 8 * MAX_CONNECTIONS);
    r.readI32(inputCount);
    r.readI32(outputCount);
    r.readI32(pan);
    r.read(reserved, sizeof reserved);
    if (pan < 0 || pan > 128) return false;
    for (uint8_t b : reserved)
        if (b != 0) return false;
    int32_t connectedOut = 0, connectedIn = 0;
    for (int s = 0; s < MAX_CONNECTIONS; ++s) {
        // Only a connected slot has to name a machine; whatever number an unconnected one holds is
        // accepted.
        if (flags[s] && (outputs[s] < 0 || outputs[s] >= MAX_MACHINES)) return false;
        if (flags[MAX_CONNECTIONS + s] && (inputs[s] < 0 || inputs[s] >= MAX_MACHINES)) return false;
        connectedOut += flags[s];
        connectedIn += flags[MAX_CONNECTIONS + s];
    }
    // With three output flags set, for example, only an outputCount of 3 passes.
    return inputCount == connectedIn && outputCount == connectedOut;
}

bool plausibleMachineHeader(ByteReader r) {
    int32_t type = -1;
    if (!r.skip(8) || !r.readI32(type)) return false;
    return (type > MACHINE_MASTER && type <= MACHINE_LV2_EFFECT) || type == MACHINE_DUMMY;
}

// Whether a record of a type this reader does not know starts with a length of itself that the
// file holds, followed by a common record as writers leave it.
bool lengthPrefixed(ByteReader r) {
    uint32_t length = 0;
    if (!r.readU32(length) || length < COMMON_RECORD_SIZE || length > r.remaining()) return false;
    r.skip(16);
    return plausibleCommonFields(r);
}

// Where the common fields of a native block start. The file records no length for the plug-in data
// between the parameter values and those fields; when no plug-in loads to read it, it is found as the
// first place from which the common fields, and the next record's header when `another` follows,
// look as a writer leaves them. Returns false when there is none. `budget` bounds the places tried in
// one walk, so that a damaged file full of such blocks cannot make the walk slow.
bool findNativeCommonFields(ByteReader& r, bool another, size_t& budget) {
    constexpr size_t MOST_PLUGIN_DATA = size_t(1) << 20;
    const size_t first = r.position();
    // The window includes room for the common fields, so in a long enough file the last place
    // tried is exactly 1048576 bytes after the first.
    const size_t last = std::min(r.size(), first + MOST_PLUGIN_DATA + COMMON_FIELDS_SIZE);
    // Each rejected place costs one unit of the budget; the place that is accepted costs nothing.
    for (size_t at = first; at + COMMON_FIELDS_SIZE <= last && budget > 0; ++at, --budget) {
        ByteReader candidate = r;
        candidate.seek(at);
        if (!plausibleCommonFields(candidate)) continue;
        candidate.skip(COMMON_FIELDS_SIZE);
        if (another && !plausibleMachineHeader(candidate)) continue;
        r.seek(at);
        return true;
    }
    // Back at the start, so recordSize then counts the plug-in data as zero bytes long.
    r.seek(first);
    return false;
}

// The bytes a machine record occupies after its header, or 0 when the file cannot hold it; for a
// native block also the length of its plug-in data.
size_t recordSize(ByteReader r, int32_t type, bool another, SongSink& sink, size_t& searchBudget,
                  size_t& pluginData) {
    const size_t start = r.position();
    size_t size = COMMON_RECORD_SIZE;
    pluginData = 0;
    if (type == MACHINE_PLUGIN) {
        // The plug-in itself knows how long its data is; without it, the data is stepped over.
        const ByteReader block = r;
        NativeBlockHead head;
        if (!readNativeBlockHead(r, head) || !r.skip(size_t(head.parameterCount) * 4)) return 0;
        const size_t dataStart = r.position();
        size_t measured = 0;
        if (!sink.nativeDataLength(block, measured) || !r.skip(measured))
            findNativeCommonFields(r, another, searchBudget);
        pluginData = r.position() - dataStart;
        size = r.position() - start + COMMON_FIELDS_SIZE;
    } else if (isVstType(type)) {
        size = COMMON_RECORD_SIZE + VST_MACHINE_TAIL_SIZE;
    } else if (isLv2Type(type)) {
        uint32_t length = 0;
        if (!r.readU32(length) || length < COMMON_RECORD_SIZE) return 0;
        size = sizeof length + size_t(length);
    } else if (isLengthPrefixedType(type) && lengthPrefixed(r)) {
        // A type of a later format: stepped over by its length (a damaged type code keeps the
        // built-in record's size).
        uint32_t length = 0;
        r.readU32(length);
        size = sizeof length + size_t(length);
    }
    return size <= r.size() - start ? size : 0;
}

// The active flags come first, and a record exists only for a slot whose flag is not zero. Slots
// are therefore walked in rising order, without any index in the records.
const char* walkMachines(ByteReader& r, SongSink& sink) {
    uint8_t active[MAX_MACHINES];
    if (!r.read(active, sizeof active)) return "it ends before the machines";
    if (!active[0]) return "it has no Master";
    sink.machinesBegin();
    // Shared by all records of this walk, so many blocks without a loadable plug-in together get
    // no more than 1048576 rejected places.
    size_t searchBudget = size_t(1) << 20;
    for (int32_t slot = 0; slot < MAX_MACHINES; ++slot) {
        if (!active[slot]) continue;
        MachineRecordSpan span{slot, 0, 0, 0, 0, 0, 0};
        bool ok = r.readI32(span.x);
        ok = r.readI32(span.y) && ok;
        ok = r.readI32(span.type) && ok;
        if (!ok) return "it ends inside the machines";
        // Comparing the two truths covers both errors: slot 0 with another type, and a Master in a
        // later slot.
        if ((span.type == MACHINE_MASTER) != (slot == 0)) return "its Master is not in slot 0";
        span.offset = r.position();
        bool another = false;
        // A later active slot means that another record header follows this one, which the search
        // can use as further evidence.
        for (int32_t next = slot + 1; next < MAX_MACHINES && !another; ++next) another = active[next] != 0;
        span.size = recordSize(r, span.type, another, sink, searchBudget, span.pluginData);
        if (span.size == 0) return "it ends inside the machines";
        sink.machine(span);
        r.skip(span.size);
    }
    sink.machinesEnd();
    return nullptr;
}

// The sections after the machines: each may be absent (older files end before it), but one that
// begins must be whole.
const char* walkTrailer(ByteReader& r, SongSink& sink) {
    if (r.atEnd()) {
        sink.effectBus(nullptr);
        return nullptr;
    }
    uint8_t tempoSync[MAX_INSTRUMENTS];
    if (!r.read(tempoSync, sizeof tempoSync)) return "it ends inside the instruments' tempo-sync flags";
    sink.tempoSync(tempoSync);
    if (r.atEnd()) {
        sink.effectBus(nullptr);
        return nullptr;
    }
    if (r.remaining() < 4 * MAX_INSTRUMENTS) return "it ends inside the instruments' sync lines";
    int32_t syncLines[MAX_INSTRUMENTS];
    for (auto& v : syncLines) r.readI32(v);
    sink.syncLines(syncLines);
    if (r.atEnd()) {
        sink.effectBus(nullptr);
        return nullptr;
    }
    uint8_t effectBus[MAX_BUSES];
    if (!r.read(effectBus, sizeof effectBus)) return "it ends inside the effect buses";
    sink.effectBus(effectBus);
    // Any byte after the effect buses opens the chunk section.
    uint8_t marker = 0;
    if (!r.readU8(marker)) return nullptr;
    if (marker != CHUNKS_WITH_OWNERS) {
        sink.chunkSection(r);
        return nullptr;
    }
    std::vector<OwnedChunk> chunks;
    if (!readOwnedChunks(ByteReader(r.current(), r.remaining()), chunks)) return "it ends inside the plug-in chunks";
    sink.ownedChunks(chunks);
    return nullptr;
}

} // namespace

bool searchFindsNativeData(ByteReader block, bool another) {
    NativeBlockHead head;
    if (!readNativeBlockHead(block, head) || !block.skip(size_t(head.parameterCount) * 4)) return false;
    const size_t dataStart = block.position();
    const size_t commonAt = block.size() - COMMON_FIELDS_SIZE - (another ? MACHINE_HEADER_SIZE : 0);
    if (commonAt < dataStart) return false;
    size_t budget = size_t(1) << 20;
    return findNativeCommonFields(block, another, budget) && block.position() == commonAt;
}

const char* walkSong(ByteReader r, SongSink& sink) {
    StoredHeader header;
    if (!readHeader(r, header)) return "it ends inside the song header";
    sink.header(header);

    int32_t patternCount = 0;
    if (!r.readI32(patternCount)) return "it ends inside the song header";
    if (patternCount < 0 || patternCount > MAX_PATTERNS) return "its pattern count is out of range";
    for (int32_t p = 0; p < patternCount; ++p) {
        int32_t lines = 0;
        char name[32];
        if (!r.readI32(lines) || !r.read(name, sizeof name)) return "it ends inside the patterns";
        if (lines < 1 || lines > MAX_LINES) return "a pattern's line count is out of range";
        const uint8_t* cells = r.current();
        if (!r.skip(size_t(lines) * LINE_BYTES)) return "it ends inside the patterns";
        sink.pattern(p, lines, name, cells);
    }

    int32_t currentInstrument = 0;
    int32_t currentLayer = 0;
    const auto bank = std::make_unique<StoredInstrument[]>(MAX_INSTRUMENTS);
    if (!r.readI32(currentInstrument) || !readInstrumentRows(r, bank.get()) || !r.readI32(currentLayer))
        return "it ends inside the instruments";
    sink.instrumentBank(currentInstrument, bank.get(), currentLayer);

    for (int32_t i = 0; i < MAX_INSTRUMENTS; ++i) {
        for (int32_t l = 0; l < MAX_WAVE_LAYERS; ++l) {
            StoredLayer layer{};
            if (!r.readU32(layer.length)) return "it ends inside the wave layers";
            if (layer.length == 0) continue;
            if (!readLayer(r, layer)) return "it ends inside the wave layers";
            const uint64_t bytes = uint64_t(layer.length) * 2;
            const uint8_t* left = r.current();
            if (bytes > r.remaining() || !r.skip(bytes)) return "a wave layer is longer than the file";
            const uint8_t* right = nullptr;
            if (layer.stereo) {
                right = r.current();
                if (bytes > r.remaining() || !r.skip(bytes)) return "a wave layer is longer than the file";
            }
            sink.waveLayer(i, l, layer, left, right);
        }
    }

    for (int32_t e = 0; e < VST_TABLE_ENTRIES; ++e) {
        VstTableEntry entry;
        const uint8_t* start = r.current();
        if (!readVstTableEntry(r, entry)) return "it ends inside the plug-in table";
        if (!entry.present) continue;
        const uint8_t* values = r.current();
        r.skip(size_t(entry.parameterCount) * 4);
        sink.vstEntry(e, entry, values, ByteReader(start + 1, size_t(r.current() - start - 1)));
    }

    if (const char* damage = walkMachines(r, sink)) return damage;
    return walkTrailer(r, sink);
}

} // namespace vantor
