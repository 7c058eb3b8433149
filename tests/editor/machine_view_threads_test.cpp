// The machine view's gestures while an audio thread renders the song (run under ThreadSanitizer by
// `make test-tsan`): wiring, removing wires, flags, pan, creating and deleting machines.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "editor/undo/undo_history.h"
#include "machine_view_fixture.h"

namespace vantor::test {
namespace {

// Renders chunks on its own thread while running; pauseAudio and resumeAudio stop and restart it,
// as the output driver's feeding thread stops and starts around machine creation.
class RenderingWindow final : public RecordingMachineWindow {
public:
    explicit RenderingWindow(SongFixture& f) : f_(f) { start(); }
    ~RenderingWindow() override { stop(); }
    void pauseAudio() override { stop(); }
    void resumeAudio() override { start(); }
    uint64_t chunks() const { return chunks_; }

private:
    void start() {
        stop_ = false;
        f_.song->audioAttached = true;
        thread_ = std::thread([this] {
            while (!stop_) {
                f_.player->render(MAX_CHUNK_FRAMES);
                ++chunks_;
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
    }
    void stop() {
        if (!thread_.joinable()) return;
        stop_ = true;
        thread_.join();
        f_.song->audioAttached = false;
    }

    SongFixture& f_;
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> chunks_{0};
    std::thread thread_;
};

TEST(MachineViewWhilePlaying, GesturesNeverRaceTheAudioThread) {
    MachineViewFixture f;
    RenderingWindow window(f.fixture);
    f.view.setListener(&window);
    f.fixture.player->start(0);
    f.at(0).x = 600;
    f.at(0).y = 0;
    const int32_t gen = f.addGenerator("gen", 0, 0);
    const int32_t fx = f.addEffect("fx", 200, 0);
    window.onProperties = [](MachineProperties& p) {
        p.setMute(true);
        p.setMute(false);
        return p.confirmDelete();
    };
    for (int round = 0; round < 20; ++round) {
        f.shiftDrag(gen, 274, 24);  // into the effect
        f.shiftDrag(fx, 674, 24);   // into the Master
        f.layOutWires();
        f.clickAt(gen, 140, 5);     // mute and unmute
        f.clickAt(gen, 140, 5);
        f.clickAt(fx, 140, 20);     // bypass and back
        f.clickAt(fx, 140, 20);
        f.clickAt(gen, 140, 18);    // solo and back
        f.clickAt(gen, 140, 18);
        f.view.pointerDown(10, 40, false);  // a pan drag
        f.view.pointerMove(100, 40, true, false);
        f.view.pointerUp(100, 40);
        // The wire's handle opens the connection dialog, which turns the volume and deletes it.
        window.onConnection = [](WireVolume& wire) {
            wire.setPosition(32);
            wire.deleteConnection();
        };
        const Machine::Point handle = f.at(gen).wirePoints[0];
        f.view.pointerDown(handle.x + 10, handle.y + 10, false);
        // A machine created and deleted again while wired.
        window.choices = {{MACHINE_GAINER, "", false}};
        f.view.doubleClick(400, 200);
        const int32_t made = f.song.editing.selectedMachine;
        ASSERT_TRUE(f.song.isActive(made));
        f.shiftDrag(made, 674, 24);
        ASSERT_EQ(f.at(made).outputCount, 1);
        f.view.rightPointerDown(410, 210);
        ASSERT_FALSE(f.song.isActive(made));
        while (window.chunks() < static_cast<uint64_t>(round + 1) * 4) std::this_thread::yield();
    }
    EXPECT_EQ(f.at(gen).outputCount, 0);
    EXPECT_EQ(f.at(fx).outputCount, 1);
}

// Undo and redo of those gestures write under the same lock as the gestures: machines deleted come
// back and go again while the audio thread renders.
TEST(MachineViewWhilePlaying, UndoAndRedoNeverRaceTheAudioThread) {
    MachineViewFixture f;
    // The test effect stores itself as a Dummy: that is the type a deleted one is built again from.
    f.fixture.factory.add(MACHINE_DUMMY, [](Song& s, const char*) { return std::make_unique<TestEffect>(s); });
    UndoHistory history;
    RenderingWindow window(f.fixture);
    f.view.setListener(&window);
    f.view.setHistory(&history);
    f.fixture.player->start(0);
    f.at(0).x = 600;
    f.at(0).y = 0;
    const int32_t gen = f.addGenerator("gen", 0, 0);
    const int32_t fx = f.addEffect("fx", 200, 0);
    f.shiftDrag(gen, 274, 24);
    f.shiftDrag(fx, 674, 24);
    f.clickAt(gen, 140, 18);  // solo
    f.view.pointerDown(10, 40, false);
    f.view.pointerMove(100, 40, true, false);
    f.view.pointerUp(100, 40);
    window.onProperties = [](MachineProperties& p) { return p.confirmDelete(); };
    f.view.rightPointerDown(210, 10);  // the effect, wired on both sides
    ASSERT_FALSE(f.song.isActive(fx));
    const size_t steps = history.undoCount();
    for (int round = 0; round < 10; ++round) {
        while (history.canUndo()) history.undo();
        ASSERT_TRUE(f.song.isActive(fx));  // it was there before the history began, unwired
        EXPECT_EQ(f.at(gen).outputCount, 0);
        while (history.canRedo()) history.redo();
        EXPECT_EQ(history.undoCount(), steps);
        history.undo();  // the deletion
        ASSERT_TRUE(f.song.isActive(fx));
        EXPECT_EQ(f.at(fx).inputCount, 1);
        EXPECT_EQ(f.at(fx).outputCount, 1);
        history.redo();
        while (window.chunks() < static_cast<uint64_t>(round + 1) * 4) std::this_thread::yield();
    }
}

} // namespace
} // namespace vantor::test
