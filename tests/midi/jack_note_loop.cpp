/*
 * Measures how long a note takes from a JACK MIDI port through the studio and back as audio. The
 * process callback sends note-ons and note-offs on a frame schedule and, in the same block,
 * watches the returning audio for level changes that tell which note sounds. The calling thread
 * connects sender and studio, starts a run with play, polls finished and then reads delays.
 * Counters and flags are shared between that thread and the callback.
 */
#include "midi/jack_note_loop.h"

#include <jack/midiport.h>
#include <cmath>

#include "midi/jack_midi_backend.h"

namespace vantor::test {

NoteSender::NoteSender() {
    jack_status_t status{};
    client_ = jack_client_open("note-sender", JackNoStartServer, &status);
    if (!client_) return;
    midi_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    audio_ = jack_port_register(client_, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    // JACK wants callbacks set before activation, so that comes last. After a failure client_ is
    // null, which the destructor checks.
    if (!midi_ || !audio_ || jack_set_process_callback(client_, &NoteSender::process, this) != 0 ||
        jack_set_xrun_callback(client_, &NoteSender::xrun, this) != 0 || jack_activate(client_) != 0) {
        jack_client_close(client_);
        client_ = nullptr;
    }
}

NoteSender::~NoteSender() {
    if (client_) jack_client_close(client_);
}

void NoteSender::play(int32_t notes, uint32_t leadFrames, uint32_t intervalFrames, bool setup) {
    setup_ = setup;
    silences_ = 0;
    notes_ = std::min(notes, MOST_NOTES);
    interval_ = intervalFrames;
    first_ = jack_frame_time(client_) + leadFrames;
    sent_ = 0;
    heard_ = 0;
    xruns_ = 0;
    wasHeard_.fill(false);
    unit_ = 0.0f;
    setupPending_ = true;
    // Set last: until the first play sets it, the callback sends nothing, so it finds the whole
    // plan in place.
    armed_ = true;
}

bool NoteSender::finished() const {
    if (heard_.load() >= notes_) return true;
    if (sent_.load() < notes_ || notes_ == 0) return false;
    // Lost notes must not hang the test, so it gives up 2 intervals plus 44100 frames after the
    // last note-on. The signed difference survives a wrap of the frame counter.
    return int32_t(jack_frame_time(client_) - sentAt_[size_t(notes_ - 1)]) > int32_t(2 * interval_ + 44100);
}

std::vector<int64_t> NoteSender::delays() const {
    std::vector<int64_t> out;
    for (int32_t i = 0; i < sent_.load(); ++i)
        if (wasHeard_[size_t(i)]) out.push_back(int64_t(int32_t(heardAt_[size_t(i)] - sentAt_[size_t(i)])));
    return out;
}

int NoteSender::xrun(void* self) {
    ++static_cast<NoteSender*>(self)->xruns_;
    return 0;
}

int NoteSender::process(jack_nframes_t frames, void* self) {
    static_cast<NoteSender*>(self)->run(frames);
    return 0;
}

void NoteSender::run(jack_nframes_t frames) {
    void* out = jack_port_get_buffer(midi_, frames);
    // Cleared even when idle, or the port could repeat old events.
    jack_midi_clear_buffer(out);
    const auto* in = static_cast<const float*>(jack_port_get_buffer(audio_, frames));
    if (!armed_.load()) return;
    const uint32_t start = jack_last_frame_time(client_);
    if (setupPending_.exchange(false) && setup_) {
        const uint8_t program[] = {0xC0, 0};
        const uint8_t noteOffs[] = {0xB0, 125, 1};
        jack_midi_event_write(out, 0, program, sizeof program);
        jack_midi_event_write(out, 0, noteOffs, sizeof noteOffs);
    }
    // Note-ons at first_ + k * interval, note-offs half an interval later.
    for (;;) {
        const int32_t k = sent_.load();
        const uint32_t on = first_ + uint32_t(k) * interval_;
        // While a note-off is due, k already names the next note. With first_ 1000, interval 400
        // and k 1, `on` is 1400 and the off falls at 1400 - 400 + 200 = 1200.
        const uint32_t at = offPending_ ? on - interval_ + interval_ / 2 : on;
        if (k >= notes_ && !offPending_) break;
        if (int32_t(at - start) >= int32_t(frames)) break;
        // An event already overdue goes out at the start of the block.
        const uint32_t offset = int32_t(at - start) < 0 ? 0 : at - start;
        if (offPending_) {
            const uint8_t off[] = {0x80, static_cast<uint8_t>((k - 1) % 100), 0};  // the note last sent
            jack_midi_event_write(out, offset, off, sizeof off);
            offPending_ = false;
        } else {
            const uint8_t note[] = {0x90, static_cast<uint8_t>(k % 100), 100};
            jack_midi_event_write(out, offset, note, sizeof note);
            // Records the frame really used, not the planned one, and does so before sent_ grows,
            // since delays() reads entries up to sent_.
            sentAt_[size_t(k)] = start + offset;
            sent_ = k + 1;
            offPending_ = true;
        }
    }
    for (jack_nframes_t i = 0; i < frames; ++i) {
        if (in[i] != lastLevel_ && in[i] != 0.0f) hear(in[i], start + i);
        if (in[i] == 0.0f && lastLevel_ != 0.0f) silences_ = silences_ + 1;
        lastLevel_ = in[i];
    }
}

// A new level: the latest note sent with the number it tells.
void NoteSender::hear(float level, uint32_t frame) {
    if (unit_ == 0.0f) unit_ = level;  // note 0 is the first to sound
    // Note n is taken to sound at n + 1 units: with a unit of 0.01, a level of 0.05 is note 4.
    const long note = std::lround(level / unit_) - 1;
    // Numbers repeat after 100 notes, so the search covers the last 100 sent: with 250 sent,
    // number 30 means k = 230.
    for (int32_t k = sent_.load() - 1; k >= 0 && k >= sent_.load() - 100; --k) {
        if (k % 100 != note) continue;
        if (!wasHeard_[size_t(k)]) {
            heardAt_[size_t(k)] = frame;
            wasHeard_[size_t(k)] = true;
            heard_ = heard_ + 1;
        }
        return;
    }
}

JackStudio::JackStudio(int32_t headroomMs) {
    f.settings.samplesPerSec.attach(&driver.samplesPerSec);
    const int32_t slot = f.song->placeMachine(std::make_unique<GateGenerator>(*f.song), 0, 0);
    f.song->connect(slot, 0);
    f.song->generatorBus[0] = static_cast<uint8_t>(slot);
    midi.useBackend(std::make_unique<JackMidiBackend>());
    midi.attach(f.song.get(), f.player.get());
    midi.headroomMs = headroomMs;
    midi.setDriver(&driver);
    f.player->setChunkHook(&midi);
    driver.songLock = &f.song->songLock;
    driver.resyncRequest = midi.resyncFlag();
    driver.Initialize(nullptr, &Player::work, f.player.get());
}

JackStudio::~JackStudio() {
    midi.close();
    // The driver calls the player, so it stops before the player's hook is removed.
    driver.Enable(false);
    f.player->setChunkHook(nullptr);
    f.settings.samplesPerSec.attach(nullptr);
}

bool JackStudio::connect(NoteSender& sender) {
    // The driver must run first, as its client name and output port are needed for the wiring.
    if (!driver.Enable(true)) return false;
    jack_client_t* probe = nullptr;
    jack_status_t status{};
    probe = jack_client_open("note-wiring", JackNoStartServer, &status);
    if (!probe) return false;
    const std::string ours = driver.clientName() + ":out_1";
    const bool wired = jack_connect(probe, ours.c_str(), sender.audioPort().c_str()) == 0;
    jack_client_close(probe);
    std::vector<std::string> items;
    midi.listDevices(items);
    int32_t device = -1;
    // Item 0 is no device, so item i is device i - 1.
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i] == sender.midiPort()) device = static_cast<int32_t>(i) - 1;
    midi.setDevice(0, device);
    return wired && device >= 0 && midi.open();
}

} // namespace vantor::test
