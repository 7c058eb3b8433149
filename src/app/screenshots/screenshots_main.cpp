// vantor-screenshots: writes a PNG of every registered window and dialog, on the offscreen platform
// so that the pictures are the same from run to run. With VANTOR_SCREENSHOTS_X11 set it takes the
// shots named "x11-..." instead (windows that need an X server, such as plug-in editors), on xcb.
//   vantor-screenshots OUTPUT_DIR DEMO_SONG [NAME ...]   (names pick some of the shots)
#include <QApplication>
#include <QDir>
#include <QFont>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/screenshots/screenshot.h"

int main(int argc, char** argv) {
    using namespace vantor::screenshots;
    if (argc < 3) {
        std::fprintf(stderr, "usage: vantor-screenshots OUTPUT_DIR DEMO_SONG [NAME ...]\n");
        return 2;
    }
    const bool x11 = !qEnvironmentVariableIsEmpty("VANTOR_SCREENSHOTS_X11");
    qputenv("QT_QPA_PLATFORM", x11 ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont("DejaVu Sans", 8));
    const QString outputDir = QString::fromLocal8Bit(argv[1]);
    const std::string demoSong = argv[2];
    const std::vector<std::string> wanted(argv + 3, argv + argc);
    if (!QDir().mkpath(outputDir)) {
        std::fprintf(stderr, "vantor-screenshots: cannot create %s\n", argv[1]);
        return 1;
    }
    int failed = 0;
    int written = 0;
    for (const Shot& shot : registeredShots()) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), shot.name) == wanted.end()) continue;
        if (x11 != (shot.name.rfind("x11-", 0) == 0)) continue;
        ShotContext context(demoSong);
        const QImage image = shot.take(context);
        const QString path = outputDir + "/" + QString::fromStdString(shot.name) + ".png";
        if (image.isNull() || !image.save(path, "PNG")) {
            std::fprintf(stderr, "vantor-screenshots: %s failed\n", shot.name.c_str());
            ++failed;
            continue;
        }
        ++written;
        std::printf("%s\n", path.toLocal8Bit().constData());
    }
    std::printf("%d screenshots written, %d failed\n", written, failed);
    return failed == 0 ? 0 : 1;
}
