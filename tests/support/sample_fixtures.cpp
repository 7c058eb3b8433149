/*
 * Assembles small WAV, IFF and AIFF files in memory, byte by byte. The work goes from the inside
 * out: a body function lays out the fields, a chunk function adds tag, size and padding, and a
 * file function adds the outer header, with cat joining the pieces at each level. Sizes are taken
 * from the finished bytes, so the inner part must be complete before it is wrapped. The seed
 * functions at the end of each group combine these into named files, and write a chunk header by
 * hand where its size has to be wrong.
 */
#include "support/sample_fixtures.h"

namespace vantor::test {

Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }
// Shifts fix the byte order whatever the host's own order is.
Bytes le16(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
Bytes le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
Bytes be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }
Bytes repeatByte(uint8_t value, size_t count) { return Bytes(count, value); }

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes riffChunk(std::string_view tag, const Bytes& body) {
    Bytes out = cat({text(tag), le32(uint32_t(body.size())), body});
    // The pad byte is not counted in the size field: a body of 27 bytes states 27 but takes up 28,
    // and a reader has to skip the extra one.
    if (body.size() & 1) out.push_back(0);
    return out;
}

Bytes iffChunk(std::string_view tag, const Bytes& body) {
    Bytes out = cat({text(tag), be32(uint32_t(body.size())), body});
    if (body.size() & 1) out.push_back(0);
    return out;
}

Bytes wavFile(const Bytes& chunks, std::string_view form) {
    // The size covers the form type and the chunks but not the 8 bytes before them, so it is the
    // file length minus 8.
    return cat({text("RIFF"), le32(uint32_t(chunks.size() + 4)), text(form), chunks});
}

Bytes fmtBody(uint16_t formatTag, uint16_t channels, uint16_t bits) {
    // Bits are rounded up to whole bytes: 24-bit stereo gives 2 * 3 = 6 bytes a frame, and 4-bit
    // mono gives 1.
    const uint16_t align = uint16_t(channels * ((bits + 7) / 8));
    return cat({le16(formatTag), le16(channels), le32(44100), le32(44100u * align), le16(align), le16(bits)});
}

Bytes extensibleFmtBody(uint16_t subFormat, uint16_t channels, uint16_t bits) {
    const Bytes guidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    // 22 counts the bytes after itself: 2 for the valid bits, 4 for the channel mask and 16 for
    // the format id, whose first two bytes are subFormat.
    return cat({fmtBody(0xFFFE, channels, bits), le16(22), le16(bits), le32(channels == 2 ? 3 : 4), le16(subFormat),
                guidTail});
}

Bytes smplBody(const std::vector<std::pair<uint32_t, uint32_t>>& loops) {
    // Nine fields make 36 bytes, with the loop count in the eighth, and each loop adds 24 more.
    // The count comes from the list, so it always matches the entries that follow.
    Bytes out = cat(
        {le32(0), le32(0), le32(22675), le32(60), le32(0), le32(0), le32(0), le32(uint32_t(loops.size())), le32(0)});
    uint32_t id = 0;
    for (const auto& [start, end] : loops)
        out = cat({out, le32(id++), le32(0), le32(start), le32(end), le32(0), le32(0)});
    return out;
}

Bytes samples16(const std::vector<int16_t>& values) {
    Bytes out;
    for (int16_t v : values) {
        out.push_back(uint8_t(v));
        // Converted to unsigned before the shift, so -1000 is 0xFC18 and is stored as 18 FC.
        out.push_back(uint8_t(uint16_t(v) >> 8));
    }
    return out;
}

Bytes iffFile(std::string_view type, const Bytes& chunks) {
    return cat({text("FORM"), be32(uint32_t(chunks.size() + 4)), text(type), chunks});
}

Bytes vhdrBody(uint32_t oneShot, uint32_t repeat, uint32_t cycle) {
    return cat({be32(oneShot), be32(repeat), be32(cycle), {0xAC, 0x44, 1, 0}, be32(0x10000)});
}

