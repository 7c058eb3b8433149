/*
 * Builds the main window's tool bars and the sequencer dock, and keeps them in step with the song.
 * A control's signal goes to a function that changes the song or the settings, and the affected
 * display is then read back from there. Sequencer actions return a set of refresh bits instead,
 * which applySequencer() turns into widget updates. showSong() fills the bars from scratch when
 * the song as a whole has to be shown.
 */
#include "ui/main/main_bars.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QStringList>
#include <QToolBar>

#include "config/configuration.h"
#include "editor/main_window/selectors.h"
#include "editor/main_window/tempo_control.h"
#include "editor/pattern/pattern_editor.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "ui/editor_view.h"
#include "ui/instruments/instrument_editor_dialog.h"
#include "ui/level_meter_widget.h"
#include "ui/main/main_menu.h"
#include "ui/main/selector_bar.h"
#include "ui/main/sequencer_bar.h"
#include "ui/main/tempo_bar.h"
#include "ui/main/tool_windows.h"

namespace vantor {

namespace {

// The window owns the bar and the bar takes over `content`. The object name must be unique within
// the window, since QMainWindow identifies bars by it when saving and restoring its state.
QToolBar* barHolder(QMainWindow& window, const char* caption, const char* name, QWidget* content) {
    auto* bar = new QToolBar(caption, &window);
    bar->setObjectName(name);
    bar->setMovable(false);
    bar->addWidget(content);
    return bar;
}

} // namespace

MainBars::MainBars(QMainWindow& window, const StudioContext& context, UndoHistory& history, CEditorView& view,
                   ToolWindows& tools, const QMap<int32_t, QAction*>& actions)
    : context_(context), history_(history), view_(view), tools_(tools), sequencer_(context.song) {
    sequencer_.setHistory(&history_);
    toolBar_ = new QToolBar("Vantor tool bar", &window);
    toolBar_->setObjectName("toolBar");
    toolBar_->setIconSize(QSize(17, 17));
    toolBar_->setMovable(false);
    fillToolBar(*toolBar_, actions);

    tempoBar_ = new CTempoBar(&window);
    selectorBar_ = new CSelectorBar(&window);
    window.addToolBar(Qt::TopToolBarArea, toolBar_);
    window.addToolBar(Qt::TopToolBarArea, barHolder(window, "Vantor control bar", "controlBar1Holder", tempoBar_));
    // The break starts a second row: the tool bar and tempo bar share the first, the selector bar
    // stands below.
    window.addToolBarBreak(Qt::TopToolBarArea);
    window.addToolBar(Qt::TopToolBarArea, barHolder(window, "Vantor control bar 2", "controlBar2Holder", selectorBar_));

    // Needs `tempoBar_`, whose meter and lamp it colours.
    showMeterColours();

    sequencerBar_ = new CSequencerBar(&window);
    sequencerDock_ = new QDockWidget("Pattern Sequencer", &window);
    sequencerDock_->setObjectName("sequencerDock");
    // Closable is left out, so the dock can be moved and floated but has no close button.
    sequencerDock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    sequencerDock_->setWidget(sequencerBar_);
    window.addDockWidget(Qt::LeftDockWidgetArea, sequencerDock_);
    connectControls();
}

// The lambdas run long after this function returns. Their `song` refers to the context's Song
// itself, which therefore has to outlive the bars. With `this` as receiver, the connections end
// when the bars are destroyed.
void MainBars::connectControls() {
    Song& song = context_.song;
    // The display is read back from the song rather than worked out from the step, so it shows
    // what the song really holds after the change.
    connect(tempoBar_, &CTempoBar::tempoStep, this, [this, &song](int step) {
        changeTempo(song, step, &history_);
        refreshTempo();
    });
    connect(tempoBar_, &CTempoBar::ticksPerBeatStep, this, [this, &song](int step) {
        changeTicksPerBeat(song, step, &history_);
        refreshTempo();
    });
    connect(tempoBar_, &CTempoBar::wrapAroundChanged, this, [this](bool on) {
        // A signal that merely repeats the stored value, as showSong() may cause by setting the
        // control, does not write the settings again.
        if (context_.configuration.wrapAround == on) return;
        context_.configuration.wrapAround = on;
        context_.configuration.writeSettings();
    });

    connect(selectorBar_, &CSelectorBar::tracksChosen, this, [this, &song](int item) {
        chooseTracks(song, item, &history_);
        view_.requestRedraw(RedrawKind::Full);
    });
    connect(selectorBar_, &CSelectorBar::editStepChosen, this,
            [this](int item) { view_.editor().cursor().setEditStep(item); });
    // The kind decides which machines the list names, so the list is filled anew and not just
    // moved to another row.
    connect(selectorBar_, &CSelectorBar::kindChosen, this, [this, &song](int item) {
        chooseMachineKind(song, item);
        refillMachineSelector();
    });
    connect(selectorBar_, &CSelectorBar::machineChosen, this, [this](int i) { selectMachine(i); });
    // The step is added to the present selection: from 5, a step of -1 asks for 4. selectMachine()
    // moves the selector if the song accepts it.
    connect(selectorBar_, &CSelectorBar::machineStep, this,
            [this, &song](int d) { selectMachine(song.selectedGeneratorBus + d); });
    connect(selectorBar_, &CSelectorBar::instrumentChosen, this, [this](int i) { selectInstrument(i); });
    connect(selectorBar_, &CSelectorBar::instrumentStep, this,
            [this, &song](int d) { selectInstrument(song.currentInstrument + d); });
    selectorBar_->enableInstrumentButtons(true, true, true);

    connect(sequencerBar_, &CSequencerBar::button, this,
            [this](int number) { applySequencer(sequencer_.pressButton(number)); });
    connect(sequencerBar_, &CSequencerBar::selectionEdited, this,
            [this] { applySequencer(sequencer_.selectionChanged(sequencerBar_->selectedRows())); });
    connect(sequencerBar_, &CSequencerBar::rowDoubleClicked, this,
            [this](int row) { applySequencer(sequencer_.doubleClicked(row)); });
    // The cursor gets the new setting before the sequencer is told, along with whether the player
    // is running and where.
    connect(sequencerBar_, &CSequencerBar::followSongChanged, this, [this](bool on) {
        view_.editor().cursor().setFollowSong(on);
        applySequencer(sequencer_.followSongChanged(on, context_.player.playing, context_.player.position));
    });
}

// The bits may be combined and are handled in a fixed order: row texts first, then the selection
// and displays on top of them, the view last.
void MainBars::applySequencer(uint32_t refresh) {
    if (refresh & REFRESH_LIST) refillSequenceList();
    if (refresh & REFRESH_ROW) {
        // Just the row at the edit position is rewritten; a change to other rows needs
        // REFRESH_LIST.
        const int32_t at = context_.song.editPosition;
        sequencerBar_->rewriteRow(at, QString::fromStdString(sequencer_.rowText(at)));
    }
    // A refilled list needs its selection and song-length mark put back, so REFRESH_LIST alone
    // also runs this block.
    if (refresh & (REFRESH_DISPLAYS | REFRESH_LIST)) {
        std::array<bool, MAX_SEQUENCE> shown{};
        for (int32_t i = 0; i < MAX_SEQUENCE; ++i) shown[i] = sequencer_.rowShownSelected(i);
        sequencerBar_->showSelection(shown, sequencer_.currentRow());
        sequencerBar_->markSongLength(sequencer_.rowsInSong());
        sequencerBar_->showDisplays(QString::fromStdString(sequencer_.positionText()),
                                    QString::fromStdString(sequencer_.patternText()),
                                    QString::fromStdString(sequencer_.lengthText()),
                                    QString::fromStdString(sequencer_.playingTimeText()));
    }
    if (refresh & REFRESH_VIEW) view_.requestRedraw(RedrawKind::Full);
}

// With `rewriteRow` false the selection, length mark and displays are renewed and the row texts
// stay as they are. The view is not redrawn in either case.
void MainBars::refreshSequencer(bool rewriteRow) {
    sequencer_.showFlags();
    applySequencer(REFRESH_DISPLAYS | (rewriteRow ? REFRESH_ROW : REFRESH_NOTHING));
}

void MainBars::refillSequenceList() {
    QStringList rows;
    for (int32_t i = 0; i < MAX_SEQUENCE; ++i) rows << QString::fromStdString(sequencer_.rowText(i));
    sequencerBar_->fillList(rows);
}

// The sequencer must take over the edit position first, because the refresh reads the selection
// and texts from it.
void MainBars::showEditPosition() {
    sequencer_.showEditPosition();
    refreshSequencer(true);
}

// The list always has MACHINE_SELECTOR_ITEMS rows, with texts for generators or the other kind
// according to `genMode`. The kind selector is set along with it so that the two agree.
void MainBars::refillMachineSelector() {
    QStringList items;
    const bool generators = context_.song.genMode;
    for (int32_t i = 0; i < MACHINE_SELECTOR_ITEMS; ++i)
        items << QString::fromStdString(machineSelectorText(context_.song, generators, i));
    selectorBar_->fillMachines(items, context_.song.selectedGeneratorBus);
    selectorBar_->showKindItem(machineKindItem(context_.song));
}

void MainBars::refillInstrumentSelector() {
    QStringList items;
    for (int32_t i = 0; i < INSTRUMENT_SELECTOR_ITEMS; ++i)
        items << QString::fromStdString(instrumentSelectorText(context_.song, i));
    selectorBar_->fillInstruments(items, context_.song.currentInstrument);
}

void MainBars::showTracks() { selectorBar_->showTracksItem(tracksItem(context_.song)); }

void MainBars::refreshTempo() { tempoBar_->showTempo(context_.song.bpm, context_.song.ticksPerBeat); }

void MainBars::selectMachine(int32_t index) {
    // The qualifier is needed: inside the class the plain name finds this one-argument member
    // instead of the free function. When that returns false, the selector is left where it is.
    if (vantor::selectMachine(context_.song, index)) selectorBar_->showMachine(index);
}

void MainBars::selectInstrument(int32_t index) {
    if (vantor::selectInstrument(context_.song, index)) {
        selectorBar_->showInstrument(index);
        tools_.showCurrentLayer();
    }
    // Outside the condition on purpose of order: the editor is refreshed even when the selection
    // was not taken, and after the selector and layer when it was.
    tools_.instrumentEditor().refresh();
}

// The list is filled before refreshSequencer() puts the selection and length mark on it. No single
// row needs rewriting then, hence false.
void MainBars::showSong() {
    refreshTempo();
    tempoBar_->showWrapAround(context_.configuration.wrapAround);
    showTracks();
    selectorBar_->showEditStepItem(view_.editor().cursor().editStep());
    refillMachineSelector();
    refillInstrumentSelector();
    refillSequenceList();
    refreshSequencer(false);
}

// Called while the bars are built, and can be called again to apply changed colours, as it reads
// the configuration each time.
void MainBars::showMeterColours() {
    const Configuration& c = context_.configuration;
    tempoBar_->levelMeter().setColours(configuredColour(c.vuBarColour), configuredColour(c.vuBackgroundColour));
    tempoBar_->clipLamp().setClipColour(configuredColour(c.vuClipColour));
}

} // namespace vantor
