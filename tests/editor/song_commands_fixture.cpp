/*
 * Builds the connected objects that the song command tests run on, together with a private sound
 * configuration. The constructor makes them in order of need: the song first, then the player and
 * configuration, then the editor and audio switch, and last the commands that refer to them.
 */
#include "editor/song_commands_fixture.h"

#include <gtest/gtest.h>

#include "audio/alsa_output_driver.h"
#include "engine/player/player.h"
#include "engine/song/machine_type.h"
#include "engine/song/song.h"
#include "sampler/sampler.h"

namespace vantor::test {

std::unique_ptr<AlsaSetup> privateAlsa() {
    std::string error;
    auto setup = AlsaSetup::fromText("pcm.vantor_null { type null }\npcm.vantor_broken { type hw card 99 }\n", &error);
    EXPECT_TRUE(setup) << error;
    return setup;
}

CommandsFixture::CommandsFixture() {
    factory.add(MACHINE_SAMPLER, buildSampler);  // New's starter song holds one
    song = std::make_unique<Song>(factory, settings, driverMessages);
    player = std::make_unique<Player>(*song);
    configuration = std::make_unique<Configuration>(settings, store, driverMessages, *alsa);
    song->newSong();
    editor = std::make_unique<PatternEditor>(*song, *player, *configuration);
    audio = std::make_unique<AudioSwitch>(*song, *configuration, &driverMessages);
    commands = std::make_unique<SongCommands>(
        SongCommands::Parts{*song, *player, *configuration, *audio, window, window, *editor, &history});
    // The lambda keeps `this`, so the fixture has to stay where it was built for as long as the
    // commands can run.
    commands->pause = [this](int32_t ms) { pauses.push_back(ms); };
}

void CommandsFixture::useAlsaOutput(const std::string& device) {
    configuration->selectDriver(1);
    AlsaOutputDriver& driver = configuration->alsaOutput();
    driver.Initialize(nullptr, &Player::work, player.get());
    driver.setDeviceOverride(device);
}

} // namespace vantor::test