Bytes aiffFile(const Bytes& chunks, std::string_view form) {
    return cat({text("FORM"), be32(uint32_t(chunks.size() + 4)), text(form), chunks});
}

namespace {
Bytes be16(uint16_t v) { return {uint8_t(v >> 8), uint8_t(v)}; }

// The 80-bit extended float of a whole rate: exponent 16383 + the top bit's position, then the
// mantissa with its leading one.
Bytes extendedRate(uint32_t rate) {
    // Zero has no top bit, so the search below would never end; ten zero bytes are the encoding of
    // 0.
    if (rate == 0) return Bytes(10, 0);
    int top = 31;
    while (!(rate >> top & 1)) --top;
    // Moves the top bit to bit 63. For 44100 the top bit is 15, so the exponent is 16398 and the
    // bytes are 40 0E AC 44 followed by six zeros.
    const uint64_t mantissa = uint64_t(rate) << (63 - top);
    Bytes out = be16(uint16_t(16383 + top));
    for (int i = 7; i >= 0; --i) out.push_back(uint8_t(mantissa >> (i * 8)));
    return out;
}
} // namespace

Bytes commBody(uint16_t channels, uint32_t frames, uint16_t bits, uint32_t rate) {
    return cat({be16(channels), be32(frames), be16(bits), extendedRate(rate)});
}

Bytes markBody(const std::vector<std::pair<uint16_t, uint32_t>>& markers) {
    // The count is followed by 8 bytes a marker, so two markers give a body of 18 bytes.
    Bytes out = be16(uint16_t(markers.size()));
    for (const auto& [id, frame] : markers) out = cat({out, be16(id), be32(frame), {0, 0}});  // empty name, padded
    return out;
}

Bytes instBody(uint16_t sustainMode, uint16_t beginMarker, uint16_t endMarker) {
    // Loop points are given as marker ids, not frames: in loop.aiff ids 1 and 2 lead through the
    // MARK chunk to frames 1 and 3.
    return cat({{60, 0, 0, 127, 1, 127}, be16(0), be16(sustainMode), be16(beginMarker), be16(endMarker),
                be16(0), be16(0), be16(0)});
}

Bytes ssndBody(const Bytes& frames) { return cat({be32(0), be32(0), frames}); }

Bytes samplesBE16(const std::vector<int16_t>& values) {
    Bytes out;
    for (int16_t v : values) out = cat({out, be16(uint16_t(v))});
    return out;
}

std::vector<std::pair<std::string, Bytes>> aiffSeeds() {
    // 16 bytes, read as 8 mono or 4 stereo frames depending on the COMM chunk beside them.
    const Bytes frames = samplesBE16({0, 1000, -1000, 32767, -32768, 5, 6, 7});
    // The truncated file promises 100000 stereo frames of 4 bytes, and 400008 is that plus the 8
    // bytes of offset and block size. iffChunk would state the true size, so this header is
    // written out.
    return {
        {"mono16.aiff", aiffFile(cat({iffChunk("COMM", commBody(1, 8, 16, 44100)), iffChunk("SSND", ssndBody(frames))}))},
        {"loop.aiff", aiffFile(cat({iffChunk("COMM", commBody(2, 4, 16, 22050)),
                                    iffChunk("MARK", markBody({{1, 1}, {2, 3}})), iffChunk("INST", instBody(1, 1, 2)),
                                    iffChunk("SSND", ssndBody(frames))}))},
        {"signed8.aiff", aiffFile(cat({iffChunk("COMM", commBody(1, 4, 8, 8000)),
                                       iffChunk("SSND", ssndBody({0x00, 0x7F, 0x80, 0xFF}))}))},
        {"truncated.aiff", aiffFile(cat({iffChunk("COMM", commBody(2, 100000, 16, 44100)), text("SSND"),
                                         be32(400008), be32(0), be32(0), frames}))},
    };
}

