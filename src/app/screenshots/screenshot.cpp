/*
 * Keeps the list of shots, gives a shot its studio and demo song, and turns finished widgets into
 * images. Static Registration objects fill the list during start-up; later registeredShots hands
 * out a sorted copy, and the shots end by calling one of the two grab functions.
 */
#include "app/screenshots/screenshot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "app/core/long_lived_objects.h"
#include "config/memory_settings.h"
#include "files/song_file.h"

namespace vantor::screenshots {

namespace {
// Built on first use, because a Registration in another source file may run before this file's own
// statics are initialised.
std::vector<Shot>& shotList() {
    static std::vector<Shot> shots;
    return shots;
}
} // namespace

ShotContext::ShotContext(std::string demoSongPath)
    : demoSongPath_(std::move(demoSongPath)),
      studio_(std::make_unique<Studio>(messages_, std::make_unique<MemorySettings>())) {}

// Defined here because unique_ptr needs the complete Studio to delete it; the studio goes before
// messages_, which it points to.
ShotContext::~ShotContext() = default;

bool ShotContext::loadDemoSong() {
    if (!loadSong(studio_->song(), demoSongPath_)) {
        std::fprintf(stderr, "vantor-screenshots: cannot load the demo song %s\n", demoSongPath_.c_str());
        return false;
    }
    return true;
}

Registration::Registration(const char* name, TakeShot take) { shotList().push_back({name, take}); }

std::vector<Shot> registeredShots() {
    std::vector<Shot> shots = shotList();
    std::sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) { return a.name < b.name; });
    return shots;
}

QImage grabWindow(QWidget& window) {
    window.setAttribute(Qt::WA_DontShowOnScreen, false);
    window.show();
    QApplication::processEvents();
    QApplication::processEvents();
    const QImage image = window.grab().toImage();
    window.hide();
    return image;
}

QImage grabScreenOf(QWidget& window) {
    window.move(0, 0);
    window.show();
    QElapsedTimer drawn;
    drawn.start();
    while (drawn.elapsed() < 1500) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return window.screen()->grabWindow(window.winId()).toImage();
}

} // namespace vantor::screenshots
