#pragma once
#include <array>

#include "plugins/lv2/lv2_machine.h"

namespace vantor {

// An LV2 instrument in the signal graph (type 11, a generator): pattern notes become MIDI events in
// the plug-in's event input, one sounding note per track, as the VST instrument's do.
class Lv2Instrument final : public Lv2Machine {
public:
    static constexpr int32_t TRACKS = 32;
    static constexpr uint8_t NO_NOTE = 255;

    Lv2Instrument(Song& song, Lv2World& world);

    void Init() override;
    // Notes 0..119 play with velocity 127, or the parameter byte halved with command 0x0C; "off"
    // ends the track's note; a second note on a track ends the first.
    void Tick(int32_t track, PatternEntry& entry) override;
    // Runs the plug-in into the cleared buffers; a mono instrument sounds on both channels.
    void Work(int32_t count) override;
    // Ends every track's note with the next Work.
    void Stop() override;

    uint8_t trackNote(int32_t track) const { return trackNotes_[track]; }

private:
    void noteOff(int32_t track);

    std::array<uint8_t, TRACKS> trackNotes_;
};

} // namespace vantor
