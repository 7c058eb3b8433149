/*
 * Keeps the stored bytes of a machine whose plug-in is missing and writes them back around freshly
 * saved common fields. Construction copies the reserved parts out of the stored fields; saving
 * then interleaves head, middle and tail with the name and current state of the machine passed in.
 * The length-prefixed variant hands its reserved parts and tail to the machine's own record writer
 * instead.
 */
#include "machines/kept_block.h"

#include <utility>

#include "engine/disk/byte_reader.h"
#include "engine/disk/file_stream.h"
#include "engine/system/messages.h"
#include "engine/song/text_field.h"

namespace vantor {

namespace {

// Where the reserved parts lie in the common fields after the name: after the wires (inputs,
// outputs, volumes, two rows of flags, wire points), the two counts and the pan.
constexpr size_t RESERVED_AT = 3 * 4 * MAX_CONNECTIONS + 2 * MAX_CONNECTIONS + 8 * MAX_CONNECTIONS + 3 * 4;

// An empty part counts as written and leaves the stream untouched.
bool writeBytes(FileStream& file, const std::vector<uint8_t>& bytes) {
    return bytes.empty() || file.write(bytes.data(), bytes.size());
}

// The reads follow the stored field order, so the 8 bytes must be skipped for quad, bytes and ten
// to be read from their right places.
MachineReserved reservedOf(const uint8_t* commonFields) {
    MachineReserved reserved;
    ByteReader r(commonFields + RESERVED_AT, MACHINE_COMMON_FIELDS_SIZE - RESERVED_AT);
    r.read(reserved.block, sizeof reserved.block);
    for (auto& v : reserved.pair) r.readI32(v);
    r.skip(8);  // the dry and wet levels are the machine's own
    for (auto& v : reserved.quad) r.readI32(v);
    r.read(reserved.bytes, sizeof reserved.bytes);
    for (auto& v : reserved.ten) r.readI32(v);
    return reserved;
}

} // namespace

KeptBlock::KeptBlock(int32_t type, std::string kind, std::string library, Parts parts, const uint8_t* commonFields)
    : type_(type), kind_(std::move(kind)), library_(std::move(library)), parts_(std::move(parts)),
      reserved_(reservedOf(commonFields)) {}

KeptBlock::KeptBlock(int32_t type, std::string kind, std::string library, Parts parts, const MachineReserved& reserved)
    : type_(type), kind_(std::move(kind)), library_(std::move(library)), parts_(std::move(parts)), reserved_(reserved) {}

std::string KeptBlock::missingText() const {
    return formatMessage("Missing %s plug-in \"%s\"", kind_.c_str(), library_.c_str());
}

bool KeptBlock::write(const Machine& machine, FileStream& file,
                      const std::array<float, MAX_CONNECTIONS>& wireVolumes) const {
    // The && chain fixes the order in the file and stops at the first failure, which leaves a
    // partial record in the stream.
    return writeBytes(file, parts_.head) && file.writeText(textOf(machine.name), sizeof machine.name) &&
           writeBytes(file, parts_.middle) && machine.saveCommonFields(file, wireVolumes, reserved_) && writeTail(file);
}

bool KeptBlock::writeTail(FileStream& file) const { return writeBytes(file, parts_.tail); }

bool KeptLengthPrefixedBlock::write(const Machine& machine, FileStream& file,
                                    const std::array<float, MAX_CONNECTIONS>& wireVolumes) const {
    // Calling an empty std::function would throw, so without one the tail goes out as stored.
    if (!tailForSong_) return machine.saveLengthPrefixedRecord(file, wireVolumes, reserved(), tail());
    return machine.saveLengthPrefixedRecord(file, wireVolumes, reserved(), tailForSong_(tail(), file.songPath()));
}

} // namespace vantor
