#pragma once
#include <cstdint>
#include <string>

#include "editor/pattern/block_operations.h"

namespace vantor {

class ByteReader;
class FileStream;

// The block file (".vnb"): width and height as signed 32-bit little-endian numbers, then the cells
// track by track, all lines of one track before the next, each as note, instrument, machine,
// command, parameter.
constexpr const char* BLOCK_FILE_EXTENSION = ".vnb";

// The path with ".vnb" appended unless it already ends so (in any case).
std::string blockFilePath(const std::string& path);

// Writes `width` x `height` cells (1..32 by 1..128) from the top-left of `cells` to a stream open for
// writing.
bool writeBlock(FileStream& out, ConstPatternRows cells, int32_t width, int32_t height);
// The same as a file. False when the file could not be written; the previous file then stays.
bool writeBlockFile(const std::string& path, ConstPatternRows cells, int32_t width, int32_t height);

// Reads a block into `cells` (at its top-left) and its size; false, leaving every output untouched,
// when the size lies outside 1..32 tracks by 1..128 lines or the cells are not all there.
bool readBlock(ByteReader& reader, PatternCells& cells, int32_t& width, int32_t& height);

} // namespace vantor
