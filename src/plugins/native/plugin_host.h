#pragma once
#include <atomic>
#include <thread>

#include "plugins/library/plugin_path_map.h"
#include "plugins/sdk/vantor_plugin.h"
#include "plugins/lv2/lv2_world.h"
#include "plugins/vst/vst_host.h"

namespace vantor {

struct EngineSettings;
class MessageSink;
class Song;

// What every native plug-in shares: the one HostCallbacks instance and the map through which songs
// find libraries. The application core owns one, created on the user-interface thread before the
// Song; attach the Song once it exists.
class PluginHost final : public sdk::HostCallbacks {
public:
    PluginHost(EngineSettings& settings, MessageSink& messages);
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;
    ~PluginHost() = default;

    void attachSong(Song* song) { song_.store(song, std::memory_order_release); }
    PluginPathMap& pathMap() { return pathMap_; }
    const PluginPathMap& pathMap() const { return pathMap_; }
    sdk::HostCallbacks* callbacks() { return this; }
    // What the VST plug-ins share: the same rate, tempo and path map.
    VstHost& vst() { return vst_; }
    // The LV2 plug-ins' world: the bundles the catalogue found, read as songs and the New Machine
    // dialog use their plug-ins.
    Lv2World& lv2() { return lv2_; }

    // Where plug-in messages go: the studio's sink, or while a window runs a plug-in's command, a sink
    // whose boxes belong to that window. Null restores the studio's sink. User-interface thread.
    void setMessageOwner(MessageSink* owner) { owner_ = owner; }

    // HostCallbacks, in slot order.
    int32_t ShowMessage(const char* text, const char* caption, uint32_t style) override;
    int32_t Reserved1(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    int32_t Reserved2(int32_t, int32_t) override { return 0; }
    int32_t Reserved3(int32_t, int32_t) override { return 0; }
    int32_t GetTickLength() override;
    int32_t GetSampleRate() override;
    int32_t GetBpm() override;

private:
    EngineSettings* settings_;
    MessageSink* messages_;
    MessageSink* owner_ = nullptr;
    std::atomic<Song*> song_{nullptr};
    std::thread::id userInterfaceThread_;
    PluginPathMap pathMap_;
    VstHost vst_{*this, pathMap_};
    Lv2World lv2_;
};

} // namespace vantor
