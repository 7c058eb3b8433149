/*
 * Pins the binary layout that plug-ins and host share: operations are called by their raw position
 * in the virtual table, so a function moved or inserted before them fails here. SlotRecorder plays
 * the plug-in's side and PluginHost's callbacks the host's, with tableOf reading the table pointer
 * of either. The last test calls the host directly instead, to check which thread may show
 * messages.
 */
#include <gtest/gtest.h>

#include "engine/song/engine_settings.h"
#include "plugins/native/plugin_host.h"
#include "plugins/sdk/vantor_plugin.h"
#include "support/test_song.h"

namespace vantor {
namespace {

using namespace sdk;

// Records which operation ran, so that calls through raw table positions show the slot order.
class SlotRecorder final : public PluginMachineBase<SlotRecorder> {
public:
    explicit SlotRecorder(int* last) : last_(last) {}
    // Each override stores the index of the slot it has to sit in, so the test can compare the
    // mark with the index it called.
    void Init() override { *last_ = 1; }
    void LineTick() override { *last_ = 2; }
    void ParameterTweak(int32_t, int32_t) override { *last_ = 3; }
    void Work(float*, float*, int32_t, int32_t) override { *last_ = 4; }
    void Stop() override { *last_ = 5; }
    void ReadPluginData(PluginStream*) override { *last_ = 6; }
    void WritePluginData(PluginStream*) override { *last_ = 7; }
    void Command() override { *last_ = 8; }
    bool DescribeValue(char*, int32_t, int32_t) override {
        *last_ = 13;
        return true;
    }
    void TrackEvent(int32_t, int32_t, int32_t, int32_t, int32_t) override { *last_ = 15; }

private:
    int* last_;
};

// Relies on the platform's object layout, where an object with virtual functions starts with the
// pointer to its table.
void* const* tableOf(const void* object) { return *static_cast<void* const* const*>(object); }

TEST(PluginSdk, OperationsSitInTheirFixedSlotsWithTheDataMembersRightAfterTheTablePointer) {
    int last = 0;
    SlotRecorder recorder(&last);
    PluginInterface* plugin = &recorder;
    // The function types below take the object as their first argument, which is how a member
    // function receives it on this platform.
    void* const* table = tableOf(plugin);
    using Plain = void (*)(PluginInterface*);
    using Tweak = void (*)(PluginInterface*, int32_t, int32_t);
    using WorkFn = void (*)(PluginInterface*, float*, float*, int32_t, int32_t);
    using Stream = void (*)(PluginInterface*, PluginStream*);
    using Describe = bool (*)(PluginInterface*, char*, int32_t, int32_t);
    using Event = void (*)(PluginInterface*, int32_t, int32_t, int32_t, int32_t, int32_t);
    reinterpret_cast<Plain>(table[1])(plugin);
    EXPECT_EQ(last, 1);
    reinterpret_cast<Plain>(table[2])(plugin);
    EXPECT_EQ(last, 2);
    reinterpret_cast<Tweak>(table[3])(plugin, 0, 0);
    EXPECT_EQ(last, 3);
    reinterpret_cast<WorkFn>(table[4])(plugin, nullptr, nullptr, 0, 0);
    EXPECT_EQ(last, 4);
    reinterpret_cast<Plain>(table[5])(plugin);
    EXPECT_EQ(last, 5);
    reinterpret_cast<Stream>(table[6])(plugin, nullptr);
    EXPECT_EQ(last, 6);
    reinterpret_cast<Stream>(table[7])(plugin, nullptr);
    EXPECT_EQ(last, 7);
    reinterpret_cast<Plain>(table[8])(plugin);
    EXPECT_EQ(last, 8);
    EXPECT_TRUE(reinterpret_cast<Describe>(table[13])(plugin, nullptr, 0, 0));
    EXPECT_EQ(last, 13);
    reinterpret_cast<Event>(table[15])(plugin, 0, 0, 0, 0, 0);
    EXPECT_EQ(last, 15);

    const auto* base = reinterpret_cast<const char*>(plugin);
    // With 8-byte pointers, values sits at offset 8 and callbacks at 16; a member added before
    // either would shift them for plug-ins already built.
    EXPECT_EQ(reinterpret_cast<const char*>(&plugin->values) - base, ptrdiff_t(sizeof(void*)));
    EXPECT_EQ(reinterpret_cast<const char*>(&plugin->callbacks) - base, ptrdiff_t(2 * sizeof(void*)));

    // Slot 0 destroys: with flags 1 it also frees.
    auto* owned = new SlotRecorder(&last);
    // The object comes from new and is not deleted elsewhere, so this call has to give its memory
    // back.
    reinterpret_cast<void (*)(PluginInterface*, int32_t)>(tableOf(owned)[0])(owned, 1);
}

TEST(PluginSdk, HostCallbacksAnswerInTheirSlots) {
    test::SongFixture f(48000);
    PluginHost host(f.settings, f.messages);
    host.attachSong(f.song.get());
    // Tempo, samples per tick and sample rate all differ, so two swapped slots cannot pass. 5142
    // fits the others at four ticks a beat: 48000 * 60 / (140 * 4) = 5142.86, cut down.
    f.song->playingBpm = 140;
    f.song->playingSamplesPerTick = 5142;
    HostCallbacks* callbacks = host.callbacks();
    void* const* table = tableOf(callbacks);
    using Query = int32_t (*)(HostCallbacks*);
    EXPECT_EQ(reinterpret_cast<Query>(table[4])(callbacks), 5142);
    EXPECT_EQ(reinterpret_cast<Query>(table[5])(callbacks), 48000);
    EXPECT_EQ(reinterpret_cast<Query>(table[6])(callbacks), 140);
    EXPECT_EQ(reinterpret_cast<int32_t (*)(HostCallbacks*, int32_t, int32_t, int32_t, int32_t)>(table[1])(
                  callbacks, 1, 2, 3, 4),
              0);

    using Show = int32_t (*)(HostCallbacks*, const char*, const char*, uint32_t);
    // The answer goes back through the slot while text and caption are recorded by the fixture, so
    // both directions of the call are checked.
    EXPECT_EQ(reinterpret_cast<Show>(table[0])(callbacks, "Hello", "Plug", PLUGIN_MESSAGE_YES_NO), PLUGIN_BUTTON_YES);
    ASSERT_EQ(f.messages.messages.size(), 1u);
    EXPECT_EQ(f.messages.messages[0].text, "Hello");
    EXPECT_EQ(f.messages.messages[0].caption, "Plug");
}

TEST(PluginSdk, MessagesFromAnotherThreadThanTheInterfaceThreadAreNotShown) {
    test::SongFixture f;
    PluginHost host(f.settings, f.messages);
    int32_t answer = -1;
    // The host was built on the test's own thread, and this call comes from a second one. The join
    // makes it sound to read the answer afterwards; starting at -1 tells a returned 0 from no
    // answer.
    std::thread audio([&] { answer = host.ShowMessage("from Work", "Plug", PLUGIN_MESSAGE_OK); });
    audio.join();
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(f.messages.messages.empty());
}

} // namespace
} // namespace vantor
