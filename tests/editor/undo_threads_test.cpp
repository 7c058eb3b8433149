// Undo and redo of the edits that take the song lock while the player renders the song on another
// thread (run under ThreadSanitizer by `make test-tsan`).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "editor/main_window/tempo_control.h"
#include "undo_fixture.h"

namespace vantor::test {
namespace {

TEST(UndoWhilePlaying, UndoAndRedoOfLockedEditsNeverRaceTheAudioThread) {
    UndoFixture f;
    f.song.audioAttached = true;
    f.player.start(0);
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> chunks{0};
    std::thread audio([&] {
        while (!stop) {
            f.player.render(MAX_CHUNK_FRAMES);
            ++chunks;
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });
    const std::vector<uint8_t> start = f.saved();
    while (chunks == 0) std::this_thread::yield();
    // At least 30 rounds, and as many more as it takes for the audio thread to render 50 chunks
    // beside them.
    const uint64_t first = chunks;
    for (int round = 0; round < 30 || chunks < first + 50; ++round) {
        f.select(0, 0, 31, 7);
        f.editor.runCommand(ID_BLOCK_TRANSPOSE_UP_12);
        f.editor.runCommand(ID_BLOCK_COPY);
        f.place(16, 4);
        f.editor.runCommand(ID_BLOCK_PASTE);
        f.ctrlKey('D');
        f.place(2, 1);
        f.key(VK_INSERT);
        f.ctrlKey(VK_F4);  // copy the pattern, then paste it shorter
        PatternPropertiesForm form = f.editor.operations().patternProperties();
        form.lines = round % 2 ? "16" : "100";
        form.adapt = true;
        f.editor.operations().acceptPatternProperties(form);
        f.ctrlKey(VK_F5);
        changeTempo(f.song, 5, &f.history);
        while (f.history.canUndo()) f.history.undo();
        for (int i = 0; i < 3 && f.history.canRedo(); ++i) f.history.redo();
        while (f.history.canUndo()) f.history.undo();
    }
    stop = true;
    audio.join();
    f.song.audioAttached = false;
    EXPECT_EQ(f.saved(), start);
}

} // namespace
} // namespace vantor::test
