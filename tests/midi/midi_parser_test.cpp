/*
 * Feeds byte streams to a MidiParser one byte at a time and compares the messages that come out,
 * so each case shows what survives a stream that is interrupted, cut or incomplete.
 */
#include <gtest/gtest.h>

#include <vector>

#include "midi/midi_parser.h"

namespace vantor {
namespace {

// A new parser for each stream keeps running status from leaking between cases. Unused data bytes
// are expected as 0.
std::vector<std::vector<int>> parse(const std::vector<uint8_t>& bytes) {
    MidiParser parser;
    MidiParser::Message m;
    std::vector<std::vector<int>> out;
    for (uint8_t b : bytes)
        if (parser.feed(b, m)) out.push_back({m.status, m.data1, m.data2});
    return out;
}

TEST(MidiParser, DamagedStreamsGiveOnlyWholeMessages) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<std::vector<int>> messages;
    };
    // In the system common case 0x90 ends F2 early, F3 then cuts the note after 60 and takes 1 as
    // its data, and 70 is left without a status.
    const Case cases[] = {
        {"running status", {0x90, 60, 100, 62, 90, 0xC1, 5, 6}, {{0x90, 60, 100}, {0x90, 62, 90}, {0xC1, 5, 0}, {0xC1, 6, 0}}},
        {"real time inside a message", {0x90, 60, 0xF8, 100, 0xFA}, {{0xF8, 0, 0}, {0x90, 60, 100}, {0xFA, 0, 0}}},
        {"cut by a new status", {0x90, 60, 0xB0, 7, 127}, {{0xB0, 7, 127}}},
        {"data without a status", {60, 100, 0x80, 60, 0}, {{0x80, 60, 0}}},
        {"SysEx skipped, running status ends", {0x90, 1, 2, 0xF0, 0x7E, 60, 0xF8, 100, 0xF7, 60, 100}, {{0x90, 1, 2}, {0xF8, 0, 0}}},
        {"SysEx cut by a status", {0xF0, 1, 2, 0xB0, 1, 2}, {{0xB0, 1, 2}}},
        {"system common consumed", {0xF2, 0x90, 60, 0xF3, 1, 70, 0x90, 1, 2}, {{0x90, 1, 2}}},
        {"truncated at the end", {0x90, 60}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse(c.bytes), c.messages) << c.what;
}

} // namespace
} // namespace vantor
