#include "ui/main/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include "config/configuration.h"
#include "editor/pattern/pattern_editor.h"
#include "editor/studio/lifecycle.h"
#include "editor/studio/main_commands.h"
#include "editor/studio/periodic_update.h"
#include "editor/studio/selectors.h"
#include "editor/studio/tempo_control.h"
#include "editor/studio/wave_load.h"
#include "ui/dialogs/cpu_monitor_dialog.h"
#include "ui/editor_view.h"
#include "ui/dialogs/file_dialogs.h"
#include "engine/master.h"
#include "engine/messages.h"
#include "engine/player.h"
#include "engine/song.h"
#include "ui/main/level_meter_widget.h"
#include "ui/main/main_menu.h"
#include "ui/main/selector_bar.h"
#include "ui/main/sequencer_bar.h"
#include "ui/main/tempo_bar.h"
#include "ui/main/tool_bar_icons.h"

namespace vantor {

namespace {

QToolBar* barHolder(QMainWindow& window, const char* caption, const char* name, QWidget* content) {
    auto* bar = new QToolBar(caption, &window);
    bar->setObjectName(name);
    bar->setMovable(false);
    bar->addWidget(content);
    return bar;
}

Master* masterOf(const Song& song) {
    Machine* m = song.machine(0);
    return m && m->type == MACHINE_MASTER ? static_cast<Master*>(m) : nullptr;
}

} // namespace

CMainFrame::CMainFrame(StudioContext context, QWidget* parent)
    : QMainWindow(parent),
      context_(context),
      output_(context.song, context.configuration, context.driverMessages),
      audio_(output_, context.player, context.configuration),
      sequencer_(context.song),
      transport_(context.song, context.player) {
    setObjectName("CMainFrame");
    setWindowIcon(studioIcon());

    // The view first, showing the machine view.
    view_ = new CEditorView(context_.song, context_.player, context_.configuration, context_.messages, this);
    view_->setObjectName("CEditorView");
    view_->setFrameListener(this);
    setCentralWidget(view_);
    // Whenever the view takes the focus back, the output starts when it is meant to run.
    connect(view_, &CEditorView::focusEntered, this, [this] { audio_.ensureAudio(view_); });

    createBars();
    createStatusBar();
    cpuMonitor_ = new CCpuMonitorDlg(context_.song, this);
    cpuMonitor_->hide();
    dialogs_ = std::make_unique<SongDialogBoxes>(this, context_.song, cpuMonitor_);
    commands_ = std::make_unique<SongCommands>(SongCommands::Parts{
        context_.song, context_.player, context_.configuration, output_, *this, *dialogs_, editor()});
    connectCommands();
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
    // The bars outlive this body: nothing they send may reach the window any more.
    for (QObject* bar : std::initializer_list<QObject*>{tempoBar_, selectorBar_, sequencerBar_}) bar->disconnect(this);
    audio_.viewDestroyed();
    audio_.shutdown();
}

PatternEditor& CMainFrame::editor() { return view_->editor(); }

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

    const Configuration& c = context_.configuration;
    tempoBar_->levelMeter().setColours(configuredColour(c.vuBarColour), configuredColour(c.vuBackgroundColour));
    tempoBar_->clipLamp().setClipColour(configuredColour(c.vuClipColour));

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
    for (const CommandSpec& spec : mainCommands()) {
        if (!commands_->isCommand(spec.id)) continue;
        on(spec.id, [this, id = spec.id] { runSongCommand(id); });
    }
    showCommandStates();
    action(ID_VIEW_TOOLBAR)->setChecked(true);
    action(ID_VIEW_STATUS_BAR)->setChecked(true);
    connect(action(ID_VIEW_TOOLBAR), &QAction::toggled, toolBar_, &QWidget::setVisible);
    connect(action(ID_VIEW_STATUS_BAR), &QAction::toggled, statusBar(), &QWidget::setVisible);
}

