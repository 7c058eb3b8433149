#pragma once

namespace vantor {

class AudioSession;
class Configuration;
class MessageSink;

// What the start-up asks of the windows, in the order it asks.
class StartUpSteps {
public:
    virtual ~StartUpSteps() = default;
    // The settings dialog of a first run; true on OK.
    virtual bool settingsDialog() = 0;
    // The configured skin bitmaps replace the views' current ones.
    virtual void loadSkins() = 0;
    // "Wrap Around" shows the configuration's flag.
    virtual void showWrapAround(bool on) = 0;
    // The plug-in directories are scanned into the catalogue, once per run.
    virtual void scanPlugins() = 0;
    // The about box, modal.
    virtual void showAbout() = 0;
};

// After the main window exists: the settings are read unless they were (the settings dialog instead
// on a first run),
// then the skins, "Wrap Around", the plug-in scan and the about box (unless its "Show at start-up"
// box was cleared). The output is meant to run
// (`audioEnabled`) once settings exist; it starts when the view first takes the focus.
void startUp(Configuration& configuration, AudioSession& audio, StartUpSteps& steps);

// "Are you sure?" (caption "Quit Vantor"); true on Yes.
bool confirmQuit(MessageSink& messages);

} // namespace vantor
