// The undo history's memory after two hours of editing: one action a second for 7200 seconds, in
// the mix a tracker session has (mostly notes and digits, some block and pattern operations,
// sequence and tempo edits), recorded through the pattern editor and the sequencer as the studio
// records them. Also what a run of whole-pattern rewrites costs until the budget drops old steps.
#include <benchmark/benchmark.h>

#include <random>

#include "app/core/long_lived_objects.h"
#include "editor/pattern/pattern_commands.h"
#include "editor/pattern/pattern_editor.h"
#include "editor/main_window/selectors.h"
#include "editor/main_window/sequencer.h"
#include "editor/main_window/tempo_control.h"
#include "editor/undo/undo_history.h"
#include "editor/virtual_keys.h"
#include "engine/song/song.h"

namespace {

using namespace vantor;

struct Session {
    explicit Session(size_t budget) : history(budget) {
        editor.setHistory(&history);
        sequencer.setHistory(&history);
        editor.showPatternEditor();
        song.playLength = 16;
    }
    int32_t pick(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(random); }
    void place() {
        song.editPosition = pick(16);
        editor.cursor().setLine(pick(64));
        song.cursorTrack = pick(16);
        editor.cursor().setColumn(0);
    }
    void block(int32_t lines, int32_t tracks) {
        const int32_t line = pick(64 - lines + 1), track = pick(16 - tracks + 1);
        editor.cursor().setLine(line);
        song.cursorTrack = track;
        editor.keyDown('B', false, true);
        editor.cursor().setLine(line + lines - 1);
        song.cursorTrack = track + tracks - 1;
        editor.keyDown('E', false, true);
    }
    // One user action, in the proportions of a session.
    void act() {
        const int32_t roll = pick(100);
        if (roll < 60) {
            place();
            editor.keyDown("QWERTYUIZXCVBNM"[pick(15)], false, false);
        } else if (roll < 75) {  // a command or parameter typed as two digits
            place();
            editor.cursor().setEditStep(0);
            editor.cursor().setColumn(5 + 2 * pick(2));
            editor.keyDown("0123456789ABCDEF"[pick(16)], false, false);
            editor.keyDown("0123456789ABCDEF"[pick(16)], false, false);
            editor.cursor().setEditStep(1);
        } else if (roll < 80) {
            place();
            editor.keyDown(VK_DELETE, false, false);
        } else if (roll < 86) {
            song.editPosition = pick(16);
            block(16, 4);
            const int32_t ops[] = {ID_BLOCK_COPY, ID_BLOCK_TRANSPOSE_UP, ID_BLOCK_CUT};
            editor.runCommand(ops[pick(3)]);
            place();
            editor.runCommand(ID_BLOCK_PASTE);
        } else if (roll < 89) {
            song.editPosition = pick(16);
            editor.selection().deselect();
            editor.keyDown(pick(2) ? 'D' : 'H', false, true);
            editor.keyDown(VK_F2, pick(2), true);  // transpose the pattern
        } else if (roll < 91) {
            place();
            editor.keyDown(pick(2) ? VK_INSERT : VK_DELETE, false, pick(2));
        } else if (roll < 92) {
            song.editPosition = pick(16);
            editor.keyDown(VK_F4, false, true);
            song.editPosition = pick(16);
            editor.keyDown(VK_F5, false, true);
        } else if (roll < 93) {
            song.editPosition = pick(16);
            PatternPropertiesForm form = editor.operations().patternProperties();
            form.lines = pick(2) ? "64" : "32";
            form.adapt = pick(2);
            editor.operations().acceptPatternProperties(form);
        } else if (roll < 98) {
            song.editPosition = pick(16);
            const int32_t buttons[] = {1172, 1173, 1174, 1175, 1185, 1186};
            sequencer.pressButton(buttons[pick(6)]);
        } else if (pick(2)) {
            changeTempo(song, pick(2) ? 1 : -1, &history);
        } else {
            chooseTracks(song, 12 + pick(2), &history);
        }
    }

    SilentMessages messages;
    Studio studio{messages};
    Song& song = studio.song();
    PatternEditor editor{song, studio.player(), studio.configuration()};
    Sequencer sequencer{song};
    UndoHistory history;
    std::mt19937 random{2026};
};

void BM_TwoHoursOfEditing(benchmark::State& state) {
    size_t bytes = 0, steps = 0;
    for (auto _ : state) {
        Session session(UndoHistory::DEFAULT_BYTE_BUDGET);
        for (int second = 0; second < 7200; ++second) session.act();
        bytes = session.history.bytes();
        steps = session.history.stepCount();
    }
    state.counters["history_KiB"] = static_cast<double>(bytes) / 1024.0;
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["bytes_per_step"] = steps ? static_cast<double>(bytes) / static_cast<double>(steps) : 0.0;
    state.counters["budget_MiB"] = static_cast<double>(UndoHistory::DEFAULT_BYTE_BUDGET >> 20);
    state.counters["actions"] = benchmark::Counter(7200.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TwoHoursOfEditing)->Unit(benchmark::kMillisecond);

// Whole-pattern pastes, the largest steps the pattern editor makes, against a 4 MiB budget: the
// history stays within it by dropping its oldest steps.
void BM_WholePatternPastesWithinABudget(benchmark::State& state) {
    constexpr size_t BUDGET = size_t{4} << 20;
    size_t bytes = 0, steps = 0;
    for (auto _ : state) {
        Session session(BUDGET);
        // Two full patterns pasted in turn over a third: every paste rewrites all 4096 cells.
        for (int32_t p = 0; p < 2; ++p)
            for (int32_t line = 0; line < 128; ++line)
                for (int32_t track = 0; track < 32; ++track)
                    session.song.cell(p, line, track) = {static_cast<uint8_t>(p + (line + track) % 100), 1, 0, 0, 0};
        session.song.editPosition = 0;
        for (int i = 0; i < 1000; ++i) {
            session.song.playOrder[0] = static_cast<uint8_t>(i % 2);
            session.editor.keyDown(VK_F4, false, true);
            session.song.playOrder[0] = 2;
            session.editor.keyDown(VK_F5, false, true);
        }
        bytes = session.history.bytes();
        steps = session.history.stepCount();
    }
    state.counters["history_KiB"] = static_cast<double>(bytes) / 1024.0;
    state.counters["steps_kept"] = static_cast<double>(steps);
    state.counters["budget_KiB"] = static_cast<double>(BUDGET >> 10);
}
BENCHMARK(BM_WholePatternPastesWithinABudget)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
