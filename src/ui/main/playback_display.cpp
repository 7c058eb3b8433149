/*
 * Drives the transport and keeps the main window's display in step with the player. The
 * constructor builds the status bar; start() then sets off a timer whose runs copy the player's
 * state into the buttons and meters, pass waiting MIDI notes to the pattern editor and, when
 * followPlayer() reports a line step, move the view and the sequencer along. An application-wide
 * event filter keeps the lock key panes up to date. The references in Parts are held throughout,
 * so what they name must outlive this object.
 */
#include "ui/main/playback_display.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include "config/configuration.h"
#include "editor/main_commands.h"
#include "editor/main_window/periodic_update.h"
#include "editor/pattern/pattern_editor.h"
#include "editor/song/song_commands.h"
#include "engine/player/player.h"
#include "engine/song/master.h"
#include "engine/song/pattern_entry.h"
#include "engine/song/song.h"
#include "engine/system/messages.h"
#include "midi/midi_input.h"
#include "ui/editor_view.h"
#include "ui/level_meter_widget.h"
#include "ui/main/autosave_keeper.h"
#include "ui/main/main_bars.h"
#include "ui/main/tempo_bar.h"
#include "ui/main/tool_windows.h"
#include "ui/main/window_commands.h"

namespace vantor {

// createStatusBar() asks the view's editor for the edit mode, so the editor must be ready before
// this object is made.
PlaybackDisplay::PlaybackDisplay(const Parts& parts)
    : parts_(parts), transport_(parts.context.song, parts.context.player) {
    createStatusBar(parts.window);
}

PlaybackDisplay::~PlaybackDisplay() {
    // No key event may reach the panes once the object comes down. Qt ignores the removal when
    // start() was never called and no filter was installed.
    qApp->removeEventFilter(this);
    timer_.stop();
}

void PlaybackDisplay::createStatusBar(QMainWindow& window) {
    QStatusBar* bar = window.statusBar();
    message_ = new QLabel(&window);
    message_->setObjectName("statusMessage");
    bar->addWidget(message_, 1);
    auto pane = [&window, bar](const char* text) {
        auto* label = new QLabel(text, &window);
        label->setAlignment(Qt::AlignCenter);
        // The three lock panes are all measured by "SCRL" plus 12 pixels, so CAP and NUM get the
        // same minimum width. A disabled, greyed label means the lock is off, which is how each
        // pane starts out.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance("SCRL") + 12);
        label->setEnabled(false);
        bar->addPermanentWidget(label);
        return label;
    };
    editMode_ = new QLabel(&window);
    editMode_->setObjectName("editMode");
    editMode_->setAlignment(Qt::AlignCenter);
    editMode_->setMinimumWidth(editMode_->fontMetrics().horizontalAdvance("EDIT OFF") + 12);
    editMode_->setToolTip("Space: notes typed in the pattern editor are written, or only played");
    bar->addPermanentWidget(editMode_);
    showEditMode(parts_.view.editor().entry().editMode());
    capsLock_ = pane("CAP");
    numLock_ = pane("NUM");
    scrollLock_ = pane("SCRL");
    setStatusText("Ready");
}

// Call it once: a second call would connect the timer again and run the update twice for each
// tick.
void PlaybackDisplay::start() {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &PlaybackDisplay::periodicUpdate);
    timer_.start(10);
    if (!timer_.isActive())
        parts_.context.messages.show("Couldn't initialize timer", "Error", MessageStyle::Ok, MessageIcon::Error);
    qApp->installEventFilter(this);
}

void PlaybackDisplay::play() {
    transport_.play();
    parts_.commands.action(ID_PLAY)->setChecked(true);
}

void PlaybackDisplay::stop() {
    if (transport_.stop(parts_.view.editor().cursor().followSong())) {
        parts_.bars.refreshSequencer(false);
        parts_.view.requestRedraw(RedrawKind::Full);
    }
    // The play position no longer holds; the playing line goes with it.
    setStatusText(QString::fromStdString(statusTextAfterStop(statusText().toStdString())));
    parts_.view.requestRedraw(RedrawKind::PlayingLine);
    parts_.commands.action(ID_PLAY)->setChecked(false);
    parts_.commands.action(ID_PLAY_BLOCK)->setChecked(false);
}

void PlaybackDisplay::playBlock() {
    transport_.playBlock();
    parts_.bars.refreshSequencer(false);
    parts_.commands.action(ID_PLAY_BLOCK)->setChecked(true);
}

