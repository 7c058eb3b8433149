/*
 * Checks how pattern cells are written as text: notes, special notes and hex bytes.
 */
#include <gtest/gtest.h>

#include "editor/note_text.h"
#include "engine/song/pattern_entry.h"

using namespace vantor;

TEST(NoteText, EveryKindOfNote) {
    // A note is octave * 12 + semitone, so 49 = 4 * 12 + 1 gives C#4. Values that are neither
    // notes nor special, such as 123, give an empty text.
    const struct { uint8_t note; const char* text; } cases[] = {
        {0, "C-0"}, {1, "C#0"}, {49, "C#4"}, {119, "B-9"}, {NOTE_OFF, "off"}, {NOTE_TWEAK, "twk"},
        {NOTE_TWEAK_EFFECT, "twf"}, {NOTE_EMPTY, "---"}, {123, ""}, {200, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(noteText(c.note), c.text) << int(c.note);
}

TEST(NoteText, HexFieldsShowEmptyAsDots) {
    EXPECT_EQ(hexByteText(0x0A, true), "0A");
    EXPECT_EQ(hexByteText(0xFE, true), "FE");
    EXPECT_EQ(hexByteText(0xFF, true), "..");
    EXPECT_EQ(hexByteText(0xFF, false), "FF");
}
