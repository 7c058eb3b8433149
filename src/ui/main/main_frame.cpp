/*
 * Builds the main window's parts, hands each the others it needs, and passes requests between
 * them. Controls' signals go to the part that answers them, the song's models call back through
 * the listener overrides, and the undo history reports its refresh flags to historyChanged(). Most
 * of those paths end in a bar or tool window reading the song again, or in a redraw request to the
 * view. Closing runs in two stages: closeEvent() asks the user and stores the window's place, then
 * the destructor cuts the signals and shuts the audio down.
 */
#include "ui/main/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>

#include "config/configuration.h"
#include "editor/main_commands.h"
#include "editor/main_window/selectors.h"
#include "editor/main_window/window_place.h"
#include "editor/pattern/pattern_editor.h"
#include "engine/song/song.h"
#include "midi/midi_input.h"
#include "ui/dialogs/cpu_monitor_dialog.h"
#include "ui/editor_view.h"
#include "ui/instruments/instrument_editor_dialog.h"
#include "ui/main/selector_bar.h"
#include "ui/main/sequencer_bar.h"
#include "ui/main/tempo_bar.h"
#include "ui/main/tool_bar_icons.h"
#include "ui/settings/config_dialog.h"
#include "ui/wave/sub_marco.h"

namespace vantor {

// Members initialise in the order the header declares them, so output_ exists before audio_ is
// given it.
CMainFrame::CMainFrame(StudioContext context, QWidget* parent)
    : QMainWindow(parent),
      context_(context),
      output_(context.song, context.configuration, context.driverMessages),
      audio_(output_, context.player, context.configuration) {
    setObjectName("CMainFrame");
    setWindowIcon(studioIcon());

    // The view first, showing the machine view.
    view_ = new CEditorView(context_.song, context_.player, context_.configuration, context_.messages, this);
    view_->setObjectName("CEditorView");
    view_->setFrameListener(this);
    // The pattern editor and the machine view's model get the same history, so their edits share
    // one undo order.
    editor().setHistory(&history_);
    view_->machineFace().model().setHistory(&history_);
    view_->machineFace().setFrame(this);
    setCentralWidget(view_);

    // The order of construction matters from here on: action() looks commands up in commands_, so
    // this comes before the tool windows, which take the Undo and Redo actions, and the bars,
    // which take the tool windows and the action table.
    commands_ = std::make_unique<MainWindowCommands>(*this);
    tools_ = std::make_unique<ToolWindows>(*this, context_, history_, *view_, *action(ID_EDIT_UNDO),
                                           *action(ID_EDIT_REDO));
    bars_ = std::make_unique<MainBars>(*this, context_, history_, *view_, *tools_, commands_->actions());
    dialogs_ = std::make_unique<SongDialogBoxes>(this, context_.song, &tools_->cpuMonitor());
    dialogs_->setSettingsDialog([this] { return runSettings(); });
    autosave_ = std::make_unique<AutosaveKeeper>(context_, history_);
    // The window passes itself as the SongWindow, so a replaced song comes back through
    // songReplaced().
    songCommands_ = std::make_unique<SongCommands>(SongCommands::Parts{
        context_.song, context_.player, context_.configuration, output_, *this, *dialogs_, editor(), &history_,
        context_.templatePath});
    playback_ = std::make_unique<PlaybackDisplay>(PlaybackDisplay::Parts{
        *this, context_, *view_, *bars_, *commands_, *tools_, *songCommands_, *autosave_});
    // The commands were built first but act on parts made after them, so they are connected once
    // all of those exist.
    commands_->connectTo({*view_, *playback_, *tools_, *songCommands_, history_, bars_->toolBar()});
    history_.addObserver([this](uint32_t refresh) { historyChanged(refresh); });
    // updateTitle() dereferences songCommands_, which exists by now.
    autosave_->markTitle([this] { updateTitle(); });
    connectParts();

    // The kind is chosen before the first showWholeSong(), which then shows the song with that
    // choice made.
    chooseMachineKind(context_.song, 0);
    showWholeSong();
    commands_->showViewChecks();
    playback_->start();
}

// Runs while all members still exist. The update timer stops first, so no periodic display update
// comes in during the teardown.
CMainFrame::~CMainFrame() {
    playback_->updateTimer().stop();
    // The view, the bars and the tool windows outlive this body: nothing they send may reach the
    // window any more.
    for (QObject* child : std::initializer_list<QObject*>{view_, &bars_->tempoBar(), &bars_->selectorBar(),
                                                          &bars_->sequencerBar(), &tools_->instrumentEditor()})
        child->disconnect(this);
    // The audio session is shut down here in the body, before any member is destroyed.
    audio_.viewDestroyed();
    audio_.shutdown();
}

PatternEditor& CMainFrame::editor() { return view_->editor(); }

// What one part's controls ask of another.
void CMainFrame::connectParts() {
    // Whenever the view takes the focus back, the output starts when it is meant to run.
    connect(view_, &CEditorView::focusEntered, this, [this] { audio_.ensureAudio(view_); });
    CTempoBar& tempo = bars_->tempoBar();
    CSelectorBar& selector = bars_->selectorBar();
    connect(&tempo, &CTempoBar::clipReset, this, [this] { playback_->transport().resetClip(); });
    connect(&tempo, &CTempoBar::done, this, &CMainFrame::returnFocus);
    connect(&selector, &CSelectorBar::loadWave, this, [this] { loadWaveFile(); });
    connect(&selector, &CSelectorBar::editInstrument, this, [this] { tools_->showInstrumentEditor(); });
    connect(&selector, &CSelectorBar::editWave, this, [this] { tools_->showWaveEditor(); });
    connect(&selector, &CSelectorBar::done, this, &CMainFrame::returnFocus);
    // The instrument editor can change the list by itself, so the selector is filled again and the
    // wave editor checks its layer.
    connect(&tools_->instrumentEditor(), &CInstrumentEditorDlg::instrumentListChanged, this, [this] {
        bars_->refillInstrumentSelector();
        tools_->waveEditor().showState();  // "Kill..." may have released the layer it shows
    });
    connect(&bars_->sequencerBar(), &CSequencerBar::done, this, &CMainFrame::returnFocus);
}

void CMainFrame::updateTitle() { setTitle(songCommands_->title()); }

void CMainFrame::setTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void CMainFrame::reloadSkins() {
    view_->loadSkins();
    bars_->showMeterColours();  // the settings that come with the skins
}

// The bars and editors read the song again and the view is redrawn last. The title comes from
// songCommands_, so that must exist before the first call.
void CMainFrame::showWholeSong() {
    updateTitle();
    bars_->showSong();
    tools_->refreshInstrumentEditors();
    redraw(RedrawKind::Full);
}

// The selector, the status text and the editors change only when a wave was loaded; the focus goes
// back to the view either way.
void CMainFrame::loadWaveFile() {
    if (tools_->loadWave()) {
        bars_->refillInstrumentSelector();
        playback_->setStatusText("New wave loaded");
        tools_->refreshInstrumentEditors();
    }
    returnFocus();
}

// The flags are bits and may come together: tempo with instruments refreshes the tempo bar, the
// instrument selector and the editors, then redraws once. UNDO_REFRESH_NOTHING leaves before the
// redraw.
void CMainFrame::historyChanged(uint32_t refresh) {
    if (refresh == UNDO_REFRESH_NOTHING) return;
    if (refresh & (UNDO_REFRESH_SEQUENCE | UNDO_REFRESH_PATTERN)) {
        bars_->refillSequenceList();
        // False, because refilling the list has just written every row.
        bars_->refreshSequencer(false);
    }
    if (refresh & UNDO_REFRESH_TEMPO) bars_->refreshTempo();
    if (refresh & UNDO_REFRESH_SONG) bars_->showTracks();
    if (refresh & UNDO_REFRESH_MACHINES) {
        // Windows of machines the undo or redo removed close before the selector and the CPU
        // monitor are filled again.
        tools_->closeWindowsOfRemovedMachines();
        machinesChanged();
    }
    if (refresh & UNDO_REFRESH_INSTRUMENTS) {
        bars_->refillInstrumentSelector();
        tools_->refreshInstrumentEditors();
    }
    redraw(RedrawKind::Full);
}

// The page request serves one opening. It is taken and reset before the sheet runs, so after
// openOutputSettings() has shown INPUT_OUTPUT the next sheet opens on DIRECTORIES again.
bool CMainFrame::runSettings(bool firstRun) {
    const SettingsSheet::Page page = settingsPage_;
    settingsPage_ = SettingsSheet::DIRECTORIES;
    return runSettingsSheet(context_.configuration, context_.messages, this, firstRun, page);
}

void CMainFrame::openOutputSettings() {
    // Leaving before settingsPage_ is set keeps an unanswered request from changing where a later
    // sheet opens.
    if (QApplication::activeModalWidget()) return;  // the user is answering something else
    settingsPage_ = SettingsSheet::INPUT_OUTPUT;
    commands_->runSongCommand(ID_SETTINGS);
}

// Setting the focus on a widget that already has it sends no focus-in event, so in that case the
// output is started directly.
void CMainFrame::returnFocus() {
    if (view_->hasFocus())
        audio_.ensureAudio(view_);
    else
        view_->setFocus(Qt::OtherFocusReason);  // the view's focus-in starts the output
}

bool CMainFrame::offerRecovery() { return autosave_->offerRecovery(*songCommands_); }

void CMainFrame::showAtStart() {
    Configuration& c = context_.configuration;
    if (c.startMaximised) {
        showMaximized();
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a 1024 x 768 area at the origin stands in, so mainWindowPlace()
    // still gets a usable rectangle.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const Configuration::WindowPlace place =
        mainWindowPlace(c.mainWindowPlace, {area.x(), area.y(), area.width(), area.height()});
    // Size and position are set before show(), so the window appears in its place at once.
    resize(place.width, place.height);
    move(place.x, place.y);
    show();
}

// If the user declines, the event is ignored and the window stays open, with the stored place, the
// autosave and the audio untouched.
void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!songCommands_->confirmQuitting(context_.messages)) {
        event->ignore();
        return;
    }
    // A maximised or full-screen window stores the geometry it would return to. Otherwise pos()
    // and size() are stored, the pair that move() and resize() take in showAtStart(). An invalid
    // rectangle leaves the earlier place as it was.
    const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : QRect(pos(), size());
    if (normal.isValid()) context_.configuration.mainWindowPlace = Configuration::WindowPlace{normal.x(), normal.y(), normal.width(), normal.height()};
    autosave().quit();
    audio_.quit();
    event->accept();
}

