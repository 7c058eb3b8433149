#include "ui/main/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include "config/configuration.h"
#include "editor/pattern/pattern_commands.h"
#include "editor/pattern/pattern_editor.h"
#include "editor/machines/machine_changes.h"
#include "editor/plugin_windows/parameter_edits.h"
#include "editor/main_window/lifecycle.h"
#include "editor/main_commands.h"
#include "editor/main_window/selectors.h"
#include "editor/main_window/window_place.h"
#include "engine/song/master.h"
#include "engine/system/messages.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "midi/midi_input.h"
#include "ui/dialogs/cpu_monitor_dialog.h"
#include "ui/dialogs/manual_window.h"
#include "ui/editor_view.h"
#include "ui/pattern/pattern_command_actions.h"
#include "ui/instruments/instrument_editor_dialog.h"
#include "ui/level_meter_widget.h"
#include "ui/main/main_menu.h"
#include "ui/main/selector_bar.h"
#include "ui/main/sequencer_bar.h"
#include "ui/main/tempo_bar.h"
#include "ui/main/tool_bar_icons.h"
#include "ui/midi/midi_monitor_dialog.h"
#include "ui/settings/config_dialog.h"
#include "ui/wave/sub_marco.h"

namespace vantor {

namespace {

QToolBar* barHolder(QMainWindow& window, const char* caption, const char* name, QWidget* content) {
    auto* bar = new QToolBar(caption, &window);
    bar->setObjectName(name);
    bar->setMovable(false);
    bar->addWidget(content);
    return bar;
}


} // namespace

CMainFrame::CMainFrame(StudioContext context, QWidget* parent)
    : QMainWindow(parent),
      context_(context),
      output_(context.song, context.configuration, context.driverMessages),
      audio_(output_, context.player, context.configuration),
      sequencer_(context.song),
      transport_(context.song, context.player),
      autosaveStore_(context.autosaveDirectory) {
    setObjectName("CMainFrame");
    setWindowIcon(studioIcon());

    // The view first, showing the machine view.
    view_ = new CEditorView(context_.song, context_.player, context_.configuration, context_.messages, this);
    view_->setObjectName("CEditorView");
    view_->setFrameListener(this);
    editor().setHistory(&history_);
    sequencer_.setHistory(&history_);
    view_->machineFace().model().setHistory(&history_);
    parameterWindows_.edits().changed = [this](const ParameterChange& c) {
        recordPluginParameter(&history_, context_.song, c);
    };
    view_->machineFace().setFrame(this);
    setCentralWidget(view_);
    // Whenever the view takes the focus back, the output starts when it is meant to run.
    connect(view_, &CEditorView::focusEntered, this, [this] { audio_.ensureAudio(view_); });

    createBars();
    createStatusBar();
    instrumentEditor_ = new CInstrumentEditorDlg(context_.song, this);
    instrumentEditor_->hide();
    cpuMonitor_ = new CCpuMonitorDlg(context_.song, this);
    cpuMonitor_->hide();
    midiMonitor_ = new CMidiMonitorDlg(context_.configuration.midiInput(), context_.song, context_.messages, this);
    midiMonitor_->hide();
    waveEditor_ = new CSubMarco(context_.song, this);
    waveEditor_->hide();
    instrumentEditor_->model().setHistory(&history_);
    waveEditor_->model().setHistory(&history_);
    dialogs_ = std::make_unique<SongDialogBoxes>(this, context_.song, cpuMonitor_);
    dialogs_->setSettingsDialog([this] { return runSettings(); });
    autosave_ = std::make_unique<Autosave>(context_.song, history_, context_.configuration, autosaveStore_);
    commands_ = std::make_unique<SongCommands>(SongCommands::Parts{
        context_.song, context_.player, context_.configuration, output_, *this, *dialogs_, editor(), &history_,
        context_.templatePath});
    connectCommands();
    connectHistory();
    connectAutosave();
    connectBars();

    chooseMachineKind(context_.song, 0);
    showWholeSong();
    showViewChecks();

    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &CMainFrame::periodicUpdate);
    timer_.start(10);
    if (!timer_.isActive())
        context_.messages.show("Couldn't initialize timer", "Error", MessageStyle::Ok, MessageIcon::Error);
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
    timer_.stop();
    // The view, the bars and the tool windows outlive this body: nothing they send may reach the
    // window any more.
    for (QObject* child :
         std::initializer_list<QObject*>{view_, tempoBar_, selectorBar_, sequencerBar_, instrumentEditor_})
        child->disconnect(this);
    audio_.viewDestroyed();
    audio_.shutdown();
}

