// Typing into the pattern that plays while an audio thread renders it (run under ThreadSanitizer by
// `make test-tsan`): each key writes single fields of a cell the player reads on its line, and the
// header's mute and solo buttons the track mutes it reads.
#include <gtest/gtest.h>

#include "audio_thread.h"
#include "editor/pattern/pattern_layout.h"
#include "editor/virtual_keys.h"
#include "pattern_editor_fixture.h"

namespace vantor::test {
namespace {

TEST(EditsWhilePlaying, EveryKindOfCellTypedIntoThePlayingPatternNeverRacesTheAudioThread) {
    PatternEditorFixture f;
    f.generatorOnBus(0);
    f.song.patternLines[f.editor.currentPattern()] = 4;
    f.song.setTempo(999, 32);  // a line every few chunks
    f.player.start(0);
    AudioThread audio(f.player);
    // The hexadecimal columns as typed: instrument, machine (bus 0), command (pan and wire volume),
    // parameter; then a delete in each.
    const struct {
        int32_t column;
        int32_t key;
    } digits[] = {{1, '0'}, {2, '3'}, {3, '0'}, {4, '0'}, {5, 'F'}, {6, '8'}, {7, '4'}, {8, '0'}};
    for (int round = 0; round < 400; ++round) {
        const int32_t line = round % 4, track = round % 3;
        f.place(line, track);
        f.key(round % 5 == 0 ? '1' : 'Z');  // a note-off or a C
        for (const auto& d : digits) {
            f.place(line, track, d.column);
            f.key(round % 2 && d.column == 6 ? 'C' : d.key);
        }
        if (round % 7 == 0) {
            f.place(line, track, 1 + 2 * (round % 4));
            f.key(VK_DELETE);
        }
        if (round % 11 == 0) {
            f.place(line, track);
            f.key(VK_DELETE);  // the whole cell
        }
        // The track's mute button in the header, and now and then its solo button twice.
        const int32_t header = PATTERN_GRID_LEFT + 111 * track;
        f.editor.pointerDown(header + HEADER_MUTE_FIRST + 4, 25);
        f.editor.pointerUp(header + HEADER_MUTE_FIRST + 4, 25);
        if (round % 13 == 0)
            for (int twice = 0; twice < 2; ++twice) {
                f.editor.pointerDown(header + HEADER_SOLO_FIRST + 4, 25);
                f.editor.pointerUp(header + HEADER_SOLO_FIRST + 4, 25);
            }
    }
    audio.waitForChunks(16);
    audio.stop();
    EXPECT_EQ(f.at(3, 2), (PatternEntry{NOTE_OFF, 0x03, 0x00, 0xFC, 0x40})) << "round 395 typed it last";
    EXPECT_EQ(f.song.editing.soloTrack, -1);
    for (int32_t t = 0; t < 3; ++t) EXPECT_EQ(f.song.editing.trackMuted[t], 1) << t;  // an odd count of clicks since round 390
}

} // namespace
} // namespace vantor::test
