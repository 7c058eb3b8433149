/*
 * Supplies the driver tests with private ALSA devices, a render callback that counts frames and
 * can be held, and a song playing a known signal.
 */
#include "audio/alsa_fixture.h"

#include <gtest/gtest.h>
#include <chrono>
#include <thread>

#include "engine/player/player.h"
#include "support/wait_until.h"

namespace vantor::test {

PrivateAlsa::PrivateAlsa() {
    // The file device copies what it is given to rawPath and passes it on to the null device, so
    // no sound card is needed.
    const std::string text = "pcm.vantor_null { type null }\n"
                             "pcm.vantor_file { type file slave.pcm \"vantor_null\" file \"" +
                             rawPath() +
                             "\" format \"raw\" }\n"
                             "pcm.vantor_broken { type hw card 99 }\n";
    std::string error;
    setup_ = AlsaSetup::fromText(text, &error);
    EXPECT_TRUE(setup_) << error;
}

const float* CountingRender::work(void* context, int32_t& count) {
    auto* self = static_cast<CountingRender*>(context);
    // Tested before rendering, so the count can pass holdAt by part of a block. The calling thread
    // then waits here until holdAt is raised.
    if (self->frames.load() >= self->holdAt.load()) {
        self->holding = true;
        while (self->frames.load() >= self->holdAt.load()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const float* out = Player::work(self->player, count);
    // Added after the render, so a waiting test counts finished frames only.
    self->frames.fetch_add(static_cast<uint64_t>(count));
    return out;
}

void CountingRender::waitForFrames(uint64_t n) const {
    EXPECT_TRUE(waitUntil([&] { return frames.load() >= n; })) << "no " << n << " frames rendered";
}
void CountingRender::waitUntilHeld() const { EXPECT_TRUE(waitUntil([&] { return holding.load(); })) << "not held"; }

void RampGenerator::Work(int32_t count) {
    // The phase carries on between calls, so the signal does not depend on block sizes.
    for (int32_t n = 0; n < count; ++n, ++phase_) {
        left[n] = static_cast<float>(phase_ % 60000 - 30000) + 0.25f;
        right[n] = static_cast<float>((phase_ * 7) % 50000 - 25000) - 0.5f;
    }
    levelUpdate(count, LevelForm::Generator);
}

PlayingSong::PlayingSong() {
    const int32_t slot = song->placeMachine(std::make_unique<RampGenerator>(*song), 0, 0);
    song->connect(slot, 0);
    player->start(0);
}

} // namespace vantor::test
