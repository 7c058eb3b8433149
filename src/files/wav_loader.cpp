/*
 * Decodes a WAV file held in memory into a wave layer of 16-bit samples. decodeWav tests the form
 * letters, reads the encoding from the "fmt " chunk, then looks for the data at its usual place
 * and walks the chunks if it is not there. The frame count is settled from both the declared size
 * and the bytes present before the layer is allocated and filled. Readers are passed by value to
 * the helpers, so their seeks leave the caller's position alone.
 */
#include "files/wav_loader.h"

#include <algorithm>
#include <cstring>

#include "engine/system/messages.h"
#include "engine/song/text_field.h"
#include "files/chunk_walker.h"

namespace vantor {

namespace {

constexpr uint32_t WAVE_LETTER_PRODUCT = 87u * 65u * 86u * 69u;  // "WAVE", in any order
constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
// The sub-format GUID of an extensible header after its leading format tag.
constexpr uint8_t EXTENSIBLE_GUID_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

struct SampleEncoding {
    uint16_t channels = 0;
    uint16_t bytes = 0;  // per sample: 1 unsigned, 2..4 signed integer, or 4 float
    bool isFloat = false;
    uint32_t rate = 0;
};

bool tagAt(ByteReader file, size_t offset, std::string_view tag) { return file.seek(offset) && file.expect(tag); }

// Gives 0 when the offset lies beyond the file, so callers need no check of their own.
uint8_t byteAt(ByteReader file, size_t offset) {
    uint8_t v = 0;
    if (file.seek(offset)) file.readU8(v);
    return v;
}

bool passesWaveTest(ByteReader file) {
    uint8_t letters[4];
    if (!file.seek(8) || !file.read(letters, 4)) return false;
    // Four bytes multiply to at most 255^4, which still fits in 32 bits, so the product cannot
    // wrap.
    return uint32_t(letters[0]) * letters[1] * letters[2] * letters[3] == WAVE_LETTER_PRODUCT;
}

// Reads the "fmt " chunk into an encoding; false (with the problem) for formats that cannot be loaded.
bool readEncoding(ByteReader fmt, std::string_view path, SampleEncoding& encoding, std::string& problem) {
    constexpr size_t PCM_FORMAT_BYTES = 16;
    // With these 16 bytes present, the six reads of the basic fields below cannot run short, which
    // is why their results are not tested.
    if (fmt.size() < PCM_FORMAT_BYTES) {
        problem = formatMessage("%.*s\nThe file ends inside its header.", int(path.size()), path.data());
        return false;
    }
    uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0, extensionSize = 0, validBits = 0, subTag = 0;
    uint32_t rate = 0, byteRate = 0, channelMask = 0;
    fmt.readU16(tag);
    fmt.readU16(channels);
    fmt.readU32(rate);
    fmt.readU32(byteRate);
    fmt.readU16(blockAlign);
    fmt.readU16(bits);
    uint16_t format = tag;
    if (tag == FORMAT_EXTENSIBLE) {
        uint8_t guidTail[14] = {};
        const bool complete = fmt.readU16(extensionSize) && fmt.readU16(validBits) && fmt.readU32(channelMask) &&
                              fmt.readU16(subTag) && fmt.read(guidTail, sizeof guidTail);
        // The sub-format tag counts only when the extension is complete and the rest of its GUID
        // matches. Otherwise the format becomes 0, which neither test below accepts.
        format = complete && std::memcmp(guidTail, EXTENSIBLE_GUID_TAIL, sizeof guidTail) == 0 ? subTag : 0;
    }
    // Rounds up to whole bytes: 12 bits take 2 bytes and 20 bits take 3.
    const uint16_t bytes = static_cast<uint16_t>((bits + 7) / 8);
    const bool pcm = format == FORMAT_PCM && bytes >= 1 && bytes <= 4;
    // Float needs exactly 32 bits, so `bytes` is 4 here and convertSample can read four bytes.
    const bool ieeeFloat = format == FORMAT_FLOAT && bits == 32;
    if ((pcm || ieeeFloat) && (channels == 1 || channels == 2)) {
        encoding = {channels, bytes, ieeeFloat, rate};
        return true;
    }
    problem = formatMessage("%.*s\nThis WAV format cannot be loaded (format tag 0x%04X, %u bits, %u channels). "
                            "Vantor loads 8, 16, 24 and 32-bit PCM and 32-bit float WAV files, mono or stereo.",
                            int(path.size()), path.data(), unsigned(format), unsigned(bits), unsigned(channels));
    return false;
}

int16_t convertSample(const uint8_t* p, const SampleEncoding& encoding) {
    if (encoding.isFloat) {
        // The bits are put together low byte first and copied into the float, so neither the
        // host's byte order nor the alignment of `p` matters.
        const uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        float x;
        std::memcpy(&x, &bits, 4);
        return floatToSample16(x);
    }
    // Unsigned 8-bit values are spread around zero: 0 gives -32767, 128 gives 1 and 255 gives
    // 32513.
    if (encoding.bytes == 1) return static_cast<int16_t>(p[0] * 256 - 32767);
    // Wider integers keep their top 16 bits.
    const size_t top = encoding.bytes - 2;
    // For the 24-bit bytes 56 34 12, `top` is 1 and the result is 0x1234; for 16 bits `top` is 0
    // and both bytes are kept.
    return static_cast<int16_t>(uint16_t(p[top] | p[top + 1] << 8));
}

// The data chunk where the canonical header places it: at 20 + the fmt size, or past one "LIST" chunk
// that follows "fmt ". `afterData` is where a "smpl" chunk directly following the data would begin.
bool findCanonicalData(ByteReader file, ByteReader& data, uint32_t& declared, size_t& afterData) {
    // Offset 16 holds the low byte of the fmt size. With the usual 16, the "data" tag is expected
    // at 36, its size at 40 and the samples at 44.
    size_t t = byteAt(file, 16);
    // Steps over the list's 8-byte header and its body: with a fmt size of 16 and a list of 26
    // bytes, `t` becomes 50 and "data" is looked for at 70. A wrong guess fails the tag test
    // below, and the caller then walks the chunks.
    if (tagAt(file, t + 20, "LIST")) t += byteAt(file, t + 24) + 8;
    if (!tagAt(file, t + 20, "data") || !file.seek(t + 24) || !file.readU32(declared)) return false;
    data = file.sub(declared);
    afterData = t + 28 + size_t(declared);
    return true;
}

// A single-loop "smpl" body sets the layer's forward loop; any other loop count leaves it without one.
void readLoop(ByteReader smpl, WaveLayer& layer) {
    uint32_t loops = 0, start = 0, end = 0;
    // Offsets count from the chunk's body: the loop count is at 28, and the first loop's start and
    // end are at 44 and 48. A body too short for them leaves the layer unchanged.
    if (!smpl.seek(28) || !smpl.readU32(loops) || loops != 1) return;
    if (!smpl.seek(44) || !smpl.readU32(start) || !smpl.readU32(end)) return;
    layer.loopStart = start;
    layer.loopEnd = end;
    layer.loopType = LOOP_FORWARD;
}

} // namespace

DecodeResult decodeWav(ByteReader file, std::string_view path, DecodedSample& out, std::string& problem) {
    if (!passesWaveTest(file)) {
        problem = "not a WAV file";
        return DecodeResult::NotRecognised;
    }
    // The chunks begin after the 12 bytes of RIFF tag, size and form letters.
    file.seek(12);
    const ByteReader chunks = file.sub(file.remaining());
    const auto riff = ChunkWalker::SizeOrder::LittleEndian;

    Chunk fmt;
    if (!ChunkWalker(chunks, riff).find("fmt ", fmt)) {
        problem = formatMessage("%.*s\nThe WAV file has no \"fmt \" chunk.", int(path.size()), path.data());
        return DecodeResult::Refused;
    }
    SampleEncoding encoding;
    if (!readEncoding(fmt.body, path, encoding, problem)) return DecodeResult::Refused;

    ByteReader data;
    uint32_t declared = 0;
    size_t afterData = 0;
    Chunk smpl;
    bool hasLoop = false;
    if (findCanonicalData(file, data, declared, afterData)) {
        if (tagAt(file, afterData, "smpl")) {
            // Skips the chunk's tag and size. The body given to readLoop runs to the end of the
            // file, and only its fixed offsets are read.
            file.seek(afterData + 8);
            smpl.body = file.sub(file.remaining());
            hasLoop = true;
        }
    } else {
        Chunk chunk;
        if (!ChunkWalker(chunks, riff).find("data", chunk)) {
            problem = noSampleDataProblem(path);
            return DecodeResult::Refused;
        }
        data = chunk.body;
        declared = chunk.declaredSize;
    }
    // A loop chunk may also stand elsewhere, for instance before the data, so the walk looks for
    // it when none directly follows.
    if (!hasLoop) hasLoop = ChunkWalker(chunks, riff).find("smpl", smpl);

    // Frames the header declares, cut to those the file holds; a frame cut short is completed with zeros.
    const size_t channels = encoding.channels;
    // Counts whole samples only; stray bytes of a last, incomplete one are ignored.
    const size_t samplesPresent = data.size() / encoding.bytes;
    // For 16-bit stereo, 400 declared bytes make 100 frames. If only 202 bytes are present, they
    // hold 101 samples, rounded up to 51 frames, and the smaller number wins. readEncoding has
    // already limited bytes and channels to values above 0, so the divisions are defined.
    const uint64_t frames = std::min<uint64_t>(
        {declared / (encoding.bytes * channels), (samplesPresent + channels - 1) / channels, UINT32_MAX});
    if (frames == 0) {
        problem = noSampleDataProblem(path);
        return DecodeResult::Refused;
    }
    WaveLayer& layer = out.layer;
    if (!allocateLayer(layer, static_cast<uint32_t>(frames), channels == 2, path, problem))
        return DecodeResult::Refused;
    int16_t* targets[2] = {layer.dataLeft.get(), layer.dataRight.get()};
    const uint8_t* bytes = data.data();
    for (size_t f = 0; f < frames; ++f) {
        for (size_t c = 0; c < channels; ++c) {
            const size_t index = f * channels + c;
            // In that example the last frame's left sample has index 100 and is read, while index
            // 101 lies past the data and becomes 0.
            targets[c][f] = index < samplesPresent ? convertSample(bytes + index * encoding.bytes, encoding) : 0;
        }
    }
    if (hasLoop) readLoop(smpl.body, layer);
    setSampleName(layer.name, path);
    out.instrumentName = DecodedSample::InstrumentName::FileName;
    out.sampleRate = encoding.rate;
    return DecodeResult::Decoded;
}

bool loadWav(Song& song, int32_t instrument, int32_t layer, const std::string& path, SampleLoadReport* report) {
    return loadSampleFile(song, instrument, layer, path, decodeWav, report);
}

} // namespace vantor
