// The main window's transport and its 10 ms update while the song plays.
#include <QAction>
#include <QGuiApplication>

#include "audio/jack_output_driver.h"
#include "config/configuration.h"
#include "editor/pattern/pattern_editor.h"
#include "editor/main_commands.h"
#include "editor/main_window/periodic_update.h"
#include "engine/song/master.h"
#include "engine/player/player.h"
#include "engine/song/pattern_entry.h"
#include "engine/song/song.h"
#include "midi/midi_input.h"
#include "ui/editor_view.h"
#include "ui/level_meter_widget.h"
#include "ui/main/main_frame.h"
#include "ui/main/tempo_bar.h"

namespace vantor {

void CMainFrame::play() {
    transport_.play();
    action(ID_PLAY)->setChecked(true);
}

void CMainFrame::stop() {
    if (transport_.stop(editor().followSong)) {
        refreshSequencer(false);
        redrawView(RedrawKind::Full);
    }
    // The play position no longer holds; the playing line goes with it.
    setStatusText(QString::fromStdString(statusTextAfterStop(statusText().toStdString())));
    redrawView(RedrawKind::PlayingLine);
    action(ID_PLAY)->setChecked(false);
    action(ID_PLAY_BLOCK)->setChecked(false);
}

void CMainFrame::playBlock() {
    transport_.playBlock();
    refreshSequencer(false);
    action(ID_PLAY_BLOCK)->setChecked(true);
}

void CMainFrame::periodicUpdate() {
    Song& song = context_.song;
    Player& player = context_.player;
    if (song.tweakRepaint) {
        song.tweakRepaint = false;
        parameterWindows_.repaintAll();
    }
    if (Master* m = master()) {
        tempoBar_->levelMeter().showLevels(m->vuLeft, m->vuRight);
        tempoBar_->clipLamp().showClipped(m->clipped);
    }
    view_->drawLevelMeters();
    action(ID_PLAY)->setChecked(player.playing);
    action(ID_PLAY_BLOCK)->setChecked(player.playBlock);
    action(ID_RECORD)->setChecked(player.recording);  // a recording ends by itself at the song's end
    commands_->reportRecordingFailure();               // a recording whose file could take no more
    keepChangesSafe();

    PatternEditor& e = editor();
    // MIDI notes for the pattern editor (the view's mode switch sends them here); Shift counts as it
    // is held now, asked of the window system only when a note came.
    MidiInput& midi = context_.configuration.midiInput();
    for (EnteredNote note; midi.takeEnteredNote(note);) {
        const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
        if (note.note == NOTE_OFF)
            e.enterNoteOff(note.key, shift);
        else
            e.enterNote(note.note, shift, note.key, note.velocity);
    }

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

} // namespace vantor
