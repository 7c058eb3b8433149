#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace vantor {

class MidiInput;
class Song;

// What the MIDI monitor window shows, decided without a window: the figures as texts, the lamps, the
// channel list and the lost-event counter's "C" control. `refresh` runs every 250 ms on the
// user-interface thread; it reads the engine without a lock and clears its per-update flags.
class MidiMonitor {
public:
    enum Figure { BUFFER_USED, BUFFER_CAPACITY, EVENTS_LOST, VERSION, SYNC_LATENCY, SYNC_ADJUST, SYNC_OFFSET,
                  HEADROOM, FIGURE_COUNT };
    enum Lamp { ACTIVE, RECEIVING, SYNCHRONISING, RESYNC, TRACKER_TICK, SYNC_START, SYNC_CLOCK, SYNC_STOP,
                EMULATED_START, EMULATED_CLOCK, EMULATED_STOP, LAMP_COUNT };
    enum LampColour { BLACK, GREEN, RED };
    struct ChannelRow {
        std::string channel;  // "Ch %d"
        std::string machine = "-";
        std::string instrument = "-";
        std::string noteOff = "-";
    };
    static constexpr int32_t CHANNELS = 16;
    static constexpr uint32_t RED_TEXT = 0x000080;    // RGB 128, 0, 0 as 0x00BBGGRR
    static constexpr uint32_t GREEN_TEXT = 0x008000;  // RGB 0, 128, 0

    MidiMonitor(MidiInput& midi, const Song& song);

    static const char* figureLabel(Figure f);
    static const char* lampLabel(Lamp l);
    static LampColour lampColour(Lamp l);

    // One update: figures, lamps and channel activity from the engine, the channel list when the
    // mapping changed, then the engine's status keeps only its active bit and its activity is cleared.
    void refresh();
    // Rebuilds the channel list when forced or when the engine's mapping changed.
    void refreshChannels(bool force);
    // The "C" control: the lost-event counter goes to 0 and the control rests for two updates.
    void resetLost();

    const std::string& figure(Figure f) const { return figures_[f]; }
    // The colour of the "Sync Adjust" figure: red when negative, green otherwise.
    uint32_t syncAdjustColour() const { return syncAdjustNegative_ ? RED_TEXT : GREEN_TEXT; }
    bool lampLit(Lamp l) const { return lamps_[l]; }
    bool channelLit(int32_t c) const { return (activity_ >> c) & 1; }
    const ChannelRow& row(int32_t c) const { return rows_[static_cast<size_t>(c)]; }
    bool resetEnabled() const { return resetRest_ == 0; }

private:
    MidiInput* midi_;
    const Song* song_;
    std::array<std::string, FIGURE_COUNT> figures_;
    std::array<bool, LAMP_COUNT> lamps_{};
    uint32_t activity_ = 0;
    bool syncAdjustNegative_ = false;
    std::array<ChannelRow, CHANNELS> rows_;
    int32_t resetRest_ = 0;  // updates until "C" works again
};

} // namespace vantor
