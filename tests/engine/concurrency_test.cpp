#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "support/test_song.h"

namespace vantor {
namespace {

// The audio thread renders while the user-interface thread rebuilds the graph and edits cells under
// the lock rules: deletion under the lock, creation published by machineActive, wires, buses and cells
// as relaxed writes of single fields.
TEST(Concurrency, RenderingSurvivesEditsOnAnotherThread) {
    test::SongFixture f;
    Song& s = *f.song;
    for (int l = 0; l < 4; ++l) s.patternLines[l] = 2;
    s.playLength = 4;
    for (int p = 0; p < 4; ++p) s.playOrder[p] = static_cast<uint8_t>(p);
    s.setTempo(999, 32);
    f.player->start(0);

    std::atomic<bool> done{false};
    std::atomic<int> chunks{0};
    std::thread audio([&] {
        while (!done) {
            int32_t frames = 512;
            Player::work(f.player.get(), frames);
            chunks.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::microseconds(20));  // a driver waits for its device
        }
    });

    std::mt19937 random(7);
    std::vector<int32_t> live;
    for (int step = 0; step < 3000; ++step) {
        const uint32_t what = random() % 6;
        if (what == 0 || live.size() < 3) {
            const int32_t slot = random() % 2 ? f.addGenerator(500.0f) : f.addEffect();
            if (slot > 0) {
                live.push_back(slot);
                s.connect(slot, 0);
                s.connect(live[random() % live.size()], slot);
                storeRelaxed(s.generatorBus[random() % 4], slot);
                storeRelaxed(s.effectBus[random() % 4], slot);
            }
        } else if (what == 1) {
            const size_t i = random() % live.size();
            s.deleteMachine(live[i]);
            live.erase(live.begin() + static_cast<long>(i));
        } else {
            PatternEntry& e = s.cell(random() % 4, random() % 2, random() % 16);
            storeRelaxed(e.note, random() % 123);
            storeRelaxed(e.machine, random() % 5);
            storeRelaxed(e.command, random() % 2 ? CMD_SET_PAN : CMD_WIRE_VOLUME);
            storeRelaxed(e.instrument, random() % 13);
            storeRelaxed(e.parameter, random());
        }
        if (step % 500 == 0) std::this_thread::yield();
    }
    while (chunks.load() == 0) std::this_thread::yield();  // a loaded machine may not have run it yet
    while (chunks.load() < 16) std::this_thread::yield();  // the audio thread got its turn
    done = true;
    audio.join();
    EXPECT_GT(chunks.load(), 0);
    s.deleteAllMachines();
    EXPECT_FALSE(s.isActive(0));
}

} // namespace
} // namespace vantor