void CMainFrame::connectBars() {
    Song& song = context_.song;
    connect(tempoBar_, &CTempoBar::tempoStep, this, [this, &song](int step) {
        changeTempo(song, step);
        refreshTempo();
    });
    connect(tempoBar_, &CTempoBar::ticksPerBeatStep, this, [this, &song](int step) {
        changeTicksPerBeat(song, step);
        refreshTempo();
    });
    connect(tempoBar_, &CTempoBar::wrapAroundChanged, this,
            [this](bool on) { context_.configuration.wrapAround = on; });
    connect(tempoBar_, &CTempoBar::clipReset, this, [this] {
        if (Master* master = masterOf(context_.song)) master->clipped = false;
    });
    for (auto signal : {&CTempoBar::tempoStep, &CTempoBar::ticksPerBeatStep})
        connect(tempoBar_, signal, this, &CMainFrame::returnFocus);
    connect(tempoBar_, &CTempoBar::wrapAroundChanged, this, &CMainFrame::returnFocus);
    connect(tempoBar_, &CTempoBar::clipReset, this, &CMainFrame::returnFocus);

    connect(selectorBar_, &CSelectorBar::tracksChosen, this, [this, &song](int item) {
        chooseTracks(song, item);
        redrawView(RedrawKind::Full);
    });
    connect(selectorBar_, &CSelectorBar::editStepChosen, this, [this](int item) { editor().editStep = item; });
    connect(selectorBar_, &CSelectorBar::kindChosen, this, [this, &song](int item) {
        chooseMachineKind(song, item);
        refillMachineSelector();
    });
    connect(selectorBar_, &CSelectorBar::machineChosen, this, [this](int i) { selectMachine(i); });
    connect(selectorBar_, &CSelectorBar::machineStep, this,
            [this, &song](int d) { selectMachine(song.selectedGeneratorBus + d); });
    connect(selectorBar_, &CSelectorBar::instrumentChosen, this, [this](int i) { selectInstrument(i); });
    connect(selectorBar_, &CSelectorBar::instrumentStep, this,
            [this, &song](int d) { selectInstrument(song.currentInstrument + d); });
    connect(selectorBar_, &CSelectorBar::loadWave, this, [this] { loadWaveFile(); });
    connect(selectorBar_, &CSelectorBar::done, this, &CMainFrame::returnFocus);
    // The instrument and wave editors come with their own part of the studio.
    selectorBar_->enableInstrumentButtons(true, false, false);

    connect(sequencerBar_, &CSequencerBar::button, this, [this](int number) {
        switch (number) {
        case 1172: case 1184: applySequencer(sequencer_.patternUp()); break;
        case 1173: case 1183: applySequencer(sequencer_.patternDown()); break;
        case 1174: applySequencer(sequencer_.insert()); break;
        case 1175: applySequencer(sequencer_.remove()); break;
        case 1176: applySequencer(sequencer_.clear()); break;
        case 1177: applySequencer(sequencer_.spread()); break;
        case 1187: applySequencer(sequencer_.lengthToHere()); break;
        case 1182: applySequencer(sequencer_.positionBack()); break;
        case 1181: applySequencer(sequencer_.positionForward()); break;
        case 1185: applySequencer(sequencer_.lengthDown()); break;
        case 1186: applySequencer(sequencer_.lengthUp()); break;
        default: break;
        }
    });
    connect(sequencerBar_, &CSequencerBar::selectionEdited, this,
            [this] { applySequencer(sequencer_.selectionChanged(sequencerBar_->selectedRows())); });
    connect(sequencerBar_, &CSequencerBar::rowDoubleClicked, this,
            [this](int row) { applySequencer(sequencer_.doubleClicked(row)); });
    connect(sequencerBar_, &CSequencerBar::followSongChanged, this, [this](bool on) {
        editor().followSong = on;
        applySequencer(sequencer_.followSongChanged(on, context_.player.playing, context_.player.position));
    });
    connect(sequencerBar_, &CSequencerBar::done, this, &CMainFrame::returnFocus);
}

