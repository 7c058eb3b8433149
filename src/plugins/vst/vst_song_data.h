#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/disk/byte_reader.h"

namespace vantor {

class FileStream;

// The song file's VST plug-in table: 256 entries, each a presence byte; a present entry goes on with
// the library file name (128 bytes), the parameter count and that many float32 values (0.0..1.0).
constexpr int VST_TABLE_ENTRIES = 256;
constexpr size_t VST_FILE_NAME_SIZE = 128;

struct VstTableEntry {
    bool present = false;
    char fileName[VST_FILE_NAME_SIZE] = {};  // lower-cased, always terminated
    int32_t parameterCount = 0;
};

// Reads one entry up to its parameter values, leaving the reader at the first value. False when the
// file ends first or the values do not fit in the rest of the file.
bool readVstTableEntry(ByteReader& reader, VstTableEntry& entry);
bool writeEmptyVstTableEntries(FileStream& file, int count);

// What follows the common machine record in a VST machine's block (types 9 and 10).
struct VstMachineTail {
    bool present = true;     // always 1 when saved; the machine restores only when set
    int32_t tableIndex = 0;  // the VST table entry holding the machine's plug-in
    uint8_t spare = 0;
};
constexpr size_t VST_MACHINE_TAIL_SIZE = 6;

bool readVstMachineTail(ByteReader& reader, VstMachineTail& tail);
bool writeVstMachineTail(FileStream& file, const VstMachineTail& tail);

// The chunk section at the end of the file: a marker byte, then one chunk (an int32 size and that
// many bytes) per VST machine whose plug-in keeps its state in program chunks, in slot order. Readers
// that only know this read the chunks of the plug-ins they loaded in slot order and stop, so a
// missing plug-in's chunk went to the next machine. Files written now mark the section with
// CHUNKS_WITH_OWNERS and end it with a trailer naming each chunk's machine slot:
//   "VNTCHOWN" | one slot byte per chunk, ascending | int32 chunk count
// The first four bytes of the trailer, read as a chunk size, are larger than any file.
constexpr uint8_t CHUNKS_WITHOUT_OWNERS = 1;
constexpr uint8_t CHUNKS_WITH_OWNERS = 2;
inline constexpr char CHUNK_OWNERS_TAG[8] = {'V', 'N', 'T', 'C', 'H', 'O', 'W', 'N'};

struct OwnedChunk {
    int32_t slot;
    ByteReader chunk;  // the chunk's size and bytes, as loadChunk reads them
};

// Reads the chunks and their trailer from `section`, the bytes after a CHUNKS_WITH_OWNERS marker up
// to the end of the file. False when they do not fill it exactly as the trailer says.
bool readOwnedChunks(ByteReader section, std::vector<OwnedChunk>& chunks);
// The trailer after the chunks of `slots`.
bool writeChunkOwners(FileStream& file, const std::vector<uint8_t>& slots);

// The message for a plug-in that is not found or does not load (caption "Loading Error").
std::string vstMissingMessage(const char* fileNameOrPath);

} // namespace vantor
