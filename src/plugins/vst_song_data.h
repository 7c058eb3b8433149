#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/byte_reader.h"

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

// The message for a plug-in that is not found or does not load (caption "Loading Error").
std::string vstMissingMessage(const char* fileNameOrPath);

} // namespace vantor
