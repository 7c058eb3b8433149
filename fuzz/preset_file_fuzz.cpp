// The preset reader on arbitrary bytes: it never reads out of bounds, and what it keeps writes back
// and reads again as the same presets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/disk/byte_reader.h"
#include "plugins/presets/preset_file.h"

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader reader(data, size);
    PresetFileContents contents;
    if (!parsePresetFile(reader, MAX_PRESETS, contents)) return 0;
    if (contents.records.size() > static_cast<size_t>(MAX_PRESETS)) std::abort();
    if (contents.parameterCount < 0 || contents.records.empty()) return 0;

    const std::vector<uint8_t> bytes = presetFileBytes(contents.records, contents.parameterCount);
    ByteReader again(bytes.data(), bytes.size());
    PresetFileContents back;
    if (!parsePresetFile(again, MAX_PRESETS, back) || back.records.size() != contents.records.size()) std::abort();
    for (size_t i = 0; i < back.records.size(); ++i)
        if (back.records[i].name != contents.records[i].name || back.records[i].values != contents.records[i].values)
            std::abort();
    return 0;
}