PatternEditor& CMainFrame::editor() { return view_->editor(); }

Master* CMainFrame::master() const {
    Machine* m = context_.song.machine(0);
    return m && m->type == MACHINE_MASTER ? static_cast<Master*>(m) : nullptr;
}

void CMainFrame::createBars() {
    toolBar_ = new QToolBar("Vantor tool bar", this);
    toolBar_->setObjectName("toolBar");
    toolBar_->setIconSize(QSize(17, 17));
    toolBar_->setMovable(false);
    actions_ = buildMainCommands(*this, *toolBar_);

    tempoBar_ = new CTempoBar(this);
    selectorBar_ = new CSelectorBar(this);
    addToolBar(Qt::TopToolBarArea, toolBar_);
    addToolBar(Qt::TopToolBarArea, barHolder(*this, "Vantor control bar", "controlBar1Holder", tempoBar_));
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, barHolder(*this, "Vantor control bar 2", "controlBar2Holder", selectorBar_));

    showMeterColours();

    sequencerBar_ = new CSequencerBar(this);
    sequencerDock_ = new QDockWidget("Pattern Sequencer", this);
    sequencerDock_->setObjectName("sequencerDock");
    sequencerDock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    sequencerDock_->setWidget(sequencerBar_);
    addDockWidget(Qt::LeftDockWidgetArea, sequencerDock_);
}

void CMainFrame::createStatusBar() {
    message_ = new QLabel(this);
    message_->setObjectName("statusMessage");
    statusBar()->addWidget(message_, 1);
    auto pane = [this](const char* text) {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance("SCRL") + 12);
        label->setEnabled(false);
        statusBar()->addPermanentWidget(label);
        return label;
    };
    editMode_ = new QLabel(this);
    editMode_->setObjectName("editMode");
    editMode_->setAlignment(Qt::AlignCenter);
    editMode_->setMinimumWidth(editMode_->fontMetrics().horizontalAdvance("EDIT OFF") + 12);
    editMode_->setToolTip("Space: notes typed in the pattern editor are written, or only played");
    statusBar()->addPermanentWidget(editMode_);
    editModeChanged();
    capsLock_ = pane("CAP");
    numLock_ = pane("NUM");
    scrollLock_ = pane("SCRL");
    setStatusText("Ready");
}

void CMainFrame::connectCommands() {
    auto on = [this](int32_t id, auto&& slot) { connect(action(id), &QAction::triggered, this, slot); };
    on(ID_APP_EXIT, [this] { close(); });
    on(ID_PLAY, [this] { play(); });
    on(ID_STOP, [this] { stop(); });
    on(ID_PLAY_BLOCK, [this] { playBlock(); });
    on(ID_MACHINE_VIEW, [this] { showMachineView(); });
    on(ID_PATTERN_VIEW, [this] { showPatternEditor(); });
    on(ID_HELP, [this] { showHelp(); });
    on(ID_NEW_MACHINE, [this] { view_->addMachine(); });
    on(ID_INSTRUMENT_EDITOR, [this] { showInstrumentEditor(); });
    on(ID_INSTRUMENTS, [this] { showInstrumentEditor(); });
    on(ID_MIDI_MONITOR, [this] { midiMonitor_->showMonitor(); });
    for (const CommandSpec& spec : mainCommands()) {
        if (!commands_->isCommand(spec.id)) continue;
        on(spec.id, [this, id = spec.id] { runSongCommand(id); });
    }
    for (const CommandSpec& spec : mainCommands())
        if (const int32_t block = patternCommandOfEditItem(spec.id))
            view_->patternCommands().mirror(action(spec.id), block);
    showCommandStates();
    action(ID_VIEW_TOOLBAR)->setChecked(true);
    action(ID_VIEW_STATUS_BAR)->setChecked(true);
    connect(action(ID_VIEW_TOOLBAR), &QAction::toggled, toolBar_, &QWidget::setVisible);
    connect(action(ID_VIEW_STATUS_BAR), &QAction::toggled, statusBar(), &QWidget::setVisible);
}

void CMainFrame::redrawView(RedrawKind kind) { view_->requestRedraw(kind); }

void CMainFrame::updateTitle() { setTitle(commands_->title()); }

void CMainFrame::setTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void CMainFrame::reloadSkins() {
    view_->loadSkins();
    showMeterColours();  // the settings that come with the skins
}

