#pragma once
#include <optional>
#include <vector>

#include "machines/kept_block.h"

namespace vantor {

// The kept block of a VST machine whose plug-in is missing. Besides its block (whose tail is the
// presence byte, the table index and the spare byte) the machine owns its entry of the song's VST
// table and, when the file gave it one, its program chunk; saving writes all three back, the table
// index renumbered as the table is written.
class KeptVstBlock final : public KeptBlock {
public:
    // `tableEntry`: the entry's bytes after its presence byte (file name, count, values), as stored.
    KeptVstBlock(int32_t type, std::string library, std::vector<uint8_t> tail, const uint8_t* commonFields,
                 std::vector<uint8_t> tableEntry)
        : KeptBlock(type, "VST", std::move(library), Parts{{}, {}, std::move(tail)}, commonFields),
          tableEntry_(std::move(tableEntry)) {}

    const std::vector<uint8_t>& tableEntry() const { return tableEntry_; }

    // The chunk's bytes (without its size), when the file gave the machine one.
    std::optional<std::vector<uint8_t>> chunk;
    // The machine's entry in the table being written; set by the table's writer.
    mutable int32_t tableIndex = 0;

protected:
    bool writeTail(FileStream& file) const override;

private:
    std::vector<uint8_t> tableEntry_;
};

} // namespace vantor
