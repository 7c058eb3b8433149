/*
 * Writes a whole song to a stream as one fixed run of sections, from the magic to the optional
 * chunk section. Each helper returns false as soon as a write fails and the chained calls stop
 * there, so a false result leaves a partly written stream behind. The order of the sections is the
 * format itself. It also carries state: the VST table pass numbers the plug-in machines and kept
 * blocks before the machine records are saved.
 */
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/disk/file_stream.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "files/song_file.h"
#include "files/song_format.h"
#include "files/song_walker.h"
#include "files/vst_sections.h"
#include "machines/dummy.h"

namespace vantor {

namespace {

// The first `size` bytes of a text field: the text up to its terminator (a full field keeps no
// terminator), then zeros.
template <size_t N>
bool writeStoredText(FileStream& file, const char (&field)[N], size_t size) {
    // The buffer starts as zeros, so copying the text alone also produces the padding: a 5-byte
    // text with a size of 32 goes out as 5 bytes and 27 zeros. A longer text is cut at `size`,
    // which must not exceed 256.
    char buffer[256] = {};
    const std::string_view text = textOf(field);
    std::memcpy(buffer, text.data(), std::min(text.size(), size));
    return file.write(buffer, size);
}

// Works in blocks of 4096 samples, so 10000 samples go out as 4096, 4096 and 1808. A count of 0
// writes nothing and succeeds.
bool writeSamples(FileStream& file, const int16_t* samples, uint32_t count) {
    uint8_t buffer[8192];
    for (uint32_t done = 0; done < count;) {
        const uint32_t n = std::min<uint32_t>(count - done, sizeof buffer / 2);
        for (uint32_t i = 0; i < n; ++i) {
            // Splitting into bytes by hand fixes the order as low byte first on any host: -2
            // becomes 0xFFFE and is stored as FE FF.
            const auto v = static_cast<uint16_t>(samples[done + i]);
            buffer[2 * i] = uint8_t(v);
            buffer[2 * i + 1] = uint8_t(v >> 8);
        }
        if (!file.write(buffer, 2 * size_t(n))) return false;
        done += n;
    }
    return true;
}

bool writeHeader(const Song& song, FileStream& file) {
    const int32_t rate = song.outputRate();
    // The tick length is rescaled from the current output rate to TICK_LENGTH_RATE, so the stored
    // number does not depend on the rate in use. The product is taken in 64 bits before dividing,
    // and the clamp below guards the narrowing to 32. A rate of 0 or less stores 0 and avoids the
    // division.
    const int64_t tickLength = rate > 0 ? int64_t(song.samplesPerTick) * TICK_LENGTH_RATE / rate : 0;
    return writeStoredText(file, song.title, STORED_TITLE) && writeStoredText(file, song.author, STORED_AUTHOR) &&
           writeStoredText(file, song.comments, STORED_COMMENTS) && file.writeI32(song.bpm) &&
           file.writeI32(static_cast<int32_t>(std::clamp<int64_t>(tickLength, INT32_MIN, INT32_MAX))) &&
           file.writeU8(song.octave) && file.write(song.generatorBus, sizeof song.generatorBus) &&
           file.write(song.playOrder, sizeof song.playOrder) && file.writeI32(song.playLength) &&
           file.writeI32(song.tracks);
}

bool writePatterns(const Song& song, FileStream& file) {
    // The capped count is both stored and used as the loop bound, so it agrees with the number of
    // pattern records that follow.
    const int32_t count = std::min(song.usedPatternCount(), MAX_PATTERNS);
    bool ok = file.writeI32(count);
    for (int32_t p = 0; p < count && ok; ++p) {
        // The clamped length is stored and also drives the loop over lines. A stored length that
        // differed from the rows written would shift everything after this pattern.
        const int32_t lines = std::clamp(song.patternLines[p], 1, MAX_LINES);
        ok = file.writeI32(lines) && writeStoredText(file, song.patternName[p], STORED_NAME);
        for (int32_t l = 0; l < lines && ok; ++l) {
            // A row holds all MAX_TRACKS cells, whatever the song's own track count, at five bytes
            // each: track 3 fills bytes 15 to 19. LINE_BYTES therefore has to match five times
            // MAX_TRACKS.
            uint8_t line[LINE_BYTES];
            const PatternEntry* cells = &song.cell(p, l, 0);  // a line's cells lie side by side
            for (int32_t t = 0; t < MAX_TRACKS; ++t) {
                const PatternEntry& e = cells[t];
                uint8_t* c = line + 5 * t;
                c[0] = e.note;
                c[1] = e.instrument;
                c[2] = e.machine;
                c[3] = e.command;
                c[4] = e.parameter;
            }
            ok = file.write(line, sizeof line);
        }
    }
    return ok;
}

// One value per instrument, gathered into one write.
template <typename Field>
bool writeIntRow(const Song& song, FileStream& file, Field field) {
    // All instruments are included, used or not, so the row has a fixed size. Values go low byte
    // first: 0x01020304 is stored as 04 03 02 01, and -1 as four FF bytes.
    uint8_t row[4 * MAX_INSTRUMENTS];
    for (int32_t i = 0; i < MAX_INSTRUMENTS; ++i) {
        const auto v = static_cast<uint32_t>(song.instruments[i].*field);
        uint8_t* b = row + 4 * i;
        b[0] = uint8_t(v);
        b[1] = uint8_t(v >> 8);
        b[2] = uint8_t(v >> 16);
        b[3] = uint8_t(v >> 24);
    }
    return file.write(row, sizeof row);
}

template <typename Field>
bool writeByteRow(const Song& song, FileStream& file, Field field) {
    uint8_t row[MAX_INSTRUMENTS];
    for (int32_t i = 0; i < MAX_INSTRUMENTS; ++i) row[i] = static_cast<uint8_t>(song.instruments[i].*field);
    return file.write(row, sizeof row);
}

bool writeInstrumentBank(const Song& song, FileStream& file) {
    bool ok = file.writeI32(song.currentInstrument);
    for (int32_t i = 0; i < MAX_INSTRUMENTS && ok; ++i)
        ok = writeStoredText(file, song.instruments[i].name, STORED_NAME);
    ok = ok && writeByteRow(song, file, &Instrument::newNoteAction);
    // The order of this list is the order of the rows in the file, so a field moved here changes
    // the format. All pointers in one such list must have the same member type, and the byte-sized
    // fields go through their own loop below.
    for (auto field : {&Instrument::ampAttack, &Instrument::ampDecay, &Instrument::ampSustain, &Instrument::ampRelease,
                       &Instrument::filterAttack, &Instrument::filterDecay, &Instrument::filterSustain,
                       &Instrument::filterRelease, &Instrument::cutoff, &Instrument::resonance,
                       &Instrument::envelopeAmount, &Instrument::filterType, &Instrument::pan})
        ok = ok && writeIntRow(song, file, field);
    for (auto field : {&Instrument::randomPan, &Instrument::randomCutoff, &Instrument::randomResonance})
        ok = ok && writeByteRow(song, file, field);
    return ok && file.writeI32(song.currentLayer);
}

bool writeLayer(const WaveLayer& layer, FileStream& file);

// The lengths of a run of empty layers (zeros) go out in one write.
bool writeWaveLayers(const Song& song, FileStream& file) {
    // Long enough for an instrument whose layers are all empty, which is the longest run that can
    // build up before it is flushed.
    static constexpr uint8_t ZEROS[4 * MAX_WAVE_LAYERS] = {};
    bool ok = true;
    for (int32_t i = 0; i < MAX_INSTRUMENTS && ok; ++i) {
        const auto& layers = song.instruments[i].layers;
        size_t emptyRun = 0;
        for (const WaveLayer& layer : layers) {
            if (!layer.filled()) {
                ++emptyRun;
                continue;
            }
            // The pending zeros must go out before the filled layer, because a layer is known only
            // by its position. With layers 0 and 1 empty and layer 2 filled, 8 zero bytes precede
            // the record of layer 2.
            ok = ok && file.write(ZEROS, 4 * emptyRun) && writeLayer(layer, file);
            emptyRun = 0;
        }
        // Flushes the empty layers after the last filled one; for an instrument without samples
        // this is the only write.
        ok = ok && file.write(ZEROS, 4 * emptyRun);
    }
    return ok;
}

bool writeLayer(const WaveLayer& layer, FileStream& file) {
    if (!layer.filled()) return file.writeU32(0);
    // The stored flag promises a second block of `length` samples, so it is set only when the
    // right channel's data exists.
    const bool stereo = layer.stereo && layer.dataRight;
    bool ok = file.writeU32(layer.length) && writeStoredText(file, layer.name, STORED_NAME) &&
              file.writeU16(layer.volume) && file.writeI16(static_cast<int16_t>(layer.tune)) &&
              file.writeU32(layer.loopStart) && file.writeU32(layer.loopEnd) && file.writeU8(layer.loopType) &&
              file.writeBool(stereo) && writeSamples(file, layer.dataLeft.get(), layer.length);
    return ok && (!stereo || writeSamples(file, layer.dataRight.get(), layer.length));
}

// Entry k carries the volume of the wire that leaves the machine through output slot k, as its
// destination holds it; the other entries keep the machine's own input volumes.
std::array<float, MAX_CONNECTIONS> storedWireVolumes(const Song& song, int32_t slot) {
    // The slot must hold a machine; writeMachines calls this only for slots it has found occupied.
    const Machine& m = *song.machines[slot];
    std::array<float, MAX_CONNECTIONS> volumes{};
    for (int j = 0; j < MAX_CONNECTIONS; ++j) volumes[j] = m.inputVolume[j];
    // Looks in each destination for the first input wired back to this slot. If output 1 of
    // machine 2 leads to machine 5, and input 3 of machine 5 comes from machine 2, entry 1 becomes
    // inputVolume[3] of machine 5. An output without a destination, or one whose destination has
    // no such input, leaves its entry alone.
    for (int k = 0; k < MAX_CONNECTIONS; ++k) {
        const Machine* d = m.outputConnected[k] ? song.machine(m.outputs[k]) : nullptr;
        if (!d) continue;
        for (int i = 0; i < MAX_CONNECTIONS; ++i) {
            if (d->inputConnected[i] && d->inputs[i] == slot) {
                volumes[k] = d->inputVolume[i];
                break;
            }
        }
    }
    return volumes;
}

// A native block kept for a missing plug-in records no length for the plug-in's data: reading finds
// where its common fields begin. True when that finds them where this save puts them; a placeholder
// whose block would not read back as itself (only after damage or edits that make some of the data
// look like machine fields) is saved as a plain Dummy instead, so that the rest of the song reads.
bool keptBlockReadsBack(const Song& song, int32_t slot, Dummy& dummy,
                        const std::array<float, MAX_CONNECTIONS>& wireVolumes) {
    // The caller must have checked that the placeholder has a kept block. Other types of block
    // pass without a trial.
    if (dummy.kept()->type() != MACHINE_PLUGIN) return true;
    // The trial save goes to memory. SaveData then runs a second time for the real file, so it has
    // to give the same bytes both times.
    FileStream record;
    record.createMemory();
    if (!dummy.SaveData(record, wireVolumes)) return false;
    // The search may depend on what follows the record, so the start of the next occupied slot's
    // record (position and type, 12 bytes) is appended. The test for an occupied slot is the one
    // writeMachines uses.
    int32_t next = slot + 1;
    while (next < MAX_MACHINES && !(song.isActive(next) && song.machines[next])) ++next;
    const bool another = next < MAX_MACHINES;
    if (another) {
        const Machine& n = *song.machines[next];
        if (!record.writeI32(n.x) || !record.writeI32(n.y) || !record.writeI32(n.fileType())) return false;
    }
    const std::vector<uint8_t>& bytes = record.written();
    return searchFindsNativeData(ByteReader(bytes.data(), bytes.size()), another);
}

bool writeMachines(const Song& song, FileStream& file) {
    uint8_t active[MAX_MACHINES];
    // A slot marked active but without a machine is stored as 0, since a 1 promises a record in
    // the section below.
    for (int32_t i = 0; i < MAX_MACHINES; ++i) active[i] = song.isActive(i) && song.machines[i] ? 1 : 0;
    bool ok = file.write(active, sizeof active);
    for (int32_t i = 0; i < MAX_MACHINES && ok; ++i) {
        if (!active[i]) continue;
        Machine& m = *song.machines[i];
        const std::array<float, MAX_CONNECTIONS> volumes = storedWireVolumes(song, i);
        auto* dummy = keptBlockOf(&m) ? static_cast<Dummy*>(&m) : nullptr;
        if (dummy && !keptBlockReadsBack(song, i, *dummy, volumes)) {
            // The type written here has to be MACHINE_DUMMY and not the machine's own file type,
            // because the record after it has the plain layout.
            ok = file.writeI32(m.x) && file.writeI32(m.y) && file.writeI32(MACHINE_DUMMY) &&
                 dummy->savePlainRecord(file, volumes);
            continue;
        }
        ok = file.writeI32(m.x) && file.writeI32(m.y) && file.writeI32(m.fileType()) && m.SaveData(file, volumes);
    }
    return ok;
}

bool writeAppendix(const Song& song, FileStream& file) {
    bool ok = writeByteRow(song, file, &Instrument::tempoSync) && writeIntRow(song, file, &Instrument::syncLines);
    return ok && file.write(song.effectBus, sizeof song.effectBus);
}

} // namespace

// Although the song is const, saving changes it: writeVstTable renumbers the table indexes of its
// VST machines and kept blocks.
bool writeSong(const Song& song, FileStream& file) {
    return file.write(SONG_MAGIC, sizeof SONG_MAGIC) && writeHeader(song, file) && writePatterns(song, file) &&
           writeInstrumentBank(song, file) && writeWaveLayers(song, file) && writeVstTable(song, file) &&
           writeMachines(song, file) && writeAppendix(song, file) && writeChunkSection(song, file);
}

} // namespace vantor
