// MIDI and audio through a private JACK server on its dummy driver (44100 Hz, periods of 256 frames).
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "audio/jack_messages.h"
#include "audio/jack_server.h"
#include "midi/jack_note_loop.h"

namespace vantor {
namespace {

// Waits until `done` holds; `ms` only ends a wait that would never end.
template <typename F>
bool waitFor(F done, int ms) {
    for (int i = 0; i < ms / 10 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

// Notes sent on known frames sound headroomMs later: the anchor is measured against the output clock
// and each note falls due in the chunk that reaches its time. On a loaded machine the dummy clock
// stalls and the anchor's measurement with it, so the window is wide; it still tells a note played at
// once, or twice delayed, from one played on time.
TEST(JackTiming, NotesSoundHeadroomAfterTheirFrame) {
    routeJackMessages(false);
    test::JackServer jack;
    if (!jack.available()) GTEST_SKIP() << "jackd or ALSA's jack plug-in is not installed";
    constexpr int32_t HEADROOM_MS = 100;
    test::JackStudio studio(HEADROOM_MS);
    test::NoteSender sender;
    ASSERT_TRUE(sender.ready());
    ASSERT_TRUE(studio.connect(sender)) << (studio.f.messages.messages.empty() ? "" : studio.f.messages.messages[0].text);
    EXPECT_EQ(studio.driver.samplesPerSec, 44100);  // the server's rate
    sender.play(20, 4410, 2205);                     // after 100 ms, one every 50 ms
    ASSERT_TRUE(waitFor([&] { return sender.finished(); }, 60000)) << sender.heard();
    const int64_t headroom = HEADROOM_MS * 44100 / 1000;
    for (int64_t d : sender.delays()) EXPECT_GE(d, headroom / 2) << "early";
    // A server that ran late (a machine loaded beyond its cores) delays or swallows notes whatever
    // the studio does: then only what it can tell holds, a note never played before its time.
    if (sender.xruns() > 0 || studio.driver.underruns() > 0) {
        if (sender.heard() == 0)
            GTEST_SKIP() << "the server ran late " << sender.xruns() << " times and nothing sounded: nothing to judge";
        std::cout << "the server ran late " << sender.xruns() << " times: lateness not judged\n";
    } else {
        EXPECT_EQ(sender.heard(), 20);
        for (int64_t d : sender.delays()) EXPECT_LE(d, headroom * 2) << "late";
    }
    EXPECT_EQ(studio.midi.eventsLost, 0);
    EXPECT_TRUE(studio.midi.status & MIDI_ACTIVE);
    EXPECT_TRUE(studio.f.messages.messages.empty());
}

// A keyboard just plugged in, with the studio's options: no program change and no controller 125,
// yet each note-on (velocity 100) plays the generator selected in the main window and its note-off
// silences it.
TEST(JackTiming, AKeyboardWithoutProgramChangePlaysTheSelectedMachineAndItsNoteOffsStopIt) {
    routeJackMessages(false);
    test::JackServer jack;
    if (!jack.available()) GTEST_SKIP() << "jackd or ALSA's jack plug-in is not installed";
    test::JackStudio studio(50);
    Song& song = *studio.f.song;
    song.generatorBus[3] = song.generatorBus[0];
    song.generatorBus[0] = 255;  // a program change to bus 0 would find nothing
    song.editing.selectedGeneratorBus = 3;
    studio.midi.playsSelectedGenerator = true;
    studio.midi.noteOffsAlways = true;
    studio.midi.velocityPlayed = true;
    test::NoteSender sender;
    ASSERT_TRUE(sender.ready());
    ASSERT_TRUE(studio.connect(sender));
    constexpr int32_t NOTES = 4;
    sender.play(NOTES, 4410, 8820, false);  // one every 200 ms, each released after 100 ms
    // Done when every note was sent and heard (or the sender gave up on it), and as many silences
    // as notes heard followed.
    waitFor([&] { return sender.finished() && sender.silences() >= sender.heard(); }, 60000);
    if (sender.xruns() > 0 || studio.driver.underruns() > 0) {
        // A server running late may swallow notes whatever the studio does: judge what sounded.
        if (sender.heard() == 0) GTEST_SKIP() << "the server ran late " << sender.xruns() << " times: nothing sounded";
    } else {
        EXPECT_EQ(sender.heard(), NOTES);
    }
    EXPECT_GE(sender.silences(), sender.heard()) << "a note-off did not stop its note";
    auto& gate = static_cast<test::GateGenerator&>(*song.machine(song.generatorBus[3]));
    EXPECT_EQ(gate.noteCommand.load(), 0x0C << 8 | MidiInput::velocityParameter(100));
    EXPECT_EQ(studio.midi.channelMachine[0], -1);  // no program change arrived
}

TEST(JackTiming, OutputFollowsTheServerAndReportsItsEnd) {
    routeJackMessages(false);
    auto jack = std::make_unique<test::JackServer>();
    if (!jack->available()) GTEST_SKIP() << "jackd or ALSA's jack plug-in is not installed";
    test::JackStudio studio(100);
    test::NoteSender listener;
    ASSERT_TRUE(listener.ready());
    studio.driver.ports = {listener.audioPort()};  // stored ports replace the system's
    studio.driver.writeSettings();
    studio.driver.ports.clear();
    studio.driver.readSettings();
    studio.driver.samplesPerSec = 48000;
    int32_t toldRate = 0;
    studio.driver.starting = [&](int32_t rate) { toldRate = rate; };
    ASSERT_TRUE(studio.driver.Enable(true));
    EXPECT_EQ(toldRate, 44100);
    EXPECT_EQ(studio.f.song->outputRate(), 44100);
    ASSERT_TRUE(waitFor([&] { return studio.driver.GetWritePos() > 44100 / 4; }, 60000));
    const int32_t play = studio.driver.GetPlayPos();
    EXPECT_LT(play, studio.driver.GetWritePos());
    EXPECT_GT(play, 0);
    EXPECT_EQ(studio.driver.GetBufferSize(), 256 * 4);
    jack_client_t* probe = jack_client_open("port-probe", JackNoStartServer, nullptr);
    ASSERT_NE(probe, nullptr);
    for (const char* out : {":out_1", ":out_2"}) {
        jack_port_t* port = jack_port_by_name(probe, (studio.driver.clientName() + out).c_str());
        ASSERT_NE(port, nullptr);
        EXPECT_TRUE(jack_port_connected_to(port, listener.audioPort().c_str())) << out;
        EXPECT_FALSE(jack_port_connected_to(port, "system:playback_1")) << out;
    }
    jack_client_close(probe);

    // A song lock held by another thread makes periods silent, counted, without waiting for it.
    {
        std::lock_guard guard(studio.f.song->songLock);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_GT(studio.driver.underruns(), 0u);

    jack.reset();  // the server goes away
    ASSERT_TRUE(waitFor([&] {
        studio.driver.reportFailures();
        return !studio.driver.running();
    }, 60000));
    ASSERT_EQ(studio.f.messages.messages.size(), 1u);
    EXPECT_EQ(studio.f.messages.messages[0].caption, "JACK Output driver");
    EXPECT_TRUE(studio.driver.Enable(false));
}

} // namespace
} // namespace vantor
