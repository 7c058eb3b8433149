// A few thousand random edits, undos and redos against a model that keeps the whole saved song
// after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "editor/main_window/selectors.h"
#include "editor/main_window/tempo_control.h"
#include "undo_fixture.h"

namespace vantor::test {
namespace {

// The patterns a random sequence can reach: the model watches their whole storage, beyond their
// length too, where Insert and Delete move cells and a longer length shows them again.
constexpr int32_t WATCHED_PATTERNS = 16;

// The song as saved, and a digest of what the file leaves out: every cell of the watched
// patterns and the pattern properties dialog's last values.
struct Snapshot {
    std::vector<uint8_t> saved;
    size_t storage;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const UndoFixture& f) {
    std::string unsaved;
    for (int32_t p = 0; p < WATCHED_PATTERNS; ++p)
        unsaved.append(reinterpret_cast<const char*>(&f.song.cell(p, 0, 0)), sizeof(PatternEntry) * Song::PATTERN_CELLS);
    unsaved.append(f.song.lastPatternName, sizeof f.song.lastPatternName);
    unsaved.append(std::to_string(f.song.lastPatternLines));
    return {f.saved(), std::hash<std::string>{}(unsaved)};
}

class RandomEditor {
public:
    RandomEditor(UndoFixture& f, uint32_t seed) : f_(f), random_(seed) {}

    // One random edit; returns the cell a hexadecimal digit went into, -1 for other edits.
    int32_t edit() {
        // Digits often come in runs.
        const int32_t kind = typing_ && pick(3) != 0 ? 0 : pick(14);
        typing_ = kind == 0;
        switch (kind) {
        case 0: return typeDigit();
        case 1:
            place();
            f_.key("QWERTYZSXDC1"[pick(12)]);
            break;
        case 2:
            place();
            f_.key(VK_DELETE);
            break;
        case 3:
            block();
            f_.editor.runCommand(ID_BLOCK_COPY);
            place();
            f_.editor.runCommand(pick(2) ? ID_BLOCK_PASTE : ID_BLOCK_MIX_PASTE);
            break;
        case 4: {
            block();
            const int32_t commands[] = {ID_BLOCK_CUT, ID_BLOCK_TRANSPOSE_UP, ID_BLOCK_TRANSPOSE_DOWN_12,
                                        ID_BLOCK_INTERPOLATE, ID_BLOCK_CHANGE_GENERATOR, ID_BLOCK_CHANGE_INSTRUMENT};
            f_.song.selectedGeneratorBus = pick(64);  // (the current instrument is saved with the song)
            f_.editor.runCommand(commands[pick(6)]);
            break;
        }
        case 5:
            if (pick(2)) block();
            f_.ctrlKey(pick(2) ? 'D' : 'H');
            f_.editor.selection().deselect();
            break;
        case 6:
            place();
            if (pick(2))
                f_.key(VK_INSERT);
            else
                f_.ctrlKey(VK_DELETE);
            break;
        case 7:
            place();
            f_.ctrlKey(pick(2) ? VK_F1 : VK_F2, pick(2));
            break;
        case 8:
            f_.song.editPosition = pick(5);
            if (pick(3) == 0) {
                f_.ctrlKey(VK_F3);  // cut the pattern
                break;
            }
            f_.ctrlKey(VK_F4);
            f_.song.editPosition = pick(5);
            f_.ctrlKey(VK_F5);
            break;
        case 9: {
            PatternPropertiesForm form = f_.editor.operations().patternProperties();
            form.lines = std::to_string(1 + pick(128));
            form.name = std::string(1, static_cast<char>('a' + pick(26)));
            form.adapt = pick(2);
            f_.editor.operations().acceptPatternProperties(form);
            break;
        }
        case 10: {
            f_.song.editPosition = pick(12);
            const int32_t buttons[] = {1172, 1173, 1174, 1175, 1177, 1187, 1185, 1186};
            const int32_t button = buttons[pick(8)];
            // The sequence keeps to the patterns the model watches.
            if (button != 1172 || f_.song.playOrder[f_.song.editPosition] < WATCHED_PATTERNS - 1)
                f_.sequencer.pressButton(button);
            break;
        }
        case 11: f_.sequencer.doubleClicked(pick(8)); break;
        case 12:
            if (pick(2))
                changeTempo(f_.song, pick(2) ? 7 : -7, &f_.history);
            else
                changeTicksPerBeat(f_.song, pick(2) ? 1 : -1, &f_.history);
            break;
        case 13: chooseTracks(f_.song, pick(TRACK_CHOICES), &f_.history); break;
        }
        return -1;
    }

private:
    int32_t pick(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(random_); }
    void place() {
        f_.song.editPosition = pick(5);
        f_.place(pick(f_.editor.patternLength()), pick(f_.song.tracks), 0);
    }
    void block() {
        const int32_t l0 = pick(40), t0 = pick(8);
        f_.select(l0, t0, l0 + pick(24), t0 + pick(8));
    }
    // Into the cell under the cursor: often the one typed into just before, as a run goes on.
    int32_t typeDigit() {
        f_.editor.cursor().setEditStep(0);
        if (pick(3) == 0 || f_.editor.cursor().column() == 0) {
            place();
            f_.editor.cursor().setColumn(1 + pick(8));
        }
        const int32_t pattern = f_.editor.currentPattern();
        const int32_t line = std::min(f_.editor.cursor().line(), f_.editor.patternLength() - 1);
        const int32_t track = std::min<int32_t>(f_.song.cursorTrack, f_.song.tracks - 1);
        const int32_t cell = (pattern * MAX_LINES + line) * MAX_TRACKS + track;
        f_.key("0123456789ABCDEF"[pick(16)]);
        return cell;
    }

