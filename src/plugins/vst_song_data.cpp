/*
 * Reads and writes the song file's records about VST plug-ins: table entries and the tail of a
 * machine block. Readers collect failures into one result, while writers stop at the first.
 */
#include "plugins/vst_song_data.h"

#include "engine/file_stream.h"
#include "engine/messages.h"
#include "plugins/plugin_file_name.h"

namespace vantor {

bool readVstTableEntry(ByteReader& reader, VstTableEntry& entry) {
    entry = VstTableEntry{};
    if (!reader.readBool(entry.present)) return false;
    // An absent entry is one byte long and still a success, so callers must check present.
    if (!entry.present) return true;
    bool ok = reader.read(entry.fileName, sizeof entry.fileName);
    ok = reader.readI32(entry.parameterCount) && ok;
    entry.fileName[sizeof entry.fileName - 1] = '\0';
    lowerCaseInPlace(entry.fileName);
    // Each parameter needs four bytes: 1000 need 4000. The 64-bit product keeps a huge count from
    // wrapping.
    return ok && entry.parameterCount >= 0 && static_cast<uint64_t>(entry.parameterCount) * 4 <= reader.remaining();
}

bool writeEmptyVstTableEntries(FileStream& file, int count) {
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) ok = file.writeU8(0);
    return ok;
}

bool readVstMachineTail(ByteReader& reader, VstMachineTail& tail) {
    bool ok = reader.readBool(tail.present);
    // The read stands before ok, so it runs even after a failure.
    ok = reader.readI32(tail.tableIndex) && ok;
    return reader.readU8(tail.spare) && ok;
}

bool writeVstMachineTail(FileStream& file, const VstMachineTail& tail) {
    return file.writeBool(tail.present) && file.writeI32(tail.tableIndex) && file.writeU8(tail.spare);
}

std::string vstMissingMessage(const char* fileNameOrPath) {
    return formatMessage("Missing VST plug-in \"%s\"", fileNameOrPath);
}

} // namespace vantor
