/*
 * Reads and writes preset files in separate steps, so that the format code works purely on bytes.
 * A load goes from readPresetFileBytes to parsePresetFile; a save goes through writePresetFile,
 * which builds the whole image in memory before storePresetFile touches the disk. Failures travel
 * as return values, and only writePresetFile shows them to the user.
 */
#include "plugins/presets/preset_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/disk/file_stream.h"
#include "engine/system/messages.h"

namespace vantor {

std::string presetFilePath(const std::string& libraryPath) {
    const std::string suffix = ".so";
    // The size test comes first because the subtraction in compare would wrap for a path shorter
    // than the suffix.
    const bool hasSuffix = libraryPath.size() >= suffix.size() &&
                           libraryPath.compare(libraryPath.size() - suffix.size(), suffix.size(), suffix) == 0;
    return (hasSuffix ? libraryPath.substr(0, libraryPath.size() - suffix.size()) : libraryPath) + ".prs";
}

bool parsePresetFile(ByteReader& reader, int32_t limit, PresetFileContents& out) {
    out = PresetFileContents{};
    if (!reader.readI32(out.count) || !reader.readI32(out.parameterCount)) return false;
    // The header was readable, so this counts as success with no records; it also keeps the cast
    // below from producing a huge size.
    if (out.parameterCount < 0) return true;  // no record can be read
    const size_t valueCount = static_cast<size_t>(out.parameterCount);
    // 64-bit arithmetic holds even the largest count; with 10 values a record takes 32 + 40 = 72
    // bytes.
    const uint64_t recordSize = PRESET_NAME_SIZE + 4 * static_cast<uint64_t>(valueCount);
    // The header's count is only an upper bound: a negative one reads nothing, and one that is too
    // large stops at the remaining-bytes test.
    for (int32_t i = 0; i < out.count && i < limit; ++i) {
        if (reader.remaining() < recordSize) break;
        char name[PRESET_NAME_SIZE];
        reader.read(name, sizeof name);
        Preset preset;
        preset.name = presetName(std::string_view(name, sizeof name));
        preset.values.resize(valueCount);
        for (int32_t& v : preset.values) reader.readI32(v);
        if (!preset.name.empty()) out.records.push_back(std::move(preset));
    }
    return true;
}

bool readPresetFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    // Something other than a regular file is never opened, so a FIFO cannot block the reader.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // O_NONBLOCK covers a path that became a FIFO after the stat: opening it for reading would
    // otherwise wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // Repeated on the descriptor because the path may name another file by now; the size used
    // below also comes from this call.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    bytes.resize(static_cast<size_t>(size < MAX_PRESET_FILE_READ ? size : MAX_PRESET_FILE_READ));
    size_t done = 0;
    // One read may return fewer bytes than asked for, so reading continues at the offset reached.
    // A signal interruption is retried, while any other error ends the loop and keeps what has
    // arrived.
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // a short read is a shorter file: the parser stops at its end
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    ::close(fd);
    return true;
}

std::vector<uint8_t> presetFileBytes(const std::vector<Preset>& presets, int32_t parameterCount) {
    FileStream out;
    out.createMemory();
    out.writeI32(static_cast<int32_t>(presets.size()));
    out.writeI32(parameterCount);
    for (const Preset& p : presets) {
        out.writeText(presetName(p.name), PRESET_NAME_SIZE);
        // Each record gets exactly parameterCount values, whatever the preset holds: with 3
        // expected, values 5, 6 are written as 5, 6, 0, and a fourth value is left out. The parser
        // depends on this fixed record size.
        for (int32_t i = 0; i < parameterCount; ++i)
            out.writeI32(static_cast<size_t>(i) < p.values.size() ? p.values[static_cast<size_t>(i)] : 0);
    }
    return out.written();
}

PresetStore storePresetFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FileStream file;
    if (!file.create(path)) return PresetStore::OpenFailed;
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
    // Leaves the switch for the write-failure message below.
    case PresetStore::WriteFailed: break;
    }
    messages.show("Couldn't write to File. Operation Aborted", "File Save Error");
    return false;
}

} // namespace vantor
