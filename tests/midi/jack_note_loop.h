#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <jack/jack.h>

#include "audio/jack_output_driver.h"
#include "config/memory_settings.h"
#include "midi/midi_input.h"
#include "support/test_song.h"

namespace vantor::test {

// A generator that sounds a constant level telling which note plays ((note + 1) × 100) until a
// note-off, and silence otherwise.
class GateGenerator final : public Machine {
public:
    explicit GateGenerator(Song& song) : Machine(song, MACHINE_DUMMY, MODE_GENERATOR, "Gate") {}
    void Tick(int32_t, PatternEntry& e) override {
        if (e.note <= NOTE_MAX) {
            level = float(e.note + 1) * 100.0f;
            noteCommand = e.command << 8 | e.parameter;
        } else if (e.note == NOTE_OFF) {
            level = 0.0f;
        }
    }
    void Work(int32_t count) override {
        for (int32_t n = 0; n < count; ++n) left[n] = right[n] = level;
    }
    const char* GetName() const override { return "Gate"; }
    float level = 0.0f;
    std::atomic<int32_t> noteCommand{-1};  // command << 8 | parameter of the last note
};

// A JACK client of the tests' own: at set frames it sends a note-on (note k mod 100 for the k-th) and,
// half an interval later, a note-off from its MIDI port, and it records the frame at which each note
// is first heard on its audio input (which listens to the studio's output), knowing the note by the
// level the GateGenerator gives it. Frames are the server's.
class NoteSender {
public:
    static constexpr int32_t MOST_NOTES = 8192;
    NoteSender();
    ~NoteSender();
    bool ready() const { return client_ != nullptr; }
    std::string midiPort() const { return jack_port_name(midi_); }
    std::string audioPort() const { return jack_port_name(audio_); }
    // Starts the script: a program change to bus 0 and note-offs enabled on channel 0 at once (unless
    // `setup` is false, as a keyboard just plugged in), then `notes` notes, the first `leadFrames`
    // from now, one every `intervalFrames`.
    void play(int32_t notes, uint32_t leadFrames, uint32_t intervalFrames, bool setup = true);
    // How often the sound fell silent after a note was heard.
    int32_t silences() const { return silences_.load(); }
    // Every note sent and heard, or sent with no sound for its whole interval since.
    bool finished() const;
    int32_t heard() const { return heard_.load(); }
    // Frames from each note's send to its first sound, for the notes heard.
    std::vector<int64_t> delays() const;
    // Periods the server ran late since `play` (a machine loaded beyond its cores).
    int32_t xruns() const { return xruns_.load(); }

private:
    static int process(jack_nframes_t frames, void* self);
    static int xrun(void* self);
    void run(jack_nframes_t frames);

    jack_client_t* client_ = nullptr;
    jack_port_t* midi_ = nullptr;
    jack_port_t* audio_ = nullptr;
    std::atomic<bool> armed_{false};
    std::atomic<bool> setupPending_{false};
    uint32_t first_ = 0, interval_ = 0;
    int32_t notes_ = 0;
    std::atomic<int32_t> sent_{0};   // note-ons sent
    std::atomic<int32_t> heard_{0};
    std::atomic<int32_t> silences_{0};
    bool setup_ = true;
    std::atomic<int32_t> xruns_{0};
    void hear(float level, uint32_t frame);

    float lastLevel_ = 0.0f;
    float unit_ = 0.0f;  // the level of note 0 as heard
    bool offPending_ = false;
    std::array<uint32_t, MOST_NOTES> sentAt_{};
    std::array<uint32_t, MOST_NOTES> heardAt_{};
    std::array<bool, MOST_NOTES> wasHeard_{};
};

// The studio's side: a song with a gate generator wired to the Master, the MIDI input reading JACK MIDI
// and following JACK Output, which plays the Player.
struct JackStudio {
    explicit JackStudio(int32_t headroomMs);
    ~JackStudio();
    // Connects the sender both ways and opens it as the MIDI device; false when that failed.
    bool connect(NoteSender& sender);

    SongFixture f;
    MemorySettings store;
    JackOutputDriver driver{store, f.messages};
    MidiInput midi{f.messages};
};

} // namespace vantor::test
