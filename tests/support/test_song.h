#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/song/machine.h"
#include "engine/song/machine_factory.h"
#include "engine/system/messages.h"
#include "engine/player/player.h"
#include "engine/song/song.h"

namespace vantor::test {

// Records every message instead of showing it; answers Yes to questions and Discard to "Save changes".
class RecordedMessages final : public MessageSink {
public:
    struct Message {
        std::string text;
        std::string caption;
    };
    MessageButton show(std::string_view text, std::string_view caption, MessageStyle style, MessageIcon) override;
    std::vector<Message> messages;
};

// A generator that writes a constant level (or a ramp) and counts its calls.
class TestGenerator final : public Machine {
public:
    explicit TestGenerator(Song& song, float level = 1000.0f);
    void Tick(int32_t track, PatternEntry& entry) override;
    void LineTick() override { ++lineTicks; }
    void Work(int32_t count) override;
    void Stop() override { ++stops; }
    const char* GetName() const override { return "TestGen"; }

    float level;
    int works = 0;
    int lineTicks = 0;
    int stops = 0;
    std::vector<std::pair<int32_t, PatternEntry>> ticks;
};

// An effect that passes its mixed inputs through and meters them.
class TestEffect final : public Machine {
public:
    explicit TestEffect(Song& song) : Machine(song, MACHINE_DUMMY, MODE_EFFECT, "TestFx") {}
    void Work(int32_t count) override;
    void Tick(int32_t track, PatternEntry& entry) override { ticks.emplace_back(track, entry); }
    const char* GetName() const override { return "TestFx"; }
    int works = 0;
    std::vector<std::pair<int32_t, PatternEntry>> ticks;
};

// A Song at a given output rate with a Master, a Player and recorded messages.
struct SongFixture {
    explicit SongFixture(int32_t rate = 44100);
    MachineFactory factory;
    EngineSettings settings;
    RecordedMessages messages;
    std::unique_ptr<Song> song;
    std::unique_ptr<Player> player;

    int32_t addGenerator(float level = 1000.0f);
    int32_t addEffect();
    template <typename T>
    T& at(int32_t slot) {
        return static_cast<T&>(*song->machines[slot]);
    }
};

// Renders about `frames` frames of the song from its start (whole passes of 2048), as the bytes of
// the Player's output.
std::vector<uint8_t> renderBytes(SongFixture& f, int32_t frames);

// A fresh temporary directory, removed with its content at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::vector<uint8_t> readFile(const std::string& path);

} // namespace vantor::test
