/*
 * Reads and writes the VST parts of a song file: table entries, machine tails and the chunk
 * section. The readers report failure by returning false and may leave their output partly filled.
 * Chunk owners are found from the end: the last four bytes give the count, which locates the tag
 * and slots, then the chunks are walked from the start.
 */
#include "plugins/vst/vst_song_data.h"

#include "engine/disk/file_stream.h"
#include "engine/system/messages.h"
#include "plugins/library/plugin_file_name.h"

namespace vantor {

bool readVstTableEntry(ByteReader& reader, VstTableEntry& entry) {
    entry = VstTableEntry{};
    if (!reader.readBool(entry.present)) return false;
    if (!entry.present) return true;
    bool ok = reader.read(entry.fileName, sizeof entry.fileName);
    ok = reader.readI32(entry.parameterCount) && ok;
    // A name in the file may fill all 128 bytes, so it is terminated before lower-casing.
    entry.fileName[sizeof entry.fileName - 1] = '\0';
    lowerCaseInPlace(entry.fileName);
    // Widening to 64 bits keeps a huge count from wrapping past the test; 10 parameters need 40
    // bytes left.
    return ok && entry.parameterCount >= 0 && static_cast<uint64_t>(entry.parameterCount) * 4 <= reader.remaining();
}

bool writeEmptyVstTableEntries(FileStream& file, int count) {
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) ok = file.writeU8(0);
    return ok;
}

bool readVstMachineTail(ByteReader& reader, VstMachineTail& tail) {
    bool ok = reader.readBool(tail.present);
    ok = reader.readI32(tail.tableIndex) && ok;
    return reader.readU8(tail.spare) && ok;
}

bool writeVstMachineTail(FileStream& file, const VstMachineTail& tail) {
    return file.writeBool(tail.present) && file.writeI32(tail.tableIndex) && file.writeU8(tail.spare);
}

bool readOwnedChunks(ByteReader section, std::vector<OwnedChunk>& chunks) {
    chunks.clear();
    const size_t size = section.size();
    if (size < sizeof CHUNK_OWNERS_TAG + 4) return false;
    int32_t count = 0;
    ByteReader end(section.data() + size - 4, 4);
    end.readI32(count);
    if (count < 1 || count > 128 || size_t(count) + sizeof CHUNK_OWNERS_TAG + 4 > size) return false;
    // With chunks of 10 and 20 bytes the body takes 14 + 24 = 38; size is 52, so the tag is at 52
    // - 4 - 2 - 8 = 38.
    const size_t tagAt = size - 4 - size_t(count) - sizeof CHUNK_OWNERS_TAG;
    ByteReader trailer(section.data() + tagAt, size - tagAt);
    if (!trailer.expect(CHUNK_OWNERS_TAG, sizeof CHUNK_OWNERS_TAG)) return false;
    ByteReader body(section.data(), tagAt);
    int32_t previous = -1;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t slot = 0;
        trailer.readU8(slot);
        // Starting from -1 admits slot 0; a repeated or descending slot fails.
        if (slot <= previous || slot >= 128) return false;
        previous = slot;
        const size_t at = body.position();
        int32_t length = 0;
        if (!body.readI32(length) || length < 0 || !body.skip(size_t(length))) return false;
        chunks.push_back({slot, ByteReader(section.data() + at, 4 + size_t(length))});
    }
    // Bytes left between the last chunk and the tag also fail the section.
    return body.atEnd();
}

bool writeChunkOwners(FileStream& file, const std::vector<uint8_t>& slots) {
    return file.write(CHUNK_OWNERS_TAG, sizeof CHUNK_OWNERS_TAG) && file.write(slots.data(), slots.size()) &&
           file.writeI32(static_cast<int32_t>(slots.size()));
}

std::string vstMissingMessage(const char* fileNameOrPath) {
    return formatMessage("Missing VST plug-in \"%s\"", fileNameOrPath);
}

} // namespace vantor
