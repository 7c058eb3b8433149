// vantor: the studio.
//   vantor [SONG.vnt]     opens the song at start (a new song without one)
//   vantor --verbose      ALSA's own error lines go to standard error
//   vantor --version
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/core/long_lived_objects.h"
#include "config/configuration.h"
#include "config/default_directories.h"
#include "audio/alsa_messages.h"
#include "audio/alsa_setup.h"
#include "editor/audio/driver_message_filter.h"
#include "editor/song/about_text.h"
#include "app/studio/studio_start_up.h"
#include "audio/alsa_setup.h"
#include "plugins/catalogue/plugin_catalogue.h"
#include "ui/editor_view.h"
#include "ui/audio/driver_dialogs.h"
#include "ui/main/main_frame.h"
#include "ui/message_box_sink.h"

namespace {

void printUsage(std::FILE* out) {
    std::fprintf(out, "usage: vantor [--verbose] [SONG.vnt]\n       vantor --version\n\n"
                      "Vantor Modular Music Creation Studio. With a song file, the studio opens it at start.\n");
}

} // namespace

int main(int argc, char** argv) {
    vantor::disableAlsaPcmLocking();  // before any thread starts
    // These answer without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vantor %s\n", vantor::releaseNumber());
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printUsage(stdout);
            return 0;
        }
    }

    QApplication app(argc, argv);  // takes Qt's own options (-platform, -style, ...) out of argv
    std::string song;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verbose") == 0) {
            verbose = true;
            continue;
        }
        if (argv[i][0] == '-' || !song.empty()) {
            printUsage(stderr);
            return 2;
        }
        song = argv[i];
    }
    vantor::routeAlsaMessages(verbose);  // ALSA's and the sequencer's own lines only when asked for
    QApplication::setApplicationName("vantor");
    QApplication::setApplicationVersion(vantor::releaseNumber());
    QApplication::setDesktopFileName("vantor");

    vantor::MessageBoxSink boxes;
    vantor::DriverMessageFilter messages(boxes);
    vantor::Studio studio(messages);
    vantor::CMainFrame frame({studio.song(), studio.player(), studio.configuration(), messages, &messages,
                              vantor::defaultAutosaveDirectory(), vantor::defaultTemplatePath()});
    boxes.setParent(&frame);
    frame.view()->machineFace().setCatalogue({[&studio] {
                                                  studio.buildCatalogue();  // waits for the start-up's scan
                                                  return studio.catalogue().entries();
                                              },
                                              [&studio] { studio.refreshCatalogue(); },
                                              [&studio] { return studio.missingPluginDirectories(); }});
    // Opened once the failing driver's call has returned.
    messages.setSettingsOpener([&frame] { QTimer::singleShot(0, &frame, [&frame] { frame.openOutputSettings(); }); });
    vantor::installDriverDialogs(studio.configuration(), vantor::AlsaSetup::system(), messages, &frame, &messages);
    frame.tools().setManualPath(QDir(QApplication::applicationDirPath()).filePath("../share/doc/vantor/manual.html"));
    studio.configuration().readSettings();  // the window opens where the settings say
    frame.showAtStart();
    QApplication::processEvents();

    vantor::startStudio(frame, studio, song);
    return QApplication::exec();
}
