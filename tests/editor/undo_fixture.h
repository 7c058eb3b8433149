/*
 * Provides a repeatable song for the undo tests, with helpers to select a block and to turn the
 * song into bytes for comparison. The constructor connects the editors to the history before it
 * fills the song, and it writes cells and play order directly, so this content is not recorded as
 * edits.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "editor/pattern/pattern_commands.h"
#include "editor/main_window/sequencer.h"
#include "editor/undo/undo_history.h"
#include "editor/virtual_keys.h"
#include "engine/disk/file_stream.h"
#include "files/song_file.h"
#include "pattern_editor_fixture.h"

namespace vantor::test {

// The pattern editor and the sequencer recording into one history, over a song with content: four
// patterns of notes and effects, a sequence of five positions and a generator on bus 0.
struct UndoFixture : PatternEditorFixture {
    UndoFixture() {
        editor.setHistory(&history);
        sequencer.setHistory(&history);
        generatorOnBus(0);
        uint32_t seed = 12345;
        const auto next = [&seed](uint32_t range) {
            // The seed is fixed, so every run gets the same song. The upper bits are used because
            // the low bits of such a generator repeat after short periods.
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % range;
        };
        for (int32_t p = 0; p < 4; ++p)
            for (int32_t line = 0; line < 64; ++line)
                for (int32_t track = 0; track < 16; ++track) {
                    // About one cell in three is filled; the others stay empty.
                    if (next(3) != 0) continue;
                    // Values in a braced list are evaluated from left to right, which keeps the
                    // sequence of random numbers the same everywhere.
                    song.cell(p, line, track) = {static_cast<uint8_t>(next(120)), static_cast<uint8_t>(next(4)), 0,
                                                 static_cast<uint8_t>(next(2) * 0x0C), static_cast<uint8_t>(next(256))};
                }
        const uint8_t order[] = {0, 1, 2, 3, 1};
        std::copy(std::begin(order), std::end(order), song.playOrder);
        song.playLength = 5;
    }

    std::vector<uint8_t> saved() const {
        FileStream file;
        file.createMemory();
        writeSong(song, file);
        return file.written();
    }
    // Marks the block through the editor's own keys, so the cursor is left on the end cell.
    void select(int32_t startLine, int32_t startTrack, int32_t endLine, int32_t endTrack) {
        place(startLine, startTrack);
        ctrlKey('B');
        place(endLine, endTrack);
        ctrlKey('E');
    }

    // Declared before the sequencer, which is given its address, so the sequencer is destroyed
    // first.
    UndoHistory history;
    Sequencer sequencer{song};
};

} // namespace vantor::test