    UndoFixture& f_;
    std::mt19937 random_;
    bool typing_ = false;
};

TEST(UndoRandom, AnySequenceOfEditsUndosAndRedosMatchesWholeCopies) {
    UndoFixture f;
    f.song.lastPatternLines = 64;  // as the first opening of the properties dialog would set it
    RandomEditor editor(f, 20261222);
    std::mt19937 choose(7);
    std::vector<Snapshot> states{snapshot(f)};  // states[i]: after i steps
    size_t position = 0;
    int32_t runCell = -1;  // the cell the step on top typed digits into
    int merged = 0, redone = 0;
    size_t deepest = 0;
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        // Undos about as often as edits keep the model's stack of copies short.
        const int32_t what = std::uniform_int_distribution<int32_t>(0, 9)(choose);
        if (what < 4) {
            ASSERT_EQ(f.history.canUndo(), position > 0);
            if (position == 0) continue;
            runCell = -1;  // an undo ends a run
            f.history.undo();
            ASSERT_TRUE(snapshot(f) == states[--position]);
        } else if (what < 5) {
            ASSERT_EQ(f.history.canRedo(), position + 1 < states.size());
            if (position + 1 >= states.size()) continue;
            runCell = -1;
            f.history.redo();
            ASSERT_TRUE(snapshot(f) == states[++position]);
            ++redone;
        } else {
            const size_t before = f.history.undoCount();
            const int32_t digitCell = editor.edit();
            Snapshot now = snapshot(f);
            if (now == states[position]) {
                ASSERT_EQ(f.history.undoCount(), before) << "an edit that changed nothing is no step";
                continue;
            }
            states.resize(position + 1);
            const bool continuesRun = digitCell >= 0 && digitCell == runCell;
            runCell = digitCell;
            if (continuesRun) {
                ASSERT_EQ(f.history.undoCount(), before) << "digits into one cell join the step";
                ++merged;
                states[position] = std::move(now);
            } else {
                ASSERT_EQ(f.history.undoCount(), before + 1);
                states.push_back(std::move(now));
                ++position;
            }
            ASSERT_FALSE(f.history.canRedo());
        }
        ASSERT_EQ(f.history.undoCount(), position);
        deepest = std::max(deepest, position);
    }
    // The walk went deep, merged runs and redid steps.
    EXPECT_GT(deepest, 20u);
    EXPECT_GT(merged, 20);
    EXPECT_GT(redone, 50);
    while (f.history.canUndo()) f.history.undo();
    EXPECT_TRUE(snapshot(f) == states[0]);
}

} // namespace
} // namespace vantor::test