// ActivationChange arrives on losing activation as well as on gaining it; isActiveWindow() lets
// only the gain through.
void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) returnFocus();
}

// PatternEditorListener

void CMainFrame::redraw(RedrawKind kind) { view_->requestRedraw(kind); }

void CMainFrame::machineSelectionChanged() { bars_->selectorBar().showMachine(context_.song.selectedGeneratorBus); }

void CMainFrame::instrumentSelectionChanged() {
    bars_->selectorBar().showInstrument(context_.song.currentInstrument);
    tools_->instrumentEditor().refresh();
}

void CMainFrame::sequencerChanged() { bars_->showEditPosition(); }

void CMainFrame::viewModeChanged() {
    commands_->showViewChecks();
    // MIDI notes go into the pattern editor while it is shown, to the machines otherwise.
    context_.configuration.midiInput().setMode(editor().inPatternView() ? 1 : 0);
}

void CMainFrame::editModeChanged() { playback_->showEditMode(editor().entry().editMode()); }

// MachineViewListener

void CMainFrame::showStatusText(const std::string& text) { showStatus(text); }

// Called by the machine view and also by historyChanged(), so both keep the selector and the CPU
// monitor in step with the song's machines.
void CMainFrame::machinesChanged() {
    bars_->refillMachineSelector();
    tools_->cpuMonitor().refill();
}

// One saved state only: a second pause before resumeAudio() would overwrite it, so the calls must
// come in pairs.
void CMainFrame::pauseAudio() {
    audioBeforePause_ = output_.audioEnabled;
    output_.disable();
}

void CMainFrame::resumeAudio() { output_.resume(audioBeforePause_); }

void CMainFrame::closeParameterWindow(int32_t slot) { tools_->parameterWindows().close(slot); }

// SongWindow

void CMainFrame::closeParameterWindows() { tools_->parameterWindows().closeAll(); }

// The scroll position belongs to the old song's layout, so it is reset before the new song is
// drawn.
void CMainFrame::songReplaced() {
    view_->machineFace().resetScroll();
    showWholeSong();
    tools_->cpuMonitor().refill();
}

void CMainFrame::showStatus(const std::string& text) { playback_->setStatusText(QString::fromStdString(text)); }

} // namespace vantor
