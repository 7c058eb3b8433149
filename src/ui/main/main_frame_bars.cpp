// The main window's bars: what their controls do and how they show the song.
#include <QStringList>

#include "config/configuration.h"
#include "editor/pattern/pattern_editor.h"
#include "editor/main_window/selectors.h"
#include "editor/main_window/tempo_control.h"
#include "editor/main_window/wave_load.h"
#include "engine/song/master.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "ui/editor_view.h"
#include "ui/instruments/instrument_editor_dialog.h"
#include "ui/main/main_frame.h"
#include "ui/main/selector_bar.h"
#include "ui/main/sequencer_bar.h"
#include "ui/main/tempo_bar.h"
#include "ui/wave/sub_marco.h"
#include "ui/wave/wav_file_dialog.h"

namespace vantor {

// Most handlers work the same way: the control reports a gesture, a function of the song's models
// makes the change, and the bar is then shown from the song, so it displays what the song really
// holds. Edits of tempo, ticks per beat and tracks are given the history so that they can be
// undone.
void CMainFrame::connectBars() {
    // The lambdas capture this reference and run long after the function has returned. That holds
    // because it refers to the context's song, not to a local.
    Song& song = context_.song;
    connect(tempoBar_, &CTempoBar::tempoStep, this, [this, &song](int step) {
        changeTempo(song, step, &history_);
        refreshTempo();
    });
    connect(tempoBar_, &CTempoBar::ticksPerBeatStep, this, [this, &song](int step) {
        changeTicksPerBeat(song, step, &history_);
        refreshTempo();
    });
    // A signal that repeats the stored value ends at the comparison, so the settings are written
    // only on a real change.
    connect(tempoBar_, &CTempoBar::wrapAroundChanged, this, [this](bool on) {
        if (context_.configuration.wrapAround == on) return;
        context_.configuration.wrapAround = on;
        context_.configuration.writeSettings();
    });
    // There may be no master, in which case the reset does nothing.
    connect(tempoBar_, &CTempoBar::clipReset, this, [this] {
        if (Master* m = master()) m->clipped = false;
    });
    connect(tempoBar_, &CTempoBar::done, this, &CMainFrame::returnFocus);

    connect(selectorBar_, &CSelectorBar::tracksChosen, this, [this, &song](int item) {
        chooseTracks(song, item, &history_);
        redrawView(RedrawKind::Full);
    });
    connect(selectorBar_, &CSelectorBar::editStepChosen, this, [this](int item) { editor().editStep = item; });
    // The kind decides which machines the selector lists, so its items are filled again after the
    // choice.
    connect(selectorBar_, &CSelectorBar::kindChosen, this, [this, &song](int item) {
        chooseMachineKind(song, item);
        refillMachineSelector();
    });
    connect(selectorBar_, &CSelectorBar::machineChosen, this, [this](int i) { selectMachine(i); });
    // A step is relative: with bus 3 selected, a step of -1 asks for 2. No range is checked here;
    // selectMachine() moves the bar only if the selection was accepted.
    connect(selectorBar_, &CSelectorBar::machineStep, this,
            [this, &song](int d) { selectMachine(song.selectedGeneratorBus + d); });
    connect(selectorBar_, &CSelectorBar::instrumentChosen, this, [this](int i) { selectInstrument(i); });
    connect(selectorBar_, &CSelectorBar::instrumentStep, this,
            [this, &song](int d) { selectInstrument(song.currentInstrument + d); });
    connect(selectorBar_, &CSelectorBar::loadWave, this, [this] { loadWaveFile(); });
    connect(selectorBar_, &CSelectorBar::editInstrument, this, [this] { showInstrumentEditor(); });
    connect(selectorBar_, &CSelectorBar::editWave, this, [this] { showWaveEditor(); });
    connect(selectorBar_, &CSelectorBar::done, this, &CMainFrame::returnFocus);
    selectorBar_->enableInstrumentButtons(true, true, true);
    connect(instrumentEditor_, &CInstrumentEditorDlg::instrumentListChanged, this, [this] {
        refillInstrumentSelector();
        waveEditor_->showState();  // "Kill..." may have released the layer it shows
    });

    // The sequencer model handles each gesture and returns REFRESH flags; applySequencer() turns
    // them into changes on screen.
    connect(sequencerBar_, &CSequencerBar::button, this,
            [this](int number) { applySequencer(sequencer_.pressButton(number)); });
    connect(sequencerBar_, &CSequencerBar::selectionEdited, this,
            [this] { applySequencer(sequencer_.selectionChanged(sequencerBar_->selectedRows())); });
    connect(sequencerBar_, &CSequencerBar::rowDoubleClicked, this,
            [this](int row) { applySequencer(sequencer_.doubleClicked(row)); });
    // The pattern editor and the sequencer each keep this setting, so both are told. The player's
    // state and position go along so the model can act on them at once.
    connect(sequencerBar_, &CSequencerBar::followSongChanged, this, [this](bool on) {
        editor().followSong = on;
        applySequencer(sequencer_.followSongChanged(on, context_.player.playing, context_.player.position));
    });
    connect(sequencerBar_, &CSequencerBar::done, this, &CMainFrame::returnFocus);
}

// Works through the flags in a fixed order: the whole list, the edited row, the displays, then the
// view. REFRESH_LIST alone also runs the display block, so a refilled list gets its selection and
// song length marks again.
void CMainFrame::applySequencer(uint32_t refresh) {
    if (refresh & REFRESH_LIST) refillSequenceList();
    if (refresh & REFRESH_ROW) {
        // Only the row at the edit position is rewritten; a change to other rows needs
        // REFRESH_LIST.
        const int32_t at = context_.song.editPosition;
        sequencerBar_->rewriteRow(at, QString::fromStdString(sequencer_.rowText(at)));
    }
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
    if (refresh & REFRESH_VIEW) redrawView(RedrawKind::Full);
}

// The model's flags are updated first, because applySequencer() reads the selected rows back from
// it. The displays are always shown again, the current row's text only when asked.
void CMainFrame::refreshSequencer(bool rewriteRow) {
    sequencer_.showFlags();
    applySequencer(REFRESH_DISPLAYS | (rewriteRow ? REFRESH_ROW : REFRESH_NOTHING));
}

// Writes a row for every possible position, not just those in the song, so a row's number equals
// its sequence position. applySequencer() relies on that when it rewrites one row.
void CMainFrame::refillSequenceList() {
    QStringList rows;
    for (int32_t i = 0; i < MAX_SEQUENCE; ++i) rows << QString::fromStdString(sequencer_.rowText(i));
    sequencerBar_->fillList(rows);
}

// The item texts depend on genMode, and an item's index is used as the bus number, which is why
// selectedGeneratorBus can serve as the current item.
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

// The qualifier is needed: inside the class the plain name would find this method and not the
// function that changes the song. The bar follows only when that function returns true.
void CMainFrame::selectMachine(int32_t index) {
    if (vantor::selectMachine(context_.song, index)) selectorBar_->showMachine(index);
}

// On an accepted choice the selector and the wave editor follow. The instrument editor is
// refreshed even when the choice was refused.
void CMainFrame::selectInstrument(int32_t index) {
    if (vantor::selectInstrument(context_.song, index)) {
        selectorBar_->showInstrument(index);
        waveEditor_->showLayer(context_.song.currentInstrument, context_.song.currentLayer, false);
    }
    instrumentEditor_->refresh();
}

void CMainFrame::showWholeSong() {
    updateTitle();
    refreshTempo();
    tempoBar_->showWrapAround(context_.configuration.wrapAround);
    selectorBar_->showTracksItem(tracksItem(context_.song));
    selectorBar_->showEditStepItem(editor().editStep);
    refillMachineSelector();
    refillInstrumentSelector();
    // The list is filled before refreshSequencer() marks the selection and length on its rows.
    // False is enough there, as every row has just been written.
    refillSequenceList();
    refreshSequencer(false);
    refreshInstrumentEditors();
    redrawView(RedrawKind::Full);
}

void CMainFrame::loadWaveFile() {
    // The dialog is passed as a function, so loadWave() decides when to open it and supplies the
    // preview callback. The result is the chosen path.
    const SampleDialog dialog = [this](const FileDialogRequest& request,
                                       const std::function<void(const std::string&)>& preview) {
        return CWavFileDlg(this, request, preview).choose();
    };
    const bool loaded = loadWave(context_.song, context_.configuration, dialog, &history_);
    if (loaded) {
        refillInstrumentSelector();
        setStatusText("New wave loaded");
        refreshInstrumentEditors();
    }
    // Also reached when nothing was loaded, so the keyboard goes back to the view in both cases.
    returnFocus();
}

void CMainFrame::refreshInstrumentEditors() {
    waveEditor_->showLayer(context_.song.currentInstrument, context_.song.currentLayer, false);
    instrumentEditor_->refresh();
}

// Refreshed before it is shown, so it opens on the current instrument; raise() brings it forward
// if it was already open behind another window.
void CMainFrame::showInstrumentEditor() {
    instrumentEditor_->refresh();
    instrumentEditor_->show();
    instrumentEditor_->raise();
}

void CMainFrame::showWaveEditor() {
    // True here, where the user asked for the editor; the calls that merely follow the song's
    // selection pass false.
    waveEditor_->showLayer(context_.song.currentInstrument, context_.song.currentLayer, true);
}

// The selection has already been made in the song by the time this is called, so the bar is only
// shown from it and nothing is selected again.
void CMainFrame::machineSelectionChanged() { selectorBar_->showMachine(context_.song.selectedGeneratorBus); }

void CMainFrame::instrumentSelectionChanged() {
    selectorBar_->showInstrument(context_.song.currentInstrument);
    instrumentEditor_->refresh();
}

// The model takes over the edit position first; the refresh then rewrites that row's text and the
// displays from it.
void CMainFrame::sequencerChanged() {
    sequencer_.showEditPosition();
    refreshSequencer(true);
}

} // namespace vantor
