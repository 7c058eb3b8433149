/*
 * Lets computer keys play one machine. keyPress turns a key into an octave change, a note or an
 * "off", keyRelease ends notes, and both go through send, which hands the machine a single entry
 * under the song lock. soundingKey_ carries the last note key between them, so that a release can
 * be matched to its press.
 */
#include "editor/plugin_windows/keyboard_play.h"

#include <algorithm>
#include <mutex>

#include "editor/pattern/note_keys.h"
#include "editor/virtual_keys.h"
#include "engine/song/pattern_entry.h"
#include "engine/song/song.h"

namespace vantor {

namespace {
constexpr int32_t HIGHEST_NOTE = 119;
constexpr int32_t HIGHEST_OCTAVE = 8;
constexpr int32_t NOTE_KEYS = 28;  // note values 0..28 above the octave's C
} // namespace

bool KeyboardPlay::keyPress(int32_t virtualKey, bool shift, bool autoRepeat, int32_t layout) {
    if (autoRepeat) return false;
    if (virtualKey == VK_MULTIPLY) {
        song_->octave = static_cast<uint8_t>(std::min<int32_t>(song_->octave + 1, HIGHEST_OCTAVE));
        return true;
    }
    if (virtualKey == VK_DIVIDE) {
        song_->octave = static_cast<uint8_t>(std::max<int32_t>(song_->octave - 1, 0));
        return true;
    }
    const int32_t value = noteKeyValue(virtualKey, layout, shift);
    // The off key plays no note of its own: it sends "off" as a release does.
    if (value == NOTE_OFF) {
        send(NOTE_OFF);
        // With no sounding key left, releasing the earlier note key under ownKeyOnly sends no
        // second "off".
        soundingKey_ = -1;
        return true;
    }
    if (value < 0 || value > NOTE_KEYS) return false;
    // Value 0 at octave 4 gives 48; value 28 at octave 8 gives 124 and is held to 119.
    send(static_cast<uint8_t>(std::min(value + 12 * song_->octave, HIGHEST_NOTE)));
    soundingKey_ = virtualKey;
    return true;
}

void KeyboardPlay::keyRelease(int32_t virtualKey, bool autoRepeat, bool ownKeyOnly) {
    if (autoRepeat || (ownKeyOnly && virtualKey != soundingKey_)) return;
    send(NOTE_OFF);
    soundingKey_ = -1;
}

void KeyboardPlay::send(uint8_t note) {
    Machine* machine = song_->machine(slot_);
    // Without a machine in the slot nothing is sent, yet keyPress still reports the key as used.
    if (!machine) return;
    PatternEntry entry;
    entry.note = note;
    entry.instrument = 0;
    entry.machine = static_cast<uint8_t>(song_->selectedGeneratorBus);
    entry.command = 0;
    entry.parameter = 0;
    std::lock_guard guard(song_->songLock);
    machine->Tick(0, entry);
}

} // namespace vantor
