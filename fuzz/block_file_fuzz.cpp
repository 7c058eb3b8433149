// The block file reader: any input either leaves the outputs untouched or gives a block within the
// pattern's storage that writes back as exactly the bytes it was read from.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "editor/pattern/block_file.h"
#include "engine/disk/byte_reader.h"
#include "engine/disk/file_stream.h"

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PatternCells cells;
    for (PatternEntry& e : cells) e = PatternEntry{1, 2, 3, 4, 5};
    int32_t width = -7, height = -7;
    ByteReader reader(data, size);
    if (!readBlock(reader, cells, width, height)) {
        if (width != -7 || height != -7) std::abort();
        for (const PatternEntry& e : cells)
            if (!(e == PatternEntry{1, 2, 3, 4, 5})) std::abort();
        return 0;
    }
    if (width < 1 || width > MAX_TRACKS || height < 1 || height > MAX_LINES) std::abort();
    FileStream out;
    out.createMemory();
    if (!writeBlock(out, ConstPatternRows{cells}, width, height)) std::abort();
    const std::vector<uint8_t>& written = out.written();
    if (written.size() > size || std::memcmp(written.data(), data, written.size()) != 0) std::abort();
    return 0;
}
