#pragma once
#include <cstdint>

namespace vantor {

class Song;

// Playing a machine from the computer keyboard in its parameter window: a note key (under the
// keyboard layout) sends that note on track 0 at the song's octave, a release sends "off", keypad
// * and / move the song's octave. Auto-repeated presses and releases are ignored. User-interface
// thread; the machine is called under the song's lock.
class KeyboardPlay {
public:
    KeyboardPlay(Song& song, int32_t slot) : song_(&song), slot_(slot) {}

    // True when the key did something here. `layout` is the keyboard layout (keyboardMode).
    bool keyPress(int32_t virtualKey, bool shift, bool autoRepeat, int32_t layout);
    // With `ownKeyOnly`, only the release of the key that played the sounding note sends "off", so a
    // key let go under a later one leaves that one sounding; otherwise every release does.
    void keyRelease(int32_t virtualKey, bool autoRepeat, bool ownKeyOnly);

private:
    void send(uint8_t note);

    Song* song_;
    int32_t slot_;
    int32_t soundingKey_ = -1;  // the key whose note sounds, -1 none
};

} // namespace vantor
