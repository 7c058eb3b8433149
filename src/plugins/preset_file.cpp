/*
 * Converts between preset lists and the bytes of a preset file, keeping the format apart from disk
 * access. For reading, readPresetFileBytes takes a capped copy of the file into memory and
 * parsePresetFile decodes it. For writing, writePresetFile passes the result of presetFileBytes to
 * storePresetFile and turns a failure into a message. No state survives a call, so reader and
 * writer agree only through the record layout.
 */
#include "plugins/preset_file.h"

#include <cstdio>
#include <sys/stat.h>

#include "engine/file_stream.h"
#include "engine/messages.h"

namespace vantor {

namespace {
// Shifting an unsigned copy keeps negative values well defined; the low byte goes first, so -2
// becomes FE FF FF FF.
void appendI32(std::vector<uint8_t>& out, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
} // namespace

std::string presetFilePath(const std::string& libraryPath) {
    const std::string suffix = ".so";
    // Case-sensitive and only at the very end: Echo.so gives Echo.prs, but Echo.so.1 gives
    // Echo.so.1.prs.
    const bool hasSuffix = libraryPath.size() >= suffix.size() &&
                           libraryPath.compare(libraryPath.size() - suffix.size(), suffix.size(), suffix) == 0;
    return (hasSuffix ? libraryPath.substr(0, libraryPath.size() - suffix.size()) : libraryPath) + ".prs";
}

bool parsePresetFile(ByteReader& reader, int32_t limit, PresetFileContents& out) {
    out = PresetFileContents{};
    if (!reader.readI32(out.count) || !reader.readI32(out.parameterCount)) return false;
    if (out.parameterCount < 0) return true;  // no record can be read
    const size_t valueCount = static_cast<size_t>(out.parameterCount);
    const uint64_t recordSize = PRESET_NAME_SIZE + 4 * static_cast<uint64_t>(valueCount);
    for (int32_t i = 0; i < out.count && i < limit; ++i) {
        // Tested before the resize below, so a huge parameter count cannot allocate values that
        // the bytes present could not fill. It also means the reads of this record have enough
        // bytes.
        if (reader.remaining() < recordSize) break;
        char name[PRESET_NAME_SIZE];
        reader.read(name, sizeof name);
        Preset preset;
        preset.name = presetName(std::string_view(name, sizeof name));
        preset.values.resize(valueCount);
        for (int32_t& v : preset.values) reader.readI32(v);
        // A dropped record still counts towards limit.
        if (!preset.name.empty()) out.records.push_back(std::move(preset));
    }
    return true;
}

bool readPresetFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return false;
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    bytes.resize(static_cast<size_t>(size < MAX_PRESET_FILE_READ ? size : MAX_PRESET_FILE_READ));
    // An empty file skips the read and still returns true; parsePresetFile then fails on the
    // missing header.
    const size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
    bytes.resize(got);  // a short read is a shorter file: the parser stops at its end
    std::fclose(f);
    return true;
}

std::vector<uint8_t> presetFileBytes(const std::vector<Preset>& presets, int32_t parameterCount) {
    std::vector<uint8_t> out;
    appendI32(out, static_cast<int32_t>(presets.size()));
    appendI32(out, parameterCount);
    for (const Preset& p : presets) {
        const std::string name = presetName(p.name);
        // presetName keeps at most 31 characters, so the last byte of the field is always the
        // terminating 0.
        for (size_t i = 0; i < PRESET_NAME_SIZE; ++i) out.push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
        for (int32_t i = 0; i < parameterCount; ++i)
            appendI32(out, static_cast<size_t>(i) < p.values.size() ? p.values[static_cast<size_t>(i)] : 0);
    }
    return out;
}

PresetStore storePresetFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FileStream file;
    if (!file.create(path)) return PresetStore::OpenFailed;
    // A failing close counts as a failed write; after a failed write, close is not tried.
    if (!file.write(bytes.data(), bytes.size()) || !file.close()) {
        file.abandon();
        return PresetStore::WriteFailed;
    }
    return PresetStore::Written;
}

bool writePresetFile(const std::string& path, const std::vector<Preset>& presets, int32_t parameterCount,
                     MessageSink& messages) {
    switch (storePresetFile(path, presetFileBytes(presets, parameterCount))) {
    case PresetStore::Written: return true;
    case PresetStore::OpenFailed:
        messages.show("The File couldn't be opened for Writing. Operation Aborted", "File Save Error");
        return false;
    case PresetStore::WriteFailed: break;
    }
    messages.show("Couldn't write to File. Operation Aborted", "File Save Error");
    return false;
}

} // namespace vantor
