/*
 * Saves the kept tail by parsing its stored bytes and writing them again with tableIndex, which
 * must be set beforehand.
 */
#include "files/kept_vst_block.h"

#include "engine/disk/file_stream.h"
#include "plugins/vst/vst_song_data.h"

namespace vantor {

bool KeptVstBlock::writeTail(FileStream& file) const {
    VstMachineTail stored;
    ByteReader r(tail().data(), tail().size());
    readVstMachineTail(r, stored);
    stored.tableIndex = tableIndex;
    return writeVstMachineTail(file, stored);
}

} // namespace vantor
