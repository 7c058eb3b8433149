#pragma once
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "engine/system/messages.h"

class QWidget;

namespace vantor {
class Studio;
}

namespace vantor::screenshots {

// What a shot gets: a fresh studio (settings in memory, messages answered quietly) and the demo song.
class ShotContext {
public:
    explicit ShotContext(std::string demoSongPath);
    ~ShotContext();
    ShotContext(const ShotContext&) = delete;
    ShotContext& operator=(const ShotContext&) = delete;

    Studio& studio() { return *studio_; }
    MessageSink& messages() { return messages_; }
    // Loads the demo song into the studio's song; false (and a note on standard error) when it cannot.
    bool loadDemoSong();

private:
    SilentMessages messages_;
    std::string demoSongPath_;
    std::unique_ptr<Studio> studio_;
};

using TakeShot = QImage (*)(ShotContext&);

struct Shot {
    std::string name;  // the PNG's file name without ".png"
    TakeShot take;
};

// Each shot file registers its pictures with a static Registration (see VANTOR_SCREENSHOT).
struct Registration {
    Registration(const char* name, TakeShot take);
};
// The registered shots, sorted by name.
std::vector<Shot> registeredShots();

// Lays a top-level widget out at its fixed size on the offscreen screen and grabs it at the device
// pixel ratio.
QImage grabWindow(QWidget& window);

// Shows a window at the screen's corner, lets it draw for 1.5 s and takes the screen's pixels under
// it: for windows a plug-in draws into itself, which grab() does not see.
QImage grabScreenOf(QWidget& window);

} // namespace vantor::screenshots

// Defines and registers one shot: VANTOR_SCREENSHOT(mainWindowEmpty, "main-window-empty") { ... }
// The body receives `ShotContext& context` and returns the picture.
#define VANTOR_SCREENSHOT(ID, NAME)                                                               \
    static QImage vantorShot_##ID(::vantor::screenshots::ShotContext& context);                   \
    static const ::vantor::screenshots::Registration vantorShotRegistration_##ID(NAME, &vantorShot_##ID); \
    static QImage vantorShot_##ID([[maybe_unused]] ::vantor::screenshots::ShotContext& context)
