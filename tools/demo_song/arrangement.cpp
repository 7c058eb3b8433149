/*
 * Writes the demo song's ten patterns and the order they play in. Each section function opens a
 * PatternWriter on its own pattern number, then layers drums, bass, pads, arpeggio and melody bar
 * by bar from the four-chord progression, and adds effect tweaks on tracks kept for them. The
 * helpers share no state except the writer they are given, so what keeps them apart is the track
 * and line each one writes to. Sections do lean on each other musically: several tweaks start from
 * the value an earlier pattern ended on, so a changed value or play order should be checked
 * against its neighbours.
 */
#include "arrangement.h"

#include <vector>

#include "demo_graph.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "instruments.h"
#include "machines/builtin_effects.h"
#include "pattern_writer.h"

namespace vantor::demo {

namespace {

// The pad needs one track per chord note, so T_PAD covers 5, 6 and 7 and T_PLUCK starts at 8. The
// three FX tracks carry tweaks only, and TRACKS comes out as 12.
enum Track : int { T_KICK = 0, T_SNARE, T_HAT, T_BASS, T_LEAD, T_PAD, T_PLUCK = T_PAD + 3, T_FX, T_FX2, T_FX3, TRACKS };

// For example, 0x70 is 112/256, or about 0.44 of the layer volume.
constexpr uint8_t VOLUME = 0x0C;  // Sampler command: scale the layer volume by parameter/256
constexpr int BAR = 16;

// Notes for one bar. The pad notes go to three neighbouring tracks, and arp runs from low to high
// so that arpeggio() can climb and fall by index.
struct Chord {
    int bass;
    int pad[3];
    int arp[4];
};
// Am | F | C | G
const Chord PROGRESSION[4] = {
    {pitch('A', 2), {pitch('A', 3), pitch('C', 4), pitch('E', 4)}, {pitch('A', 4), pitch('C', 5), pitch('E', 5), pitch('A', 5)}},
    {pitch('F', 2), {pitch('A', 3), pitch('C', 4), pitch('F', 4)}, {pitch('F', 4), pitch('A', 4), pitch('C', 5), pitch('F', 5)}},
    {pitch('C', 3), {pitch('G', 3), pitch('C', 4), pitch('E', 4)}, {pitch('G', 4), pitch('C', 5), pitch('E', 5), pitch('G', 5)}},
    {pitch('G', 2), {pitch('G', 3), pitch('B', 3), pitch('D', 4)}, {pitch('G', 4), pitch('B', 4), pitch('D', 5), pitch('G', 5)}},
};

// Start line counted from the pattern's beginning, pitch, and length in lines. Lists must be
// sorted by line, because melody() stops at the first late note and looks only at the next entry.
struct Note {
    int line;
    int note;
    int length;
};

// The theme and its answer, one note per entry, over the four bars.
const std::vector<Note> THEME = {
    {0, pitch('A', 4), 3},  {3, pitch('C', 5), 3},  {6, pitch('E', 5), 2},  {8, pitch('D', 5), 2},
    {10, pitch('C', 5), 2}, {12, pitch('B', 4), 2}, {14, pitch('C', 5), 2}, {16, pitch('A', 4), 4},
    {20, pitch('C', 5), 2}, {22, pitch('F', 5), 4}, {26, pitch('E', 5), 2}, {28, pitch('C', 5), 4},
    {32, pitch('G', 4), 3}, {35, pitch('C', 5), 3}, {38, pitch('E', 5), 2}, {40, pitch('G', 5), 4},
    {44, pitch('E', 5), 2}, {46, pitch('D', 5), 2}, {48, pitch('D', 5), 4}, {52, pitch('B', 4), 2},
    {54, pitch('G', 4), 2}, {56, pitch('B', 4), 2}, {58, pitch('D', 5), 2}, {60, pitch('C', 5), 2},
    {62, pitch('B', 4), 2},
};
const std::vector<Note> ANSWER = {
    {0, pitch('E', 5), 3},  {3, pitch('A', 5), 3},  {6, pitch('G', 5), 2},  {8, pitch('E', 5), 2},
    {10, pitch('D', 5), 2}, {12, pitch('C', 5), 2}, {14, pitch('D', 5), 2}, {16, pitch('C', 5), 4},
    {20, pitch('A', 4), 2}, {22, pitch('C', 5), 2}, {24, pitch('F', 5), 4}, {28, pitch('E', 5), 2},
    {30, pitch('D', 5), 2}, {32, pitch('E', 5), 3}, {35, pitch('G', 5), 3}, {38, pitch('C', 6), 4},
    {42, pitch('B', 5), 2}, {44, pitch('G', 5), 2}, {46, pitch('E', 5), 2}, {48, pitch('D', 5), 6},
    {54, pitch('E', 5), 2}, {56, pitch('D', 5), 2}, {58, pitch('B', 4), 2}, {60, pitch('A', 4), 4},
};

// Notes with a release where the next note does not follow at once.
void melody(PatternWriter& w, const std::vector<Note>& notes, int track, int instrument, int bus, int untilLine = 64) {
    for (size_t i = 0; i < notes.size(); ++i) {
        const Note& n = notes[i];
        if (n.line >= untilLine) break;
        w.note(n.line, track, n.note, instrument, bus);
        const int end = n.line + n.length;
        // The next note counts only if it will be written too. With untilLine 32, the theme's note
        // at 28 ends at 32, where the next entry starts; that entry is cut off, so a release is
        // written at 32 instead of leaving the note sounding.
        const bool followed = i + 1 < notes.size() && notes[i + 1].line == end && end < untilLine;
        if (!followed && end < w.lines()) w.off(end, track, bus);
    }
}

// The defaults give a plain beat: kick on every beat, snare on the second and fourth, closed hat
// halfway between beats. Sections change only what differs.
struct DrumStyle {
    bool kick = true;
    bool snare = true;
    bool eighthHats = true;
    bool sixteenthHats = false;
    bool openHatAtEnd = false;
    bool rollInLastBar = false;
};

// Fills one bar, numbered from 0, of the three drum tracks. Later steps aim at cells that earlier
// ones have used, so the order of the blocks matters.
void drums(PatternWriter& w, int bar, const DrumStyle& s) {
    const int at = bar * BAR;
    for (int beat = 0; beat < 4; ++beat) {
        const int line = at + beat * 4;
        if (s.kick) w.note(line, T_KICK, pitch('C', 4), KICK, DRUMS);
        if (s.snare && (beat == 1 || beat == 3)) w.note(line, T_SNARE, pitch('C', 4), SNARE, DRUMS);
        // Sixteenths add the quieter hats around the off-beat one, which is written below at full
        // volume. Clearing this flag alone therefore still leaves the eighth hats, as in the
        // outro's last two bars.
        if (s.sixteenthHats) {
            w.note(line, T_HAT, pitch('C', 4), CLOSED_HAT, DRUMS, VOLUME, 0x70);
            w.note(line + 1, T_HAT, pitch('C', 4), CLOSED_HAT, DRUMS, VOLUME, 0x48);
            w.note(line + 3, T_HAT, pitch('C', 4), CLOSED_HAT, DRUMS, VOLUME, 0x58);
        }
        if (s.eighthHats || s.sixteenthHats) w.note(line + 2, T_HAT, pitch('C', 4), CLOSED_HAT, DRUMS);
    }
    if (s.openHatAtEnd) w.note(at + 14, T_HAT, pitch('C', 4), OPEN_HAT, DRUMS);
    if (s.rollInLastBar) {
        for (int line = 8; line < BAR; ++line)
            w.note(at + line, T_SNARE, pitch('C', 4), SNARE, DRUMS, VOLUME, static_cast<uint8_t>(0x40 + line * 12));
    }
}

// A 3-3-2 figure on the chord's root, with the octave and the fifth.
void bassline(PatternWriter& w, int bar, const Chord& c) {
    const int at = bar * BAR;
    const int lines[6] = {0, 3, 6, 8, 11, 14};
    const int steps[6] = {0, 0, 12, 0, 0, 7};
    for (int i = 0; i < 6; ++i) {
        w.note(at + lines[i], T_BASS, c.bass + steps[i], BASS, BASS_SYNTH);
        if (lines[i] + 2 != 8 && lines[i] + 2 < BAR) w.off(at + lines[i] + 2, T_BASS, BASS_SYNTH);
    }
}

// Long roots, for the intro and the breakdown.
void longBass(PatternWriter& w, int bar, const Chord& c) {
    w.note(bar * BAR, T_BASS, c.bass, BASS, BASS_SYNTH);
    w.off(bar * BAR + 12, T_BASS, BASS_SYNTH);
}

// No release is written: a chord holds until the next bar's chord starts on the same three tracks.
void padChord(PatternWriter& w, int bar, const Chord& c) {
    for (int v = 0; v < 3; ++v) w.note(bar * BAR, T_PAD + v, c.pad[v], PAD, PAD_SYNTH);
}

// Sixteenth arpeggio of the chord, accented on the beats.
void arpeggio(PatternWriter& w, int bar, const Chord& c) {
    // Indexes into the chord's four arp notes, one per line, so each value must stay within 0 to
    // 3.
    const int order[BAR] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 1, 2};
    for (int line = 0; line < BAR; ++line)
        w.note(bar * BAR + line, T_PLUCK, c.arp[order[line]], PLUCK, LEAD_SYNTH, VOLUME, line % 4 == 0 ? 0xE0 : 0x90);
}

// A tweak every four lines from `from` to `to`, over the whole pattern.
void ramp(PatternWriter& w, int track, int bus, int number, int from, int to) {
    const int steps = w.lines() / 4;
    for (int k = 0; k < steps; ++k) w.tweak(k * 4, track, bus, number, from + (to - from) * k / (steps - 1));
}

// The body shared by the plain and the driven themes. It leaves the FX tracks free for the
// caller's own tweaks.
void theme(PatternWriter& w, const std::vector<Note>& lead, bool arp, bool openHat) {
    for (int bar = 0; bar < 4; ++bar) {
        DrumStyle s;
        s.sixteenthHats = true;
        s.openHatAtEnd = openHat && bar == 3;
        drums(w, bar, s);
        bassline(w, bar, PROGRESSION[bar]);
        padChord(w, bar, PROGRESSION[bar]);
        if (arp) arpeggio(w, bar, PROGRESSION[bar]);
    }
    melody(w, lead, T_LEAD, LEAD, LEAD_SYNTH);
}

void intro(Song& song) {
    PatternWriter w(song, 0, "Intro");
    for (int bar = 0; bar < 4; ++bar) {
        DrumStyle s;
        s.snare = false;
        s.eighthHats = bar >= 2;
        drums(w, bar, s);
        longBass(w, bar, PROGRESSION[bar]);
    }
    ramp(w, T_FX, BASS_FILTER, Filter2p::PARAM_CUTOFF, 24, 84);
}

void introTwo(Song& song) {
    PatternWriter w(song, 1, "Intro 2");
    for (int bar = 0; bar < 4; ++bar) {
        DrumStyle s;
        s.openHatAtEnd = bar == 3;
        drums(w, bar, s);
        bassline(w, bar, PROGRESSION[bar]);
        padChord(w, bar, PROGRESSION[bar]);
        if (bar >= 2) arpeggio(w, bar, PROGRESSION[bar]);
    }
    ramp(w, T_FX, BASS_FILTER, Filter2p::PARAM_CUTOFF, 88, 120);
    w.tweak(32, T_FX2, BASS_FILTER, Filter2p::PARAM_LFO_AMPLITUDE, 40);
}

void themes(Song& song) {
    PatternWriter a(song, 2, "Theme");
    theme(a, THEME, false, false);
    PatternWriter b(song, 3, "Answer");
    theme(b, ANSWER, false, true);
    b.tweak(48, T_FX, ECHO, Delay::PARAM_FEEDBACK_LEFT, 48);
    b.tweak(48, T_FX2, ECHO, Delay::PARAM_FEEDBACK_RIGHT, 44);
}

void breakdown(Song& song) {
    PatternWriter w(song, 4, "Breakdown");
    for (int bar = 0; bar < 4; ++bar) {
        DrumStyle s;
        s.kick = false;
        s.snare = false;
        s.eighthHats = bar >= 2;
        drums(w, bar, s);
        longBass(w, bar, PROGRESSION[bar]);
        padChord(w, bar, PROGRESSION[bar]);
        arpeggio(w, bar, PROGRESSION[bar]);
    }
    w.tweak(0, T_FX, ECHO, Delay::PARAM_FEEDBACK_LEFT, 58);
    w.tweak(0, T_FX2, ECHO, Delay::PARAM_FEEDBACK_RIGHT, 54);
    w.tweak(0, T_FX3, ECHO, Delay::PARAM_WET, 100 + 120);  // wet 120
    w.tweak(4, T_FX, BASS_FILTER, Filter2p::PARAM_LFO_SPEED, 2474);  // one sweep a bar
    w.tweak(4, T_FX2, BASS_FILTER, Filter2p::PARAM_LFO_AMPLITUDE, 64);
    w.tweak(4, T_FX3, BASS_FILTER, Filter2p::PARAM_CUTOFF, 80);
    w.tweak(8, T_FX, PAD_CHORUS, Flanger::PARAM_LFO_SPEED, 22000);
    w.tweak(8, T_FX2, PAD_CHORUS, Flanger::PARAM_WET, 256 + 190);  // wet 190
}

void build(Song& song) {
    PatternWriter w(song, 5, "Build");
    for (int bar = 0; bar < 4; ++bar) {
        DrumStyle s;
        s.snare = bar >= 2;
        s.sixteenthHats = bar >= 2;
        s.rollInLastBar = bar == 3;
        drums(w, bar, s);
        bassline(w, bar, PROGRESSION[bar]);
        padChord(w, bar, PROGRESSION[bar]);
        arpeggio(w, bar, PROGRESSION[bar]);
    }
    ramp(w, T_FX, BASS_FILTER, Filter2p::PARAM_CUTOFF, 40, 140);
    for (int k = 0; k < 4; ++k) {
        // All four limits get the same value, so the clipping stays symmetrical while it tightens
        // once a bar: 110, 96, 82, 68.
        const int threshold = 110 - k * 14;  // 110 down to 68
        w.tweak(k * 16 + 2, T_FX2, BASS_DRIVE, Distortion::PARAM_POS_THRESHOLD, threshold);
        w.tweak(k * 16 + 3, T_FX2, BASS_DRIVE, Distortion::PARAM_POS_CLAMP, threshold);
        w.tweak(k * 16 + 6, T_FX2, BASS_DRIVE, Distortion::PARAM_NEG_THRESHOLD, threshold);
        w.tweak(k * 16 + 7, T_FX2, BASS_DRIVE, Distortion::PARAM_NEG_CLAMP, threshold);
    }
    // From here the third FX track brings the sweep speed, echo and chorus down from the
    // breakdown's settings, one tweak every few lines; 1237 is half the speed used there.
    w.tweak(8, T_FX3, BASS_FILTER, Filter2p::PARAM_LFO_SPEED, 1237);
    w.tweak(12, T_FX3, BASS_FILTER, Filter2p::PARAM_LFO_AMPLITUDE, 40);
    w.tweak(40, T_FX3, ECHO, Delay::PARAM_FEEDBACK_LEFT, 38);
    w.tweak(44, T_FX3, ECHO, Delay::PARAM_FEEDBACK_RIGHT, 34);
    w.tweak(48, T_FX3, ECHO, Delay::PARAM_WET, 100 + 78);
    w.tweak(52, T_FX3, PAD_CHORUS, Flanger::PARAM_LFO_SPEED, 12973);
    w.tweak(56, T_FX3, PAD_CHORUS, Flanger::PARAM_WET, 256 + 150);
    w.tweak(60, T_FX3, BASS_LEVEL, Gainer::PARAM_GAIN, 230);  // make up for the clipped peaks
}

void drivenThemes(Song& song) {
    PatternWriter a(song, 6, "Theme (drive)");
    theme(a, THEME, true, false);
    a.tweak(0, T_FX, BASS_FILTER, Filter2p::PARAM_CUTOFF, 120);
    PatternWriter b(song, 7, "Answer (drive)");
    theme(b, ANSWER, true, true);
    b.tweak(0, T_FX, PAD_CHORUS, Flanger::PARAM_LFO_SPEED, 18000);
    b.tweak(32, T_FX, BASS_FILTER, Filter2p::PARAM_LFO_AMPLITUDE, 56);
}

void outro(Song& song) {
    PatternWriter w(song, 8, "Outro");
    for (int bar = 0; bar < 4; ++bar) {
        DrumStyle s;
        s.snare = bar < 3;
        s.sixteenthHats = bar < 2;
        drums(w, bar, s);
        bassline(w, bar, PROGRESSION[bar]);
        padChord(w, bar, PROGRESSION[bar]);
    }
    // Only the first half of the theme, leaving the last two bars to the backing and the echo.
    melody(w, THEME, T_LEAD, LEAD, LEAD_SYNTH, 32);
    // Starts at the 230 set at the end of the build and falls by 14 every four lines to 20.
    ramp(w, T_FX, BASS_LEVEL, Gainer::PARAM_GAIN, 230, 20);
    ramp(w, T_FX2, BASS_FILTER, Filter2p::PARAM_CUTOFF, 120, 30);
    w.tweak(28, T_FX3, ECHO, Delay::PARAM_FEEDBACK_LEFT, 55);
    w.tweak(32, T_FX3, ECHO, Delay::PARAM_FEEDBACK_RIGHT, 50);
    w.tweak(36, T_FX3, ECHO, Delay::PARAM_WET, 100 + 110);
}

void ending(Song& song) {
    PatternWriter w(song, 9, "Ending", 32);
    w.note(0, T_KICK, pitch('C', 4), KICK, DRUMS);
    w.note(0, T_HAT, pitch('C', 4), OPEN_HAT, DRUMS);
    const Chord& am = PROGRESSION[0];
    for (int v = 0; v < 3; ++v) {
        w.note(0, T_PAD + v, am.pad[v], PAD, PAD_SYNTH);
        w.off(16, T_PAD + v, PAD_SYNTH);
    }
    w.note(0, T_LEAD, pitch('A', 4), LEAD, LEAD_SYNTH);
    w.off(6, T_LEAD, LEAD_SYNTH);
    w.note(0, T_BASS, am.bass, BASS, BASS_SYNTH);
    w.off(8, T_BASS, BASS_SYNTH);
    // The outro's ramp took this gain down to 20, so it is raised again for the last bass note.
    w.tweak(0, T_FX, BASS_LEVEL, Gainer::PARAM_GAIN, 200);
}

} // namespace

void writeArrangement(Song& song) {
    song.tracks = TRACKS;
    intro(song);
    introTwo(song);
    themes(song);
    breakdown(song);
    build(song);
    drivenThemes(song);
    outro(song);
    ending(song);
    const uint8_t order[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The entries are the pattern numbers the section functions write to. They are single bytes,
    // so sizeof is also the number of entries.
    for (size_t i = 0; i < sizeof order; ++i) song.playOrder[i] = order[i];
    song.playLength = static_cast<int32_t>(sizeof order);
}

} // namespace vantor::demo
