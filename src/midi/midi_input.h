#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/player/chunk_hook.h"
#include "engine/system/relaxed.h"
#include "midi/midi_backend.h"
#include "midi/note_entry_queue.h"

namespace vantor {

class AudioDriver;
class MessageSink;
class Player;
class Song;

// One stored MIDI event: a pattern entry for its machine, the arrival time and the channel.
struct MidiEvent {
    uint8_t note = 0;
    uint8_t instrument = 0;
    uint8_t machine = 0;
    uint8_t command = 0;
    uint8_t parameter = 0;
    uint32_t timestamp = 0;  // ms since the devices were started
    int32_t channel = 0;
};

// Bits of MidiInput::status.
enum MidiStatus : uint32_t {
    MIDI_ACTIVE = 0x1,
    MIDI_SYNC_START = 0x2,
    MIDI_SYNC_CLOCK = 0x4,
    MIDI_SYNC_STOP = 0x8,
    MIDI_EMULATED_START = 0x10,
    MIDI_EMULATED_CLOCK = 0x20,
    MIDI_EMULATED_STOP = 0x40,
    MIDI_RING_FULL = 0x80,
    MIDI_STORED = 0x100,
    MIDI_DISPATCHED = 0x200,
    MIDI_LATE = 0x400,
    MIDI_TRACKER_TICK = 0x800,
    MIDI_SYNCHRONISING = 0x1000,
    MIDI_RESYNC = 0x2000,
    MIDI_RECEIVING = 0x4000,
};

constexpr uint8_t MIDI_NOTE_TICK = 254;  // a tracker tick event: every machine's LineTick

// Live MIDI input in time with the audio output. Messages arrive on the back end's thread
// (`receive`), are mapped from channels to machines and stored with their timestamps in a
// single-producer ring; the Player's `injectChunk` (audio thread, song lock held) hands every event
// that has become due to its machine. Everything else runs on the user-interface thread.
class MidiInput final : public ChunkHook, public MidiReceiver {
public:
    static constexpr int32_t CAPACITY = 1024;
    static constexpr int32_t CHANNELS = 16;
    static constexpr int32_t CONTROLLERS = 127;  // controllers 0..126 can be mapped

    explicit MidiInput(MessageSink& messages);
    ~MidiInput() override;
    MidiInput(const MidiInput&) = delete;
    MidiInput& operator=(const MidiInput&) = delete;

    // The objects events go to; set once, before `open`.
    void attach(Song* song, Player* player);
    // The output whose sample clock events follow (the current driver); any thread may read it.
    void setDriver(AudioDriver* driver) { driver_.store(driver, std::memory_order_release); }
    // Replaces the back end (closing the devices first); null leaves none.
    void useBackend(std::unique_ptr<MidiBackend> backend);
    MidiBackend* backend() const { return backend_.get(); }
    // The clock `now` is read from instead of the back end's (tests replace it); null: the back end's.
    void setClock(uint32_t (*clock)()) { clock_ = clock; }

    // Opens and starts the configured devices; false when a device failed to open or start. The first
    // failure since the last close shows a warning.
    bool open();
    void close();
    // "None" followed by every device name of the back end; returns the device count.
    int32_t listDevices(std::vector<std::string>& items);
    int32_t deviceCount();
    void setDevice(int32_t which, int32_t device);  // which: 0 input, 1 sync; -1 none
    void requestResync() { resyncRequested = true; }
    // The flag the ALSA output raises itself at every start.
    std::atomic<bool>* resyncFlag() { return &resyncRequested; }
    void setMode(int32_t mode) { inputMode = mode == 1 ? 1 : 0; }
    // The next note for the pattern editor; user-interface thread.
    bool takeEnteredNote(EnteredNote& note) { return entered_.take(note); }
    // The pattern command that carries a note-on's velocity (1..127) as the machines read it:
    // 0x0C with 2 x velocity, 255 for 127.
    static constexpr uint8_t VELOCITY_COMMAND = 0x0C;
    static constexpr uint8_t velocityParameter(uint8_t velocity) {
        return static_cast<uint8_t>(velocity * 255 / 127);
    }

    bool injectChunk(int32_t count) override;
    void receive(uint8_t status, uint8_t data1, uint8_t data2, uint32_t timeMs) override;