void CMainFrame::showMeterColours() {
    const Configuration& c = context_.configuration;
    tempoBar_->levelMeter().setColours(configuredColour(c.vuBarColour), configuredColour(c.vuBackgroundColour));
    tempoBar_->clipLamp().setClipColour(configuredColour(c.vuClipColour));
}

void CMainFrame::songReplaced() {
    view_->machineFace().resetScroll();
    showWholeSong();
    cpuMonitor_->refill();
}

void CMainFrame::runSongCommand(int32_t id) {
    commands_->run(id);
    showCommandStates();
    view_->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::showCommandStates() {
    for (const CommandSpec& spec : mainCommands()) {
        if (!commands_->isCommand(spec.id)) continue;
        QAction* a = action(spec.id);
        a->setEnabled(commands_->enabled(spec.id));
        if (a->isCheckable()) a->setChecked(commands_->checked(spec.id));
    }
}

bool CMainFrame::runSettings(bool firstRun) {
    const SettingsSheet::Page page = settingsPage_;
    settingsPage_ = SettingsSheet::DIRECTORIES;
    return runSettingsSheet(context_.configuration, context_.messages, this, firstRun, page);
}

void CMainFrame::openOutputSettings() {
    if (QApplication::activeModalWidget()) return;  // the user is answering something else
    settingsPage_ = SettingsSheet::INPUT_OUTPUT;
    runSongCommand(ID_SETTINGS);
}

void CMainFrame::setStatusText(const QString& text) { message_->setText(text); }

void CMainFrame::showStatus(const std::string& text) { setStatusText(QString::fromStdString(text)); }

QString CMainFrame::statusText() const { return message_->text(); }

QString CMainFrame::editModeText() const { return editMode_->text(); }

void CMainFrame::editModeChanged() { editMode_->setText(editor().editMode ? "EDIT ON" : "EDIT OFF"); }

void CMainFrame::showMachineView() {
    view_->showMachineView();
    showViewChecks();
}

void CMainFrame::showPatternEditor() {
    view_->showPatternEditor();
    showViewChecks();
}

void CMainFrame::viewModeChanged() {
    showViewChecks();
    // MIDI notes go into the pattern editor while it is shown, to the machines otherwise.
    context_.configuration.midiInput().setMode(editor().inPatternView() ? 1 : 0);
}

void CMainFrame::showViewChecks() {
    const bool patterns = editor().inPatternView();
    action(ID_MACHINE_VIEW)->setChecked(!patterns);
    action(ID_PATTERN_VIEW)->setChecked(patterns);
}

void CMainFrame::showHelp() {
    if (manualPath_.isEmpty() || !QFileInfo(manualPath_).isReadable()) {
        context_.messages.show("Help failed", "Help", MessageStyle::Ok, MessageIcon::Error);
        return;
    }
    const auto openUrl = openUrl_ ? openUrl_ : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    if (openUrl(QUrl::fromLocalFile(manualPath_))) return;
    // No viewer on this desktop: the studio shows the manual itself.
    if (!manualWindow_) manualWindow_ = new CManualWindow(manualPath_, this);
    manualWindow_->show();
    manualWindow_->raise();
    manualWindow_->activateWindow();
}

void CMainFrame::returnFocus() {
    if (view_->hasFocus())
        audio_.ensureAudio(view_);
    else
        view_->setFocus(Qt::OtherFocusReason);  // the view's focus-in starts the output
}

void CMainFrame::showAtStart() {
    Configuration& c = context_.configuration;
    if (c.startMaximised) {
        showMaximized();
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const Configuration::WindowPlace place =
        mainWindowPlace(c.mainWindowPlace, {area.x(), area.y(), area.width(), area.height()});
    resize(place.width, place.height);
    move(place.x, place.y);
    show();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!commands_->confirmQuitting(context_.messages)) {
        event->ignore();
        return;
    }
    const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : QRect(pos(), size());
    if (normal.isValid()) context_.configuration.mainWindowPlace = Configuration::WindowPlace{normal.x(), normal.y(), normal.width(), normal.height()};
    autosave_->quit();
    audio_.quit();
    event->accept();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) returnFocus();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        showLockKeys(static_cast<QKeyEvent*>(event)->nativeModifiers());
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::showLockKeys(quint32 nativeModifiers) {
    // X11 key state: Lock 0x02, Mod2 (Num Lock) 0x10, Mod3 (Scroll Lock where mapped) 0x20.
    capsLock_->setEnabled(nativeModifiers & 0x02);
    numLock_->setEnabled(nativeModifiers & 0x10);
    scrollLock_->setEnabled(nativeModifiers & 0x20);
}

} // namespace vantor
