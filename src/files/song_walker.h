#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/disk/byte_reader.h"
#include "engine/song/limits.h"
#include "plugins/vst/vst_song_data.h"

namespace vantor {

// Fields of a song file as stored, before any conversion to live values.
struct StoredHeader {
    char title[32];
    char author[32];
    char comments[128];
    int32_t bpm;
    int32_t tickLength;  // samples per tick at 44100 Hz
    uint8_t octave;
    uint8_t generatorBus[MAX_BUSES];
    uint8_t playOrder[MAX_SEQUENCE];
    int32_t playLength;
    int32_t tracks;
};

struct StoredInstrument {
    char name[32];
    uint8_t newNoteAction;
    int32_t ampAttack, ampDecay, ampSustain, ampRelease;
    int32_t filterAttack, filterDecay, filterSustain, filterRelease;
    int32_t cutoff, resonance, envelopeAmount, filterType, pan;
    uint8_t randomPan, randomCutoff, randomResonance;
};

struct StoredLayer {
    uint32_t length;
    char name[32];
    uint16_t volume;
    int16_t tune;
    uint32_t loopStart, loopEnd;
    uint8_t loopType;
    uint8_t stereo;
};

// Where one machine record lies: `offset` is just after its header (x, y, type), `size` the bytes the
// record's layout gives it.
// For a native plug-in block, `pluginData` is the length of the plug-in's own data.
struct MachineRecordSpan {
    int32_t slot, x, y, type;
    size_t offset;
    size_t size;
    size_t pluginData;
};

// Lengths of native plug-in data by the offset of their block (just after its header).
using NativeDataLengths = std::map<size_t, size_t>;

// Receives a song file's sections in file order from walkSong. The default does nothing, which makes
// a walk a check of the file's structure.
class SongSink {
public:
    virtual ~SongSink() = default;
    virtual void header(const StoredHeader&) {}
    // `cells` holds lines × 160 bytes.
    virtual void pattern(int32_t /*index*/, int32_t /*lines*/, const char (&/*name*/)[32], const uint8_t* /*cells*/) {}
    virtual void instrumentBank(int32_t /*currentInstrument*/, const StoredInstrument* /*instruments*/,
                                int32_t /*currentLayer*/) {}
    // `left` and `right` (null when mono) hold length little-endian int16 samples.
    virtual void waveLayer(int32_t /*instrument*/, int32_t /*layer*/, const StoredLayer&, const uint8_t* /*left*/,
                           const uint8_t* /*right*/) {}
    // A present entry; `values` holds its parameterCount float32 values, `stored` the entry's bytes
    // after its presence byte as the file holds them.
    virtual void vstEntry(int32_t /*index*/, const VstTableEntry&, const uint8_t* /*values*/, ByteReader /*stored*/) {}
    // The length of a native plug-in block's own data, which the file does not record: `block` starts
    // just after the block's header and reaches to the end of the file. False when the sink cannot
    // tell; the walk then looks for where the block's common fields begin.
    virtual bool nativeDataLength(ByteReader /*block*/, size_t& /*length*/) { return false; }
    virtual void machinesBegin() {}
    virtual void machine(const MachineRecordSpan&) {}
    virtual void machinesEnd() {}
    // The optional trailing sections: each is called only when the file holds it in full (a file that
    // ends inside one is damaged).
    virtual void tempoSync(const uint8_t* /*row*/) {}
    virtual void syncLines(const int32_t* /*row*/) {}
    virtual void effectBus(const uint8_t* /*bus*/) {}  // null when the file ends before it
    // A chunk section without owners: `rest` holds everything after its marker.
    virtual void chunkSection(ByteReader& /*rest*/) {}
    // A chunk section whose trailer names each chunk's machine slot.
    virtual void ownedChunks(const std::vector<OwnedChunk>& /*chunks*/) {}
};

// Whether a native block whose plug-in is missing reads back with the length of plug-in data it has:
// `block` holds the block after its header, then the next record's header when `another` follows.
bool searchFindsNativeData(ByteReader block, bool another);

// Walks a song file from just after its magic, checking every count and length against the storage
// and against what the file still holds. Returns null when the file is sound, otherwise what is wrong.
// The walk itself never changes anything but the sink.
const char* walkSong(ByteReader reader, SongSink& sink);

} // namespace vantor
