#pragma once
#include <string>

namespace vantor {

class ByteReader;
class FileStream;

// A text of at most MAX_SHORT_TEXT bytes after a uint16 length, as the scan report and the scan
// cache store them. Longer texts are cut when written and refused when read.
constexpr size_t MAX_SHORT_TEXT = 4096;
bool writeShortText(FileStream& out, const std::string& text);
bool readShortText(ByteReader& in, std::string& text);

} // namespace vantor
