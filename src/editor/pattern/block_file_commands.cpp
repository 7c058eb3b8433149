// Save and Open with the block filter: the block clipboard to and from a block file.
#include "editor/pattern/block_file.h"
#include "editor/pattern/pattern_editor.h"
#include "engine/disk/byte_reader.h"
#include "engine/disk/file_stream.h"
#include "engine/system/messages.h"
#include "engine/song/song.h"

namespace vantor {

namespace {
// A block file holds at most 32 x 128 cells after its 8-byte size.
constexpr size_t BLOCK_FILE_LIMIT = 8 + 5 * MAX_TRACKS * MAX_LINES + 4096;
} // namespace

bool PatternEditor::saveBlock(const std::string& path) {
    if (!blockBufferValid) return false;
    if (!writeBlockFile(blockFilePath(path), ConstPatternRows{blockBuffer}, blockWidth, blockHeight)) {
        song_.messages().show("Error creating file", "Error", MessageStyle::Ok, MessageIcon::Error);
        return false;
    }
    return true;
}

bool PatternEditor::loadBlock(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes, BLOCK_FILE_LIMIT)) {
        song_.messages().show("Error reading file", "Error", MessageStyle::Ok, MessageIcon::Error);
        return false;
    }
    ByteReader reader(bytes.data(), bytes.size());
    if (!readBlock(reader, blockBuffer, blockWidth, blockHeight)) {
        song_.messages().show("Not a valid block file", "Loading Error", MessageStyle::Ok, MessageIcon::Error);
        return false;
    }
    blockBufferValid = true;
    redraw(RedrawKind::Full);
    return true;
}

} // namespace vantor
