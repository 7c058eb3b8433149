#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/disk/byte_reader.h"
#include "plugins/sdk/vantor_plugin.h"

namespace vantor {

class FileStream;

// The stream a plug-in reads its own data from: a bounded window of the song file. Reads never pass
// the window; `consumed` tells how much the plug-in read.
class PluginDataReader final : public sdk::PluginStream {
public:
    explicit PluginDataReader(ByteReader window) : window_(window) {}
    bool Read(void* data, std::size_t size) override;
    bool Write(const void*, std::size_t) override { return false; }
    size_t consumed() const { return window_.position(); }

private:
    ByteReader window_;
};

// The stream a plug-in writes its own data to: the song file being written.
class PluginDataWriter final : public sdk::PluginStream {
public:
    explicit PluginDataWriter(FileStream& file) : file_(&file) {}
    bool Read(void*, std::size_t) override { return false; }
    bool Write(const void* data, std::size_t size) override;
    // False once any write failed.
    bool ok() const { return ok_; }

private:
    FileStream* file_;
    bool ok_ = true;
};

} // namespace vantor