// The buttons are set from the player on each run, so they also follow a stop that did not come
// through stop(). setChecked() does not emit triggered(), so handlers of that signal are not run
// by it.
void PlaybackDisplay::periodicUpdate() {
    const Player& player = parts_.context.player;
    CEditorView& view = parts_.view;
    MainBars& bars = parts_.bars;
    if (takeParameterRepaint(parts_.context.song)) parts_.tools.parameterWindows().repaintAll();
    showLevels();
    view.drawLevelMeters();
    parts_.commands.action(ID_PLAY)->setChecked(player.playing);
    parts_.commands.action(ID_PLAY_BLOCK)->setChecked(player.playBlock);
    parts_.commands.action(ID_RECORD)->setChecked(player.recording);  // a recording ends by itself at the song's end
    parts_.songCommands.reportRecordingFailure();                      // a recording whose file could take no more
    if (const auto failure = parts_.autosave.keepChangesSafe()) setStatusText(QString::fromStdString(*failure));
    // Comes before the early return below, so waiting notes are entered on each run, with or
    // without a line step.
    enterMidiNotes();

    PatternEditor& e = view.editor();
    const PeriodicActions act = followPlayer(
        parts_.context.song, parts_.context.player,
        {.followSong = e.cursor().followSong(),
         .patternEditorShown = e.inPatternView(),
         .listCurrentRow = bars.sequencer().currentRow()});
    if (!act.lineStep) return;
    setStatusText(QString::fromStdString(act.statusText));
    bars.refreshTempo();
    if (act.moveEditPosition) bars.applySequencer(REFRESH_DISPLAYS);
    if (act.redraw == PatternRedraw::FullPattern) view.requestRedraw(RedrawKind::FullPattern);
    if (act.redraw == PatternRedraw::PlayingLine) view.redrawPlayingLine();
    if (act.restoreChordTrack) e.entry().restoreChordTrack();
    if (act.followListRow) {
        bars.sequencer().showOnly(act.position);
        bars.applySequencer(REFRESH_DISPLAYS);
    }
    if (act.resetChordCount) e.entry().resetChord();
}

// The Master is looked for in slot 0, and its type is checked before the cast. With none there,
// the meter and the lamp keep what they last showed.
void PlaybackDisplay::showLevels() {
    Machine* m = parts_.context.song.machine(0);
    if (!m || m->type != MACHINE_MASTER) return;
    const auto& master = static_cast<const Master&>(*m);
    CTempoBar& bar = parts_.bars.tempoBar();
    bar.levelMeter().showLevels(master.vuLeft, master.vuRight);
    bar.clipLamp().showClipped(master.clipped);
}

// MIDI notes for the pattern editor (the view's mode switch sends them here); Shift counts as it is
// held now, asked of the window system only when a note came.
void PlaybackDisplay::enterMidiNotes() {
    PatternEditor& e = parts_.view.editor();
    MidiInput& midi = parts_.context.configuration.midiInput();
    // Loops until no note is left, so a chord that arrived between two runs is entered whole in
    // one.
    for (EnteredNote note; midi.takeEnteredNote(note);) {
        const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
        if (note.note == NOTE_OFF)
            e.enterNoteOff(note.key, shift);
        else
            e.enterNote(note.note, shift, note.key, note.velocity);
    }
}

void PlaybackDisplay::setStatusText(const QString& text) { message_->setText(text); }

QString PlaybackDisplay::statusText() const { return message_->text(); }

void PlaybackDisplay::showEditMode(bool on) { editMode_->setText(on ? "EDIT ON" : "EDIT OFF"); }

QString PlaybackDisplay::editModeText() const { return editMode_->text(); }

// Installed on the application, it sees the keys of each of its windows and passes them on, since
// the base class returns false. X11 reports the modifiers from just before an event, so the press
// of Caps Lock still carries the old state; watching releases as well lets the pane catch up
// sooner.
bool PlaybackDisplay::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        showLockKeys(static_cast<QKeyEvent*>(event)->nativeModifiers());
    return QObject::eventFilter(watched, event);
}

void PlaybackDisplay::showLockKeys(quint32 nativeModifiers) {
    // X11 key state: Lock 0x02, Mod2 (Num Lock) 0x10, Mod3 (Scroll Lock where mapped) 0x20.
    capsLock_->setEnabled(nativeModifiers & 0x02);
    // A state of 0x12, which is 0x02 and 0x10 together, enables CAP and NUM and leaves SCRL grey.
    numLock_->setEnabled(nativeModifiers & 0x10);
    scrollLock_->setEnabled(nativeModifiers & 0x20);
}

} // namespace vantor