    // State, read by the monitor without a lock.
    Relaxed<int32_t> inputMode{0};
    Relaxed<bool> errorShown{false};
    std::array<Relaxed<int32_t>, 128> channelInstrument{};
    std::array<Relaxed<int32_t>, CHANNELS> channelMachine;
    std::array<Relaxed<bool>, CHANNELS> channelNoteOff{};
    std::array<std::array<Relaxed<int32_t>, CONTROLLERS>, CHANNELS> controllerMap;
    std::array<Relaxed<int32_t>, CHANNELS> pendingController;
    int32_t inputDevice = -1;
    int32_t syncDevice = -1;
    const char* const version = "v2.2b";
    Relaxed<int32_t> headroomMs{200};
    const int32_t capacity = CAPACITY;
    std::atomic<uint32_t> status{0};
    std::atomic<uint32_t> channelActivity{0};
    Relaxed<bool> mapChanged{true};
    Relaxed<uint32_t> startTime{0};
    Relaxed<uint32_t> anchorTime{0};
    Relaxed<uint32_t> anchorTimeRaw{0};
    Relaxed<int32_t> anchorSample{0};
    Relaxed<int32_t> syncOffset{0};
    Relaxed<int32_t> syncLatency{0};
    Relaxed<int32_t> syncAdjust{0};
    Relaxed<int32_t> eventsLost{0};
    Relaxed<int32_t> bufferUsed{0};
    std::atomic<bool> resyncRequested{false};  // raised by the output at every start
    Relaxed<bool> synchronising{false};
    Relaxed<bool> anchorPending{false};
    // Options (the configuration's): a channel without a program change plays the generator selected
    // in the main window with the current instrument; note-offs pass without controller 125, each
    // only for the key its channel sounds; note-ons carry their velocity.
    Relaxed<bool> playsSelectedGenerator{false};
    Relaxed<bool> noteOffsAlways{false};
    Relaxed<bool> velocityPlayed{false};
    int32_t eventCount() const { return eventCount_.load(std::memory_order_acquire); }
    int64_t renderedMs() const { return renderedMs_; }  // audio thread

private:
    void store(int32_t channel, uint8_t note, uint8_t command, uint8_t parameter, uint32_t t);
    void storeFor(int32_t channel, int32_t machine, int32_t instrument, uint8_t note, uint8_t command,
                  uint8_t parameter, uint32_t t);
    void playNote(int32_t channel, uint8_t key, uint8_t velocity, uint32_t t);
    void releaseNote(int32_t channel, uint8_t key, uint32_t t);
    void anchor(uint32_t t);
    void adjust(uint32_t t);
    void clock(uint32_t t);
    void controller(int32_t channel, uint8_t number, uint8_t value, uint32_t t);
    void programChange(int32_t channel, uint8_t program);
    void stopPlayer();
    bool machineActive(int32_t slot) const;
    void dispatch(MidiEvent& e);
    bool clockFollowed(AudioDriver* driver) const;
    uint32_t now() const;
    int32_t playPosition() const;

    MessageSink* messages_;
    Song* song_ = nullptr;
    Player* player_ = nullptr;
    std::atomic<AudioDriver*> driver_{nullptr};
    std::unique_ptr<MidiBackend> backend_;
    uint32_t (*clock_)() = nullptr;

    std::array<MidiEvent, CAPACITY> events_{};
    int32_t writeIndex_ = 0;  // the back end's thread
    int32_t readIndex_ = 0;   // the audio thread
    std::atomic<int32_t> eventCount_{0};
    Relaxed<int32_t> lastPlayPosition_{0};
    Relaxed<int32_t> wrapCount_{0};
    int64_t renderedSamples_ = 0;  // audio thread
    int64_t renderedMs_ = 0;
    NoteEntryQueue entered_;
    // The key each channel's track sounds and the machine it went to (-1 none); the back end's thread.
    std::array<int32_t, CHANNELS> soundingKey_;
    std::array<int32_t, CHANNELS> soundingMachine_;
    std::array<bool, CHANNELS> programmed_{};  // the channel has had a program change
    Relaxed<bool> deviceOpen_{false};  // a device is open: messages are taken
};

} // namespace vantor
