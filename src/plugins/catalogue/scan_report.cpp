/*
 * Packs one scan result into bytes and unpacks it again. Both directions walk the same fields in
 * the same order, so a change to the encoder needs the matching change in the decoder. The entry's
 * path and type are not sent: after decoding they hold their defaults, an empty path and type 8.
 * Decoding stops at the first field that does not fit.
 */
#include "plugins/catalogue/scan_report.h"

#include <algorithm>

#include "engine/disk/byte_reader.h"
#include "engine/disk/file_stream.h"
#include "plugins/catalogue/short_text.h"

namespace vantor {

namespace {
// The array also holds a closing NUL, a fifth byte that is neither written nor expected.
constexpr char MAGIC[] = "VSR1";
// Writer and reader share this bound: of 1030 parts the writer drops the last 6, and the reader
// refuses a count above 1024.
constexpr uint16_t MOST_PARTS = 1024;

// Status byte and fields of one result: 0 found, 1 not a plug-in, 2 a bundle of parts.
void encodeResult(FileStream& out, const ProbeResult& result, bool withUri) {
    // Any status but Found is written as 1, so Crashed would come back as NotPlugin with its
    // reason.
    const bool found = result.status == ProbeResult::Status::Found;
    // Parts are written with `withUri` set and so never as bundles, which matches the decoder
    // refusing status 2 inside a part.
    const bool bundle = found && !withUri && !result.parts.empty();
    out.writeU8(bundle ? 2 : found ? 0 : 1);
    if (bundle) {
        const size_t count = std::min<size_t>(result.parts.size(), MOST_PARTS);
        out.writeU16(static_cast<uint16_t>(count));
        for (size_t i = 0; i < count; ++i) encodeResult(out, result.parts[i], true);
        return;
    }
    if (!found) writeShortText(out, result.reason);
    else {
        out.writeI32(result.entry.mode);
        for (const std::string* t : {&result.entry.name, &result.entry.typeName, &result.entry.description,
                                     &result.entry.version})
            writeShortText(out, *t);
    }
    if (withUri) writeShortText(out, result.entry.uri);
}

bool decodeResult(ByteReader& r, ProbeResult& out, bool part) {
    uint8_t status = 0;
    if (!r.readU8(status)) return false;
    if (status == 2 && !part) {
        uint16_t count = 0;
        // An empty bundle is written as a plain found result, so a bundle of no parts is damage.
        if (!r.readU16(count) || count == 0 || count > MOST_PARTS) return false;
        out.status = ProbeResult::Status::Found;
        out.parts.resize(count);
        for (ProbeResult& p : out.parts)
            if (!decodeResult(r, p, true)) return false;
        return true;
    }
    bool ok = false;
    if (status == 0) {
        out.status = ProbeResult::Status::Found;
        int32_t mode = 0;
        ok = r.readI32(mode) && (mode == 0 || mode == 1) && readShortText(r, out.entry.name) &&
             readShortText(r, out.entry.typeName) && readShortText(r, out.entry.description) &&
             readShortText(r, out.entry.version);
        out.entry.mode = mode;
    } else if (status == 1) {
        out.status = ProbeResult::Status::NotPlugin;
        ok = readShortText(r, out.reason);
    }
    return ok && (!part || readShortText(r, out.entry.uri));
}
} // namespace

std::vector<uint8_t> encodeScanReport(const ProbeResult& result) {
    FileStream out;
    out.createMemory();
    out.write(MAGIC, 4);
    encodeResult(out, result, false);
    return out.written();
}

bool decodeScanReport(const std::vector<uint8_t>& bytes, ProbeResult& out) {
    // Removes what an earlier use left. After a failure `out` may still hold the fields read
    // before the damage.
    out = ProbeResult{};
    ByteReader r(bytes.data(), bytes.size());
    return r.expect(MAGIC, 4) && decodeResult(r, out, false) && r.atEnd();
}

} // namespace vantor
