/*
 * Decodes an IFF sample held in memory into a mono 16-bit layer. decodeIff first walks the whole
 * chunk list, noting the name, voice header and body in whatever order they come, and converts
 * samples only afterwards, because the frame count needs both header and body. loadIff passes
 * decodeIff to loadSampleFile as the decoder for a file on disk.
 */
#include "files/iff_loader.h"

#include <algorithm>
#include <cstring>

#include "engine/song/text_field.h"
#include "files/chunk_walker.h"

namespace vantor {

namespace {

struct VoiceHeader {
    uint32_t oneShot = 0;
    uint32_t repeat = 0;
    uint32_t cycle = 0;
};

// The first three fields of the voice header, counted in samples.
VoiceHeader readVoiceHeader(ByteReader vhdr, bool sixteenBit) {
    bool ok = true;
    VoiceHeader h;
    h.oneShot = vhdr.readBE32(ok);
    h.repeat = vhdr.readBE32(ok);
    h.cycle = vhdr.readBE32(ok);
    // The 16-bit counts are taken as bytes, two to a sample: 8000 becomes 4000.
    if (sixteenBit) {
        h.oneShot /= 2;
        h.repeat /= 2;
        h.cycle /= 2;
    }
    return h;
}

void readName(ByteReader name, WaveLayer& layer) {
    // One byte more than is ever read, so the text stays terminated when the name fills the field.
    char text[sizeof layer.name] = {};
    name.readPartial(text, std::min(name.size(), sizeof text - 1));
    setText(layer.name, text);
}

} // namespace

DecodeResult decodeIff(ByteReader file, std::string_view path, DecodedSample& out, std::string& problem) {
    if (file.size() < 8) {
        problem = "not an IFF file";
        return DecodeResult::NotRecognised;
    }
    file.seek(8);
    // The form type stands at offset 8, and the chunks start at 12. Anything other than "16SV" is
    // decoded as 8-bit.
    const bool sixteenBit = file.expect("16SV");
    file.seek(12);
    ChunkWalker walker(file.sub(file.remaining()), ChunkWalker::SizeOrder::BigEndian);

    WaveLayer& layer = out.layer;
    VoiceHeader header;
    bool named = false, hasHeader = false;
    ByteReader body;
    bool hasBody = false;
    Chunk chunk;
    // The first chunk of each kind counts; repeats and other tags are passed over.
    while (walker.next(chunk)) {
        if (chunk.is("NAME") && !named) {
            readName(chunk.body, layer);
            named = true;
        } else if (chunk.is("VHDR") && !hasHeader) {
            header = readVoiceHeader(chunk.body, sixteenBit);
            hasHeader = true;
        } else if (chunk.is("BODY") && !hasBody) {
            body = chunk.body;
            hasBody = true;
        }
    }

    const size_t bytesPerSample = sixteenBit ? 2 : 1;
    // A header that promises more than the body holds is cut to the body. Without a voice header
    // the count stays 0 and the file is refused below.
    const uint32_t frames = static_cast<uint32_t>(std::min<uint64_t>(header.oneShot, body.size() / bytesPerSample));
    if (frames == 0) {
        problem = noSampleDataProblem(path);
        return DecodeResult::Refused;
    }
    if (!allocateLayer(layer, frames, false, path, problem)) return DecodeResult::Refused;
    int16_t* samples = layer.dataLeft.get();
    const uint8_t* bytes = body.data();
    for (uint32_t i = 0; i < frames; ++i) {
        // Multiplying by 257 puts an 8-bit sample in both halves of the word: 0x7F becomes 0x7F7F
        // (32639) and 0x80 becomes 0x8080 (-32640).
        samples[i] = sixteenBit ? static_cast<int16_t>(uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8))
                                : static_cast<int16_t>(uint16_t(bytes[i] * 257));
    }
    if (header.repeat != header.cycle) {
        layer.loopStart = header.repeat;
        // Added in 64 bits and capped, so a huge repeat plus cycle cannot wrap round to a small
        // loop end.
        layer.loopEnd = static_cast<uint32_t>(std::min<uint64_t>(uint64_t(header.repeat) + header.cycle, UINT32_MAX));
        layer.loopType = LOOP_FORWARD;
    }
    if (named) out.instrumentName = DecodedSample::InstrumentName::FileNameIfEmpty;
    return DecodeResult::Decoded;
}

bool loadIff(Song& song, int32_t instrument, int32_t layer, const std::string& path, SampleLoadReport* report) {
    return loadSampleFile(song, instrument, layer, path, decodeIff, report);
}

} // namespace vantor