void CMainFrame::applySequencer(uint32_t refresh) {
    if (refresh & REFRESH_LIST) refillSequenceList();
    if (refresh & REFRESH_ROW) {
        const int32_t at = context_.song.editPosition;
        sequencerBar_->rewriteRow(at, QString::fromStdString(sequencer_.rowText(at)));
    }
    if (refresh & (REFRESH_DISPLAYS | REFRESH_LIST)) {
        std::array<bool, MAX_SEQUENCE> shown{};
        for (int32_t i = 0; i < MAX_SEQUENCE; ++i) shown[i] = sequencer_.rowShownSelected(i);
        sequencerBar_->showSelection(shown, sequencer_.currentRow());
        sequencerBar_->showDisplays(QString::fromStdString(sequencer_.positionText()),
                                    QString::fromStdString(sequencer_.patternText()),
                                    QString::fromStdString(sequencer_.lengthText()),
                                    QString::fromStdString(sequencer_.playingTimeText()));
    }
    if (refresh & REFRESH_VIEW) redrawView(RedrawKind::Full);
}

void CMainFrame::redrawView(RedrawKind kind) { view_->requestRedraw(kind); }

void CMainFrame::updateTitle() { setTitle(commands_->title()); }

void CMainFrame::setTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void CMainFrame::reloadSkins() { view_->loadSkins(); }