std::vector<std::pair<std::string, Bytes>> wavSeeds() {
    const Bytes frames = samples16({0, 1000, -1000, 32767, -32768, 5, 6, 7});
    // Chunk order and padding vary on purpose: one file puts a 27-byte chunk, which needs a pad
    // byte, and the loop chunk ahead of the data. The truncated file states 1000000 data bytes but
    // holds 16, and the last uses format tag 2 with 4 bits instead of plain samples.
    return {
        {"mono16.wav", wavFile(cat({riffChunk("fmt ", fmtBody(1, 1, 16)), riffChunk("data", frames)}))},
        {"stereo8-list.wav", wavFile(cat({riffChunk("fmt ", fmtBody(1, 2, 8)), riffChunk("LIST", repeatByte('x', 26)),
                                          riffChunk("data", repeatByte(0x80, 12))}))},
        {"loop.wav", wavFile(cat({riffChunk("fmt ", fmtBody(1, 1, 16)), riffChunk("data", frames),
                                  riffChunk("smpl", smplBody({{1, 3}}))}))},
        {"junk-smpl-first.wav",
         wavFile(cat({riffChunk("JUNK", repeatByte(0, 27)), riffChunk("fmt ", fmtBody(1, 2, 16)),
                      riffChunk("smpl", smplBody({{0, 2}})), riffChunk("fact", le32(2)), riffChunk("data", frames)}))},
        {"extensible24.wav", wavFile(cat({riffChunk("fmt ", extensibleFmtBody(1, 2, 24)), riffChunk("fact", le32(2)),
                                          riffChunk("data", repeatByte(0x40, 12))}))},
        {"float.wav", wavFile(cat({riffChunk("fmt ", fmtBody(3, 1, 32)),
                                   riffChunk("data", cat({le32(0x3F000000), le32(0xBF800000)}))}))},
        {"int32.wav", wavFile(cat({riffChunk("fmt ", fmtBody(1, 1, 32)), riffChunk("data", le32(0x7FFFFFFF))}))},
        {"truncated.wav", wavFile(cat({riffChunk("fmt ", fmtBody(1, 2, 16)), text("data"), le32(1000000), frames}))},
        {"adpcm.wav", wavFile(cat({riffChunk("fmt ", fmtBody(2, 1, 4)), riffChunk("data", frames)}))},
    };
}

std::vector<std::pair<std::string, Bytes>> iffSeeds() {
    const Bytes body = {0x00, 0x7F, 0x80, 0xFF, 0x10, 0x20, 0x30, 0x40};
    // The short body differs from the truncated files above: its chunk size is true, but the
    // header claims 100000 samples where only 8 bytes follow. The 7-letter AUTH text is odd and so
    // needs a pad byte.
    return {
        {"named.iff", iffFile("8SVX", cat({iffChunk("NAME", cat({text("Snare"), repeatByte(0, 17)})),
                                           iffChunk("VHDR", vhdrBody(8, 0, 0)), iffChunk("BODY", body)}))},
        {"loop.iff", iffFile("8SVX", cat({iffChunk("VHDR", vhdrBody(8, 2, 4)), iffChunk("BODY", body)}))},
        {"annotated.iff", iffFile("8SVX", cat({iffChunk("VHDR", vhdrBody(8, 0, 0)), iffChunk("ANNO", text("made")),
                                               iffChunk("AUTH", text("someone")), iffChunk("CHAN", be32(2)),
                                               iffChunk("(c) ", text("2026")), iffChunk("BODY", body)}))},
        {"sixteen.iff", iffFile("16SV", cat({iffChunk("VHDR", vhdrBody(8, 4, 2)), iffChunk("BODY", body)}))},
        {"short-body.iff", iffFile("8SVX", cat({iffChunk("VHDR", vhdrBody(100000, 0, 0)), iffChunk("BODY", body)}))},
    };
}

} // namespace vantor::test
