#pragma once
#include "plugins/vst/vst_machine.h"

namespace vantor {

// A VST 2 instrument in the signal graph (type 9, a generator): pattern notes become MIDI note
// events, one sounding note per track.
class VstInstrument final : public VstMachine {
public:
    VstInstrument(Song& song, VstHost& host);

    void Init() override;
    // Notes 0..119 play with velocity 127, or the parameter byte halved with command 0x0C; "off"
    // ends the track's note.
    void Tick(int32_t track, PatternEntry& entry) override;
    // Sends the queued events, then lets the plug-in add its sound into the cleared buffers.
    void Work(int32_t count) override;
    // Ends every track's note with the next Work.
    void Stop() override;
};

} // namespace vantor