void CMainFrame::songReplaced() {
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

void CMainFrame::setStatusText(const QString& text) { message_->setText(text); }

QString CMainFrame::statusText() const { return message_->text(); }

void CMainFrame::refreshSequencer(bool rewriteRow) {
    sequencer_.showFlags();
    applySequencer(REFRESH_DISPLAYS | (rewriteRow ? REFRESH_ROW : REFRESH_NOTHING));
}

void CMainFrame::refillSequenceList() {
    QStringList rows;
    for (int32_t i = 0; i < MAX_SEQUENCE; ++i) rows << QString::fromStdString(sequencer_.rowText(i));
    sequencerBar_->fillList(rows);
}

void CMainFrame::refillMachineSelector() {
    QStringList items;
    const bool generators = context_.song.genMode;
    for (int32_t i = 0; i < MACHINE_SELECTOR_ITEMS; ++i)
        items << QString::fromStdString(machineSelectorText(context_.song, generators, i));
    selectorBar_->fillMachines(items, context_.song.selectedGeneratorBus);
    selectorBar_->showKindItem(machineKindItem(context_.song));
}

void CMainFrame::refillInstrumentSelector() {
    QStringList items;
    for (int32_t i = 0; i < INSTRUMENT_SELECTOR_ITEMS; ++i)
        items << QString::fromStdString(instrumentSelectorText(context_.song, i));
    selectorBar_->fillInstruments(items, context_.song.currentInstrument);
}

void CMainFrame::refreshTempo() { tempoBar_->showTempo(context_.song.bpm, context_.song.ticksPerBeat); }

void CMainFrame::selectMachine(int32_t index) {
    if (vantor::selectMachine(context_.song, index)) selectorBar_->showMachine(index);
}

void CMainFrame::selectInstrument(int32_t index) {
    if (vantor::selectInstrument(context_.song, index)) selectorBar_->showInstrument(index);
    // The instrument and wave editors follow once they exist.
}

void CMainFrame::showWholeSong() {
    updateTitle();
    refreshTempo();
    tempoBar_->showWrapAround(context_.configuration.wrapAround);
    selectorBar_->showTracksItem(tracksItem(context_.song));
    selectorBar_->showEditStepItem(editor().editStep);
    refillMachineSelector();
    refillInstrumentSelector();
    refillSequenceList();
    refreshSequencer(false);
    redrawView(RedrawKind::Full);
}

void CMainFrame::loadWaveFile() {
    const SampleDialog dialog = [this](const FileDialogRequest& request,
                                       const std::function<void(const std::string&)>& preview) {
        const std::optional<FileChoice> choice = runFileDialog(this, request, preview);
        return choice ? std::optional<std::string>(choice->path) : std::nullopt;
    };
    if (!loadWave(context_.song, context_.configuration, dialog)) return;
    refillInstrumentSelector();
    setStatusText("New wave loaded");
}

void CMainFrame::machineSelectionChanged() { selectorBar_->showMachine(context_.song.selectedGeneratorBus); }

void CMainFrame::instrumentSelectionChanged() { selectorBar_->showInstrument(context_.song.currentInstrument); }

void CMainFrame::sequencerChanged() { refreshSequencer(true); }

void CMainFrame::play() {
    transport_.play();
    action(ID_PLAY)->setChecked(true);
}

void CMainFrame::stop() {
    if (transport_.stop(editor().followSong)) {
        refreshSequencer(false);
        redrawView(RedrawKind::Full);
    }
    action(ID_PLAY)->setChecked(false);
    action(ID_PLAY_BLOCK)->setChecked(false);
}

void CMainFrame::playBlock() {
    transport_.playBlock();
    refreshSequencer(false);
    action(ID_PLAY_BLOCK)->setChecked(true);
}

void CMainFrame::showMachineView() {
    view_->showMachineView();
    showViewChecks();
}

void CMainFrame::showPatternEditor() {
    view_->showPatternEditor();
    showViewChecks();
}

void CMainFrame::showViewChecks() {
    const bool patterns = editor().inPatternView();
    action(ID_MACHINE_VIEW)->setChecked(!patterns);
    action(ID_PATTERN_VIEW)->setChecked(patterns);
}

void CMainFrame::showHelp() {
    const bool shown = !manualPath_.isEmpty() && QFileInfo(manualPath_).isReadable() &&
                       QDesktopServices::openUrl(QUrl::fromLocalFile(manualPath_));
    if (!shown) context_.messages.show("Help failed", "Help", MessageStyle::Ok, MessageIcon::Error);
}

void CMainFrame::returnFocus() {
    if (view_->hasFocus())
        audio_.ensureAudio(view_);
    else
        view_->setFocus(Qt::OtherFocusReason);  // the view's focus-in starts the output
}

void CMainFrame::periodicUpdate() {
    Song& song = context_.song;
    Player& player = context_.player;
    song.tweakRepaint = false;  // no parameter window is open to repaint
    if (Master* master = masterOf(song)) {
        tempoBar_->levelMeter().showLevels(master->vuLeft, master->vuRight);
        tempoBar_->clipLamp().showClipped(master->clipped);
    }
    action(ID_PLAY)->setChecked(player.playing);
    action(ID_PLAY_BLOCK)->setChecked(player.playBlock);
    action(ID_RECORD)->setChecked(player.recording);  // AutoStop may end a recording
    commands_->reportRecordingFailure();  // a recording whose file could take no more

    PatternEditor& e = editor();
    const PeriodicInputs in{.playing = player.playing,
                            .lineChanged = player.lineChanged,
                            .position = player.position,
                            .pattern = player.pattern,
                            .line = player.line,
                            .followSong = e.followSong,
                            .patternEditorShown = e.inPatternView(),
                            .listCurrentRow = sequencer_.currentRow()};
    const PeriodicActions act = decidePeriodicUpdate(in);
    if (!act.lineStep) return;
    setStatusText(QString::fromStdString(act.statusText));
    refreshTempo();
    if (act.clearLineChanged) player.lineChanged = false;
    if (act.moveEditPosition) {
        song.editPosition = in.position;
        applySequencer(REFRESH_DISPLAYS);
    }
    if (act.redraw == PatternRedraw::FullPattern) view_->requestRedraw(RedrawKind::FullPattern);
    if (act.redraw == PatternRedraw::PlayingLine) view_->redrawPlayingLine();
    if (act.restoreChordTrack) e.restoreChordTrack();
    if (act.followListRow) {
        sequencer_.showOnly(in.position);
        applySequencer(REFRESH_DISPLAYS);
    }
    if (act.resetChordCount) e.chordCount = 0;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!confirmQuit(context_.messages)) {
        event->ignore();
        return;
    }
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
