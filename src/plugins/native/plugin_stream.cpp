/*
 * Gives plug-ins bounded reads from, and checked writes to, the song file. A read larger than the
 * rest of the window is refused whole, not shortened.
 */
#include "plugins/native/plugin_stream.h"

#include "engine/disk/file_stream.h"

namespace vantor {

bool PluginDataReader::Read(void* data, std::size_t size) {
    if (size == 0) return true;
    if (!data || size > window_.remaining()) return false;
    return window_.read(data, size);
}

bool PluginDataWriter::Write(const void* data, std::size_t size) {
    if (size == 0) return ok_;
    if (!data) {
        ok_ = false;
        return false;
    }
    // The write comes first, so it is still tried after a failure, but ok_ stays false.
    ok_ = file_->write(data, size) && ok_;
    return ok_;
}

} // namespace vantor
