// The user-interface thread's share of one core while the studio plays a song with follow song on:
// the main window at 1920 x 1080 in the pattern editor, the 10 ms update running, and a stand-in
// audio thread asking the player for 2048 frames at the pace of a 44100 Hz device.
//   studio_ui_load [SECONDS] [SONG.vnt]
// On an X display the window is real (xcb); without one it draws offscreen.
#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "app/core/long_lived_objects.h"
#include "config/memory_settings.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "files/song_file.h"
#include "ui/main/main_frame.h"

namespace {

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Calls the player as a driver's feeding thread would, one 2048-frame period at a time.
void feed(vantor::Player& player, const std::atomic<bool>& stop) {
    constexpr int32_t PERIOD = 2048;
    const auto period = std::chrono::microseconds(PERIOD * 1000000LL / 44100);
    auto next = std::chrono::steady_clock::now();
    while (!stop.load()) {
        int32_t count = PERIOD;
        vantor::Player::work(&player, count);
        next += period;
        std::this_thread::sleep_until(next);
    }
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const std::string songPath = argc > 2 ? argv[2] : VANTOR_DEMO_SONG;
    if (!std::getenv("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    vantor::SilentMessages messages;
    vantor::Studio studio(messages, std::make_unique<vantor::MemorySettings>());
    if (!vantor::loadSong(studio.song(), songPath)) {
        std::fprintf(stderr, "studio_ui_load: cannot load %s\n", songPath.c_str());
        return 1;
    }
    vantor::CMainFrame frame({studio.song(), studio.player(), studio.configuration(), messages});
    frame.audio().setPause([](int) {});
    frame.resize(1920, 1080);
    frame.show();
    frame.showWholeSong();
    frame.showPatternEditor();
    frame.findChild<QCheckBox*>("control1216")->click();  // Follow song
    frame.playback().play();

    std::atomic<bool> stop{false};
    studio.song().audioAttached = true;
    std::thread audio(feed, std::ref(studio.player()), std::cref(stop));
    QApplication::processEvents();
    const double cpuStart = threadCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    QTimer::singleShot(static_cast<int>(seconds * 1000), &app, &QApplication::quit);
    QApplication::exec();
    const double cpu = threadCpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    stop = true;
    audio.join();
    studio.song().audioAttached = false;
    frame.playback().stop();

    std::printf("User-interface thread: %.2f%% of one core over %.1f s of playback (%s, %dx%d, follow song on)\n",
                100.0 * cpu / wall, wall, qPrintable(QApplication::platformName()), frame.width(), frame.height());
    return 0;
}
