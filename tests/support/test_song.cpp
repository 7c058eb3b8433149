/*
 * Gives tests a song they can play without dialogs: machines with predictable output, a message
 * sink that answers at once, and helpers for temporary files. A fixture builds the Song on its own
 * factory, settings and messages, then the Player on that Song; renderBytes drives the Player from
 * start to stop and returns its output as bytes to compare.
 */
#include "support/test_song.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vantor::test {

MessageButton RecordedMessages::show(std::string_view text, std::string_view caption, MessageStyle style,
                                     MessageIcon) {
    messages.push_back({std::string(text), std::string(caption)});
    if (style == MessageStyle::SaveDiscardCancel) return MessageButton::Discard;  // a test writes no file unasked
    return style == MessageStyle::YesNo || style == MessageStyle::YesNoCancel ? MessageButton::Yes
                                                                              : MessageButton::Ok;
}

TestGenerator::TestGenerator(Song& song, float level_)
    : Machine(song, MACHINE_SAMPLER, MODE_GENERATOR, "TestGen"), level(level_) {}

void TestGenerator::Tick(int32_t track, PatternEntry& entry) { ticks.emplace_back(track, entry); }

void TestGenerator::Work(int32_t count) {
    ++works;
    for (int n = 0; n < count; ++n) {
        left[n] = level;
        right[n] = level;
    }
    levelUpdate(count, LevelForm::Generator);
}

void TestEffect::Work(int32_t count) {
    ++works;
    // The inputs are mixed even while the effect is muted, on standby or bypassed; only the
    // metering is skipped then.
    mixInputs(count);
    if (!mute && !standby && !bypass) levelUpdate(count, LevelForm::Effect);
}

SongFixture::SongFixture(int32_t rate) {
    // The rate must be in the settings before the Song is built on them.
    settings.samplesPerSec = rate;
    song = std::make_unique<Song>(factory, settings, messages);
    song->newSong();
    player = std::make_unique<Player>(*song);
}

int32_t SongFixture::addGenerator(float level) {
    return song->placeMachine(std::make_unique<TestGenerator>(*song, level), 0, 0);
}

int32_t SongFixture::addEffect() { return song->placeMachine(std::make_unique<TestEffect>(*song), 0, 0); }

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantor-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs this string's own buffer, and the
    // result points into it.
    char* made = mkdtemp(pattern.data());
    path_ = made ? made : pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> renderBytes(SongFixture& f, int32_t frames) {
    f.player->start(0);
    std::vector<uint8_t> bytes;
    // Frames are rounded up to whole passes: 3000 gives two passes, 4096 stereo frames or 32768
    // bytes.
    for (int32_t done = 0; done < frames; done += 2048) {
        const auto* raw = reinterpret_cast<const uint8_t*>(f.player->render(2048));
        bytes.insert(bytes.end(), raw, raw + 2048 * 2 * sizeof(float));
    }
    f.player->stop();
    return bytes;
}

} // namespace vantor::test
