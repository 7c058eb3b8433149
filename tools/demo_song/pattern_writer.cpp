/*
 * Fills one pattern of a song held by reference, which must outlive the writer. Each write
 * replaces the whole cell, so the last one to a line and track wins.
 */
#include "pattern_writer.h"

#include "engine/song/song.h"
#include "engine/song/text_field.h"

namespace vantor::demo {

PatternWriter::PatternWriter(Song& song, int pattern, const char* name, int lines)
    : song_(song), pattern_(pattern), lines_(lines) {
    song.patternLines[pattern] = lines;
    setText(song.patternName[pattern], name);
}

PatternEntry& PatternWriter::cell(int line, int track) { return song_.cell(pattern_, line % lines_, track); }

void PatternWriter::note(int line, int track, int note, int instrument, int bus, uint8_t command, uint8_t parameter) {
    cell(line, track) = PatternEntry{static_cast<uint8_t>(note), static_cast<uint8_t>(instrument),
                                     static_cast<uint8_t>(bus), command, parameter};
}

void PatternWriter::off(int line, int track, int bus) {
    cell(line, track) = PatternEntry{NOTE_OFF, NO_INSTRUMENT, static_cast<uint8_t>(bus), 0, 0};
}

void PatternWriter::tweak(int line, int track, int bus, int number, int value) {
    // The value is split over the command and parameter bytes, high byte first: 300 becomes 1 and
    // 44.
    cell(line, track) = PatternEntry{NOTE_TWEAK_EFFECT, static_cast<uint8_t>(number), static_cast<uint8_t>(bus),
                                     static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value & 0xFF)};
}

} // namespace vantor::demo
