#pragma once
#include <string>

namespace vantor {

class CMainFrame;
class Studio;

// The studio's start-up once the main window is shown: the settings, skins, "Wrap Around", the
// plug-in scan and the about box, then the song named on the command line, if any.
void startStudio(CMainFrame& frame, Studio& studio, const std::string& songPath);

} // namespace vantor
