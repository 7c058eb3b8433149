#pragma once
// Editing the bytes of a written song file, for tests and fuzz seeds: turning machine records into
// plug-in machine blocks, filling VST table entries, cutting the optional trailing sections.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "files/song_format.h"
#include "files/song_walker.h"

namespace vantor::test {

struct SongFileLayout {
    std::vector<MachineRecordSpan> records;
    size_t machineActive = 0;
    size_t vstTable = 0;  // valid while every table entry is empty
    size_t trailer = 0;   // just after the last machine record
};

inline SongFileLayout layoutOf(const std::vector<uint8_t>& bytes) {
    struct Spans final : SongSink {
        std::vector<MachineRecordSpan> spans;
        void machine(const MachineRecordSpan& s) override { spans.push_back(s); }
    } sink;
    SongFileLayout layout;
    if (bytes.size() < sizeof SONG_MAGIC) return layout;
    if (walkSong(ByteReader(bytes.data() + sizeof SONG_MAGIC, bytes.size() - sizeof SONG_MAGIC), sink)) return layout;
    for (auto& s : sink.spans) s.offset += sizeof SONG_MAGIC;
    layout.records = sink.spans;
    if (layout.records.empty()) return layout;
    layout.machineActive = layout.records.front().offset - MACHINE_HEADER_SIZE - 128;
    layout.vstTable = layout.machineActive - 256;
    layout.trailer = layout.records.back().offset + layout.records.back().size;
    return layout;
}

inline void putI32(std::vector<uint8_t>& out, int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

inline void putF32(std::vector<uint8_t>& out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    putI32(out, int32_t(bits));
}

inline void putText(std::vector<uint8_t>& out, const std::string& text, size_t size) {
    for (size_t i = 0; i < size; ++i) out.push_back(i < text.size() ? uint8_t(text[i]) : 0);
}

inline const MachineRecordSpan* recordOf(const SongFileLayout& layout, int32_t slot) {
    for (const auto& r : layout.records)
        if (r.slot == slot) return &r;
    return nullptr;
}

// Rewrites the built-in record of `slot` as a native plug-in machine's block (type 8) naming `library`.
// `pluginData` stands for what the plug-in's own WritePluginData wrote.
inline bool makeNativeBlock(std::vector<uint8_t>& bytes, int32_t slot, const std::string& library,
                            const std::vector<int32_t>& values, const std::vector<uint8_t>& pluginData = {}) {
    const SongFileLayout layout = layoutOf(bytes);
    const MachineRecordSpan* r = recordOf(layout, slot);
    if (!r || r->size != COMMON_RECORD_SIZE) return false;
    std::vector<uint8_t> block;
    putText(block, library, 256);
    block.insert(block.end(), bytes.begin() + r->offset, bytes.begin() + r->offset + 16);  // name
    putI32(block, int32_t(values.size()));
    for (int32_t v : values) putI32(block, v);
    block.insert(block.end(), pluginData.begin(), pluginData.end());
    block.insert(block.end(), bytes.begin() + r->offset + 16, bytes.begin() + r->offset + r->size);
    std::vector<uint8_t> type;
    putI32(type, 8);
    std::copy(type.begin(), type.end(), bytes.begin() + r->offset - 4);
    bytes.erase(bytes.begin() + r->offset, bytes.begin() + r->offset + r->size);
    bytes.insert(bytes.begin() + r->offset, block.begin(), block.end());
    return true;
}

// Rewrites the built-in record of `slot` as a VST machine's block (type 9 or 10) naming table entry `entry`.
inline bool makeVstBlock(std::vector<uint8_t>& bytes, int32_t slot, int32_t type, int32_t entry) {
    const SongFileLayout layout = layoutOf(bytes);
    const MachineRecordSpan* r = recordOf(layout, slot);
    if (!r || r->size != COMMON_RECORD_SIZE) return false;
    std::vector<uint8_t> tail{1};
    putI32(tail, entry);
    tail.push_back(0);
    std::vector<uint8_t> code;
    putI32(code, type);
    std::copy(code.begin(), code.end(), bytes.begin() + r->offset - 4);
    bytes.insert(bytes.begin() + r->offset + r->size, tail.begin(), tail.end());
    return true;
}

// Fills the first VST table entry of a file whose table is empty.
inline bool addVstEntry(std::vector<uint8_t>& bytes, const std::string& fileName, const std::vector<float>& values) {
    const SongFileLayout layout = layoutOf(bytes);
    if (layout.records.empty() || bytes[layout.vstTable] != 0) return false;
    std::vector<uint8_t> entry{1};
    putText(entry, fileName, 128);
    putI32(entry, int32_t(values.size()));
    for (float v : values) putF32(entry, v);
    bytes.erase(bytes.begin() + layout.vstTable);
    bytes.insert(bytes.begin() + layout.vstTable, entry.begin(), entry.end());
    return true;
}

// Cuts a file right after its machine records, as older versions of the format ended.
inline void cutAfterMachines(std::vector<uint8_t>& bytes) { bytes.resize(layoutOf(bytes).trailer); }

} // namespace vantor::test
