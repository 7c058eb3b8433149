/*
 * Packs a probe result into report bytes and reads such bytes back. Encoder and decoder walk the
 * same fields in the same order, so a change to one needs the same change in the other.
 */
#include "plugins/scan_report.h"

#include "engine/byte_reader.h"
#include "engine/file_stream.h"
#include "plugins/short_text.h"

namespace vantor {

namespace {
constexpr char MAGIC[] = "VSR1";
}

std::vector<uint8_t> encodeScanReport(const ProbeResult& result) {
    FileStream out;
    out.createMemory();
    // The count 4 leaves out the array's terminating NUL.
    out.write(MAGIC, 4);
    const bool found = result.status == ProbeResult::Status::Found;
    // Every status but Found is written as 1, so a Crashed result would read back as NotPlugin
    // with its reason kept.
    out.writeU8(found ? 0 : 1);
    if (!found) {
        writeShortText(out, result.reason);
        return out.written();
    }
    out.writeI32(result.entry.mode);
    for (const std::string* t : {&result.entry.name, &result.entry.typeName, &result.entry.description,
                                 &result.entry.version})
        writeShortText(out, *t);
    return out.written();
}

bool decodeScanReport(const std::vector<uint8_t>& bytes, ProbeResult& out) {
    out = ProbeResult{};
    ByteReader r(bytes.data(), bytes.size());
    uint8_t status = 0;
    if (!r.expect(MAGIC, 4) || !r.readU8(status)) return false;
    bool ok = false;
    if (status == 0) {
        out.status = ProbeResult::Status::Found;
        int32_t mode = 0;
        // The chain stops at the first failed read, leaving the later texts empty; a mode other
        // than 0 or 1 also ends it.
        ok = r.readI32(mode) && (mode == 0 || mode == 1) && readShortText(r, out.entry.name) &&
             readShortText(r, out.entry.typeName) && readShortText(r, out.entry.description) &&
             readShortText(r, out.entry.version);
        out.entry.mode = mode;
    } else if (status == 1) {
        out.status = ProbeResult::Status::NotPlugin;
        ok = readShortText(r, out.reason);
    }
    // Bytes left over refuse the report, as does a status above 1, which leaves ok false.
    return ok && r.atEnd();
}

} // namespace vantor
