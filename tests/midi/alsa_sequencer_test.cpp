#include <gtest/gtest.h>

#include <unistd.h>

#include "midi/alsa_sequencer_backend.h"
#include "midi/midi_input.h"
#include "support/test_song.h"

namespace vantor {
namespace {

// Without a sequencer the back end lists nothing, opening the stored device fails with the usual
// warning, and the input carries on without devices.
TEST(AlsaSequencer, WithoutASequencerOpenWarnsAndCarriesOn) {
    if (access("/dev/snd/seq", F_OK) == 0) GTEST_SKIP() << "this machine has a sequencer";
    test::RecordedMessages messages;
    MidiInput midi(messages);
    midi.useBackend(std::make_unique<AlsaSequencerBackend>());
    std::vector<std::string> items;
    EXPECT_EQ(midi.listDevices(items), 0);
    EXPECT_EQ(items, std::vector<std::string>{"None"});
    midi.setDevice(0, 0);
    EXPECT_FALSE(midi.open());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "ERROR: Could not open the MIDI input device?");
    EXPECT_FALSE(midi.backend()->isOpen(0));
}

} // namespace
} // namespace vantor
