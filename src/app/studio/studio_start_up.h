#pragma once
#include <string>

namespace vantor {

class CMainFrame;
class Studio;

// The studio's start-up once the main window is shown: the settings, skins, "Wrap Around", the
// plug-in scan and the about box, then the offer of a song an earlier run left unsaved, then the
// song named on the command line, if any (unless a song was recovered).
void startStudio(CMainFrame& frame, Studio& studio, const std::string& songPath);

} // namespace vantor
