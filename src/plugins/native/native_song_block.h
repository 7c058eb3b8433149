#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/disk/byte_reader.h"

namespace vantor {

// The native plug-in machine's block in a song file, after the common header (x, y, type 8):
//   library file name  256 bytes, NUL-terminated (the part of the path after the last '/')
//   name               16 bytes
//   parameter count    int32, then that many int32 values
//   plug-in data       whatever the plug-in's WritePluginData wrote (no length is recorded)
//   common fields      the common machine record after its name
constexpr size_t NATIVE_LIBRARY_NAME_SIZE = 256;

struct NativeBlockHead {
    char libraryFileName[NATIVE_LIBRARY_NAME_SIZE] = {};  // lower-cased, always terminated
    char name[16] = {};                                   // always terminated
    int32_t parameterCount = 0;
};

// Reads the fields before the parameter values, leaving the reader at the first value. False when
// the file ends first, or when the values the count announces do not fit in the rest of the file.
bool readNativeBlockHead(ByteReader& reader, NativeBlockHead& head);

// The message for a library that is missing (caption "Error").
std::string nativeMissingMessage(const char* fileName);

} // namespace vantor
