#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/disk/byte_reader.h"
#include "plugins/presets/preset.h"

namespace vantor {

class MessageSink;

// A preset file (".prs", little-endian):
//   preset count c   int32
//   parameter count n  int32
//   c records: 32-byte NUL-terminated name, then n int32 values
constexpr size_t PRESET_HEADER_SIZE = 8;
// Reading never takes more of a file than this, whatever its header claims.
constexpr size_t MAX_PRESET_FILE_READ = size_t(64) << 20;

// The preset file beside a library: its path with ".so" replaced by ".prs" (".prs" appended to a
// path that does not end in ".so").
std::string presetFilePath(const std::string& libraryPath);

struct PresetFileContents {
    int32_t count = 0;           // as the header says
    int32_t parameterCount = 0;  // n as the header says
    std::vector<Preset> records; // the records read, each with n values; empty names are left out
};

// Parses a preset file's bytes: false when the header cannot be read. Records are read until the
// header's count, the end of the bytes or `limit` records, whichever comes first; a record with an
// empty name is read and dropped.
bool parsePresetFile(ByteReader& reader, int32_t limit, PresetFileContents& out);

// Reads at most MAX_PRESET_FILE_READ bytes of a file. False when it cannot be opened.
bool readPresetFileBytes(const std::string& path, std::vector<uint8_t>& bytes);

// The preset file's record bytes for writing: header, then each preset's name field and values (each
// written with exactly n values, missing ones as 0).
std::vector<uint8_t> presetFileBytes(const std::vector<Preset>& presets, int32_t parameterCount);

enum class PresetStore { Written, OpenFailed, WriteFailed };

// Replaces a file with the bytes, atomically: a failed write keeps the old file.
PresetStore storePresetFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Replaces a preset file with the presets, showing the file-save messages; false on failure.
bool writePresetFile(const std::string& path, const std::vector<Preset>& presets, int32_t parameterCount,
                     MessageSink& messages);

} // namespace vantor
