#pragma once
#include <cstdint>
#include <string>

namespace vantor {

class Song;
class UndoHistory;

// The connection dialog's model: one wire's volume as a slider position 0..128 (128 x the linear
// gain), the level text, and removing the wire. The stored volume m is the gain times k, the
// destination's sample scale over the source's (VST machines exchange samples in +-1, the others
// in +-32768). User-interface thread.
class WireVolume {
public:
    static constexpr int32_t SLIDER_MAX = 128;
    static constexpr int32_t SLIDER_TICK = 16;

    // The wire leaving `source` through output slot `outputSlot`; valid() is false when there is none.
    WireVolume(Song& song, int32_t source, int32_t outputSlot);

    bool valid() const { return inputSlot_ >= 0; }
    // "[%d] %s -> %s": the output slot, the source's and the destination's names.
    std::string caption() const;
    // Where the slider opens: 128 x m / k, toward zero, kept to 0..128.
    int32_t initialPosition() const { return initialPosition_; }
    // The slider moved: stores m for the position at once.
    void setPosition(int32_t position);
    // The wire's gain in the slider's terms (1.0 at its top), whatever the machines' sample scales:
    // m / k. setGain holds it to the slider's range 0..1 and stores it as a slider move does.
    float gain() const;
    void setGain(float gain);
    // The output slot through which `source` feeds `destination`, or -1 when no wire does.
    static int32_t outputSlotTo(const Song& song, int32_t source, int32_t destination);
    // "%.1f dB" of the position's gain, "-Inf. dB" at 0.
    static std::string levelText(int32_t position);
    // The k factor between the two machines' sample scales.
    static float scaleFactor(bool sourceIsVst, bool destinationIsVst);

    // "Delete Connection": both ends of the wire are cleared under the song's lock.
    void deleteConnection();
    // Where its edits are recorded as undo steps (none: not recorded); a slider's run is one step.
    void setHistory(UndoHistory* history) { history_ = history; }

    int32_t source() const { return source_; }
    int32_t destination() const { return destination_; }
    int32_t inputSlot() const { return inputSlot_; }

private:
    Song* song_;
    UndoHistory* history_ = nullptr;
    int32_t source_;
    int32_t outputSlot_;
    int32_t destination_ = -1;
    int32_t inputSlot_ = -1;
    float k_ = 1.0f;
    int32_t initialPosition_ = 0;
};

} // namespace vantor
