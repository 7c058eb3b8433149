/*
 * Exercises the main window as a user would, with keys sent to the editor view, clicks on numbered
 * bar controls and triggered menu actions, and checks the song, the player and the widgets
 * afterwards. The fixture builds a fresh window over a studio with in-memory settings for each
 * test. Changes made by the player or by MIDI input are checked after a call to periodicUpdate,
 * which the tests make by hand. Tests that write song fields directly call the matching refresh
 * themselves where a widget has to show the new value.
 */
#include <gtest/gtest.h>
#include <QUrl>
#include <fstream>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <memory>

#include "app/core/long_lived_objects.h"
#include "config/configuration.h"
#include "config/memory_settings.h"
#include "editor/pattern/pattern_editor.h"
#include "editor/main_commands.h"
#include "engine/song/master.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "midi/midi_input.h"
#include "support/scripted_midi_backend.h"
#include "support/test_song.h"
#include "ui/editor_view.h"
#include "ui/level_meter_widget.h"
#include "ui/main/main_frame.h"
#include "ui/main/shown_main_frame.h"
#include "ui/main/sequencer_bar.h"
#include "ui/main/tempo_bar.h"
#include "ui/pattern/pattern_command_actions.h"
#include "ui/midi/midi_monitor_dialog.h"
#include "ui/audio/range_spin_box.h"
#include "ui/settings/config_dialog.h"
#include "ui/settings/output_dialog.h"
#include "ui/dialog_driver.h"

namespace vantor {
namespace {

// Answers every question with No.
class NoMessages final : public MessageSink {
public:
    MessageButton show(std::string_view, std::string_view caption, MessageStyle, MessageIcon) override {
        // The views are valid for the duration of the call, so the caption is stored as a string
        // of its own.
        captions.emplace_back(caption);
        return MessageButton::No;
    }
    std::vector<std::string> captions;
};

// The main window over a studio with settings in memory and the Silent driver.
class MainFrameTest : public testing::Test {
protected:
    // The window takes whichever sink is current at this moment. A test that needs another sink
    // has to destroy the window, change the pointer and call this again.
    void SetUp() override {
        frame = std::make_unique<CMainFrame>(StudioContext{song(), player(), studio.configuration(), *sink});
        ASSERT_TRUE(test::showForKeys(*frame));
    }
    Song& song() { return studio.song(); }
    Player& player() { return studio.player(); }
    // Finds a bar control by its object name, "control" followed by the number. T has to fit the
    // widget's class, since findChild skips a widget of that name but another class; without an
    // argument a tool button is expected.
    template <typename T = QToolButton>
    T& control(int number) {
        T* w = frame->findChild<T*>(QString("control%1").arg(number));
        EXPECT_NE(w, nullptr) << number;
        return *w;
    }
    // Keys go to the editor view, so shortcuts are tested from where the focus normally rests.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(frame->view(), k, m); }

    // Declaration order matters: the window is destroyed first, then the studio, then the recorder
    // they both refer to.
    test::RecordedMessages messages;
    MessageSink* sink = &messages;
    Studio studio{messages, std::make_unique<MemorySettings>()};
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(MainFrameTest, TitleMenusAndTheirAccelerators) {
    EXPECT_EQ(frame->windowTitle(), "[Untitled.vnt] Vantor Modular Music Creation Studio");
    QStringList menus;
    for (QAction* a : frame->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&View", "&Configuration", "&Performance", "&Help"}));
    // The menu says what the keys do.
    EXPECT_EQ(frame->action(ID_FILE_SAVE)->shortcut(), QKeySequence("Ctrl+S"));
    // Qt draws the part after the tab in the menu's shortcut column, so it has to agree with the
    // shortcut set on the action.
    EXPECT_EQ(frame->action(ID_FILE_SAVE)->text(), "&Save\tCtrl+S");
    EXPECT_EQ(frame->action(ID_FILE_SAVE_AS)->shortcut(), QKeySequence("Ctrl+Shift+S"));
    EXPECT_EQ(frame->action(ID_FILE_SAVE_AS)->text(), "Save &as...\tCtrl+Shift+S");
    // These are disabled in a fresh window. Paste becomes available once a block has been copied,
    // which a later test relies on.
    for (int32_t never : {ID_EDIT_PASTE, ID_FREE_AUDIO, ID_PATTERN_SEQUENCER})
        EXPECT_FALSE(frame->action(never)->isEnabled()) << never;
    EXPECT_EQ(frame->action(ID_PLAY)->toolTip(), "Play");
    EXPECT_EQ(frame->action(ID_PLAY)->statusTip(), "Play song");

    key(Qt::Key_F3);
    EXPECT_TRUE(frame->editor().inPatternView());
    EXPECT_TRUE(frame->action(ID_PATTERN_VIEW)->isChecked());
    EXPECT_FALSE(frame->action(ID_MACHINE_VIEW)->isChecked());
    key(Qt::Key_F2);
    EXPECT_FALSE(frame->editor().inPatternView());
    EXPECT_TRUE(frame->action(ID_MACHINE_VIEW)->isChecked());
}

TEST_F(MainFrameTest, PlayAndStopKeysDriveThePlayer) {
    // Play starts from the edit position, so the player is expected at 2 and not at the beginning.
    song().editPosition = 2;
    key(Qt::Key_F5);
    EXPECT_TRUE(player().playing);
    EXPECT_EQ(player().position, 2);
    EXPECT_TRUE(frame->action(ID_PLAY)->isChecked());
    frame->editor().cursor().setFollowSong(true);
    // Moving the edit position away during play shows that Stop really brings it back to 2.
    song().editPosition = 4;
    key(Qt::Key_F8);
    EXPECT_FALSE(player().playing);
    EXPECT_EQ(song().editPosition, 2);  // back where play started
    EXPECT_EQ(control<QLabel>(1178).text(), "02");
    frame->playback().periodicUpdate();
    EXPECT_FALSE(frame->action(ID_PLAY)->isChecked());

    key(Qt::Key_F6);
    EXPECT_TRUE(player().playBlock);
    EXPECT_TRUE(frame->action(ID_PLAY_BLOCK)->isChecked());
}

TEST_F(MainFrameTest, TempoButtonsStepAndShowTheTempo) {
    control(1012).click();
    EXPECT_EQ(song().bpm, 135);
    EXPECT_EQ(control<QLabel>(1025).text(), "135");
    // Five below the limit, a step of 10 would give 1005; the tempo stops at 999 instead.
    song().setTempo(995, 4, 44100);
    control(1012).click();
    EXPECT_EQ(song().bpm, 999);
    control(1213).click();
    EXPECT_EQ(song().ticksPerBeat, 5);
    EXPECT_EQ(control<QLabel>(1024).text(), "5");
    // Clicking a button must not keep the focus, or the next keys would miss the editor view.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(frame->view()));
}

TEST_F(MainFrameTest, SelectorListsFromTheKeyboard) {
    // Starts away from track 0, so that the reset caused by the new track count can be seen.
    song().cursorTrack = 5;
    key(Qt::Key_T, Qt::AltModifier);  // "Tracks"
    QWidget* tracks = QApplication::focusWidget();
    ASSERT_EQ(tracks, frame->findChild<QWidget*>("control1143"));
    QTest::keyClick(tracks, Qt::Key_Down);
    EXPECT_EQ(song().tracks, 17);
    EXPECT_EQ(song().cursorTrack, 0);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(frame->view()));  // back to the view

    key(Qt::Key_Q, Qt::AltModifier);  // "Edit Quantize"
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(frame->editor().cursor().editStep(), 2);

    control(1166).click();  // next machine
    EXPECT_EQ(song().selectedGeneratorBus, 1);
    // The first click goes from 1 back to 0; the second has nowhere to go and must not wrap round.
    control(1165).click();
    control(1165).click();  // stays at the first
    EXPECT_EQ(song().selectedGeneratorBus, 0);
    control(1168).click();  // next instrument
    EXPECT_EQ(song().currentInstrument, 1);
}

TEST_F(MainFrameTest, TempoAndSequenceFromTheKeyboard) {
    key(Qt::Key_M, Qt::AltModifier);  // "Tempo"
    QWidget* tempo = QApplication::focusWidget();
    ASSERT_EQ(tempo, frame->findChild<QWidget*>("control1025"));
    // Up adds 1 and Page Up adds 10: 125 + 1 + 10 = 136.
    QTest::keyClick(tempo, Qt::Key_Up);
    QTest::keyClick(tempo, Qt::Key_PageUp);
    EXPECT_EQ(song().bpm, 136);
    EXPECT_EQ(control<QLabel>(1025).text(), "136");
    QTest::keyClick(tempo, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(frame->view()));

    song().playOrder[0] = 3;
    // The order was written straight into the song, so the list has to be refilled before it can
    // show it.
    frame->bars().refillSequenceList();
    key(Qt::Key_N, Qt::AltModifier);  // "Sequence"
    QWidget* list = QApplication::focusWidget();
    ASSERT_EQ(list, frame->findChild<QWidget*>("control1171"));
    // Insert puts pattern 0 at the current position and shifts the old entry, 3, to position 1.
    // Plus then raises the pattern number at position 0 from 0 to 1.
    QTest::keyClick(list, Qt::Key_Insert);
    EXPECT_EQ(song().playOrder[0], 0);
    EXPECT_EQ(song().playOrder[1], 3);
    QTest::keyClick(list, Qt::Key_Plus);
    EXPECT_EQ(song().playOrder[0], 1);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(frame->view()));
}

TEST_F(MainFrameTest, SequencerBarEditsTheSequenceAndFollowsTheList) {
    song().playOrder[0] = 5;
    frame->bars().refillSequenceList();
    control(1174).click();  // Ins at position 0
    auto& list = control<QListWidget>(1171);
    EXPECT_EQ(list.item(0)->text(), "00: 00");
    EXPECT_EQ(list.item(1)->text(), "01: 05");
    control(1172).click();  // "+"
    EXPECT_EQ(list.item(0)->text(), "00: 01");
    EXPECT_EQ(control<QLabel>(1179).text(), "01");

    // Changing the row through the list itself takes the same path as a user's pick: the edit
    // position, its label and the song's selection flags all have to follow.
    list.setCurrentRow(1, QItemSelectionModel::ClearAndSelect);  // the user picks position 1
    EXPECT_EQ(song().editPosition, 1);
    EXPECT_EQ(control<QLabel>(1178).text(), "01");
    EXPECT_EQ(song().playOrderSelected[0], 0);
    EXPECT_EQ(song().playOrderSelected[1], 1);

    key(Qt::Key_F3);
    key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);  // the next position, alone selected
    EXPECT_EQ(song().editPosition, 2);
    EXPECT_EQ(control<QLabel>(1178).text(), "02");
    EXPECT_TRUE(list.item(2)->isSelected());
    EXPECT_FALSE(list.item(1)->isSelected());
    // Back to position 1, which the song length set next depends on.
    key(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);

    // The song is made to end with the current position: position 1 gives a length of 2.
    control(1187).click();  // SLen
    EXPECT_EQ(song().playLength, 2);
    EXPECT_EQ(control<QLabel>(1180).text(), "02");
    // 128 lines at 4 per beat make 32 beats, and 32 * 60 / 125 = 15.36 seconds, which the label
    // shows as 16.
    EXPECT_EQ(control<QLabel>(1215).text(), "00:16");  // two 64-line patterns at 125 bpm, 4 ticks
}

TEST_F(MainFrameTest, UndoAndRedoNameTheStepAndRunFromTheMenusAndKeys) {
    QAction* undo = frame->action(ID_EDIT_UNDO);
    QAction* redo = frame->action(ID_EDIT_REDO);
    PatternCommandActions& pattern = frame->view()->patternCommands();
    // Checks the Edit menu and the pattern context menu together, since both have to name the same
    // step. Their texts differ in form: the context menu has a space before the tab and writes
    // CTRL in capitals.
    const auto shows = [&](bool canUndo, const char* undoText, bool canRedo, const char* redoText) {
        EXPECT_EQ(undo->isEnabled(), canUndo);
        EXPECT_EQ(undo->text(), QString("&%1\tCtrl+Z").arg(undoText));
        EXPECT_EQ(redo->isEnabled(), canRedo);
        EXPECT_EQ(redo->text(), QString("&%1\tCtrl+Y").arg(redoText));
        EXPECT_EQ(pattern.action(ID_PATTERN_UNDO)->isEnabled(), canUndo);
        EXPECT_EQ(pattern.action(ID_PATTERN_UNDO)->text(), QString("&%1 \tCTRL+Z").arg(undoText));
        EXPECT_EQ(pattern.action(ID_PATTERN_REDO)->text(), QString("&%1 \tCTRL+Y").arg(redoText));
    };
    key(Qt::Key_F3);
    shows(false, "Undo", false, "Redo");

    frame->editor().cursor().setLine(3);
    key(Qt::Key_Q);  // a note
    ASSERT_EQ(song().cell(0, 3, 0).note, 60);
    shows(true, "Undo Typing", false, "Redo");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(song().cell(0, 3, 0).isEmpty());
    shows(false, "Undo", true, "Redo Typing");
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(song().cell(0, 3, 0).note, 60);
    pattern.action(ID_PATTERN_UNDO)->trigger();  // the context menu's item
    EXPECT_TRUE(song().cell(0, 3, 0).isEmpty());
    // Ctrl+Shift+Z is a second key for redo, so the note removed through the context menu comes
    // back.
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(song().cell(0, 3, 0).note, 60);

    auto& list = control<QListWidget>(1171);
    control(1172).click();  // "+"
    EXPECT_EQ(list.item(0)->text(), "00: 01");
    shows(true, "Undo Next Pattern", false, "Redo");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list.item(0)->text(), "00: 00") << "the sequencer bar shows the undone sequence";
    // The tempo change is now the newest step, above the typing. Undoing it leaves Typing as the
    // next undo and Tempo as the next redo.
    control(1012).click();  // tempo
    EXPECT_EQ(control<QLabel>(1025).text(), "135");
    undo->trigger();
    EXPECT_EQ(control<QLabel>(1025).text(), "125");
    shows(true, "Undo Typing", true, "Redo Tempo");
}

TEST_F(MainFrameTest, PeriodicUpdateShowsThePlayingLineAndFollowsTheSong) {
    // With the selection cleared, a position found selected later must have been selected by the
    // update.
    std::fill(std::begin(song().playOrderSelected), std::end(song().playOrderSelected), 0);
    song().playLength = 3;
    song().patternLines[0] = 4;
    key(Qt::Key_F3);
    frame->editor().cursor().setFollowSong(true);
    key(Qt::Key_F5);
    // Pattern 0 was cut to 4 lines, so six lines' worth of samples run past its end and two lines
    // into the next position.
    player().render(song().samplesPerTick * 6);  // into position 1
    frame->playback().periodicUpdate();
    EXPECT_EQ(player().position, 1);
    EXPECT_EQ(frame->playback().statusText().toStdString(),
              "[Playing] Pos: 01   Pat: 00   Lin: " + std::to_string(player().line));
    // The update consumes this flag once it has shown the new line.
    EXPECT_FALSE(player().lineChanged);
    EXPECT_EQ(song().editPosition, 1);
    EXPECT_EQ(control<QLabel>(1178).text(), "01");
    EXPECT_TRUE(control<QListWidget>(1171).item(1)->isSelected());
    EXPECT_FALSE(control<QListWidget>(1171).item(0)->isSelected());
}

// Space switches writing and the status bar says which; the Edit menu's Cut, Copy and Paste follow
// the block rules; Stop takes the play position off the status bar; the sequence list greys the
// positions the song does not play.
TEST_F(MainFrameTest, EditModeEditMenuStopAndTheSongsLength) {
    key(Qt::Key_F3);
    EXPECT_EQ(frame->playback().editModeText(), "EDIT ON");
    key(Qt::Key_Space);
    EXPECT_FALSE(frame->editor().entry().editMode());
    EXPECT_EQ(frame->playback().editModeText(), "EDIT OFF");
    key(Qt::Key_Space);
    EXPECT_EQ(frame->playback().editModeText(), "EDIT ON");

    QAction* cut = frame->action(ID_EDIT_CUT);
    QAction* copy = frame->action(ID_EDIT_COPY);
    QAction* paste = frame->action(ID_EDIT_PASTE);
    EXPECT_FALSE(cut->isEnabled());
    song().cell(frame->editor().currentPattern(), 0, 0).note = 50;
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(cut->isEnabled());
    EXPECT_FALSE(paste->isEnabled());
    copy->trigger();
    EXPECT_TRUE(paste->isEnabled());
    cut->trigger();
    EXPECT_EQ(song().cell(frame->editor().currentPattern(), 0, 0).note, NOTE_EMPTY);
    // Cutting also drops the block, so there is nothing left to cut.
    EXPECT_FALSE(cut->isEnabled());
    paste->trigger();
    EXPECT_EQ(song().cell(frame->editor().currentPattern(), 1, 0).note, 50);  // at the cursor, line 1

    key(Qt::Key_F5);
    player().render(song().samplesPerTick * 2);
    frame->playback().periodicUpdate();
    EXPECT_TRUE(frame->playback().statusText().startsWith("[Playing]"));
    // The status text has to change with the key itself; no periodic update runs in between.
    key(Qt::Key_F8);
    EXPECT_EQ(frame->playback().statusText(), "Ready");

    song().playLength = 3;
    frame->bars().refreshSequencer(false);
    // A length of 3 covers positions 0 to 2, so position 2 keeps the normal colour and position 3
    // is the first greyed one.
    const QListWidget& list = control<QListWidget>(1171);
    EXPECT_EQ(list.item(2)->foreground(), list.item(0)->foreground());
    EXPECT_NE(list.item(3)->foreground(), list.item(0)->foreground());
}

TEST_F(MainFrameTest, ALiveChordReturnsToItsFirstTrackAtTheNextLine) {
    key(Qt::Key_F3);
    frame->findChild<QAbstractButton*>("control1216")->click();  // Follow song
    EXPECT_TRUE(frame->editor().cursor().followSong());
    key(Qt::Key_F5);
    frame->playback().periodicUpdate();  // the first line
    song().cursorTrack = 2;
    // During play, notes entered before the line changes count as one chord. Each further note
    // takes the next track, so three notes starting at track 2 leave the cursor on 4.
    for (Qt::Key k : {Qt::Key_Z, Qt::Key_X, Qt::Key_C}) key(k);
    EXPECT_EQ(song().cursorTrack, 4);  // the chord went over tracks 2, 3 and 4
    // One sample more than a line makes sure the player crosses the line boundary.
    player().render(song().samplesPerTick + 1);  // the player moves on a line
    frame->playback().periodicUpdate();
    // The new line ends the chord: the cursor returns to the track where it began and the note
    // count goes back to 0.
    EXPECT_EQ(song().cursorTrack, 2);
    EXPECT_EQ(frame->editor().entry().chordCount(), 0);
}

TEST_F(MainFrameTest, MidiNotesGoIntoThePatternEditorWhileItIsShown) {
    auto owned = std::make_unique<test::ScriptedMidiBackend>();
    // The reference is taken before ownership moves to the MIDI input, so the test can still send
    // notes and ask whether the device is open.
    test::ScriptedMidiBackend& keys = *owned;
    MidiInput& midi = studio.configuration().midiInput();
    midi.useBackend(std::move(owned));
    midi.setDevice(0, 0);
    frame->audio().setAudioEnabled(true);
    frame->returnFocus();  // the view's focus opens the MIDI devices with the output
    ASSERT_TRUE(keys.isOpen(0));

    key(Qt::Key_F3);
    // Showing the pattern view switches the input mode to 1, and leaving it below sets the mode
    // back to 0.
    EXPECT_EQ(midi.inputMode, 1);
    frame->editor().cursor().setLine(3);
    song().cursorTrack = 1;
    // In MIDI, 0x90 is a note-on for the first channel, followed here by note 60 and velocity 100.
    // The pattern is checked after the periodic update, not directly after sending.
    keys.send(0x90, 60, 100, 0);  // a note-on from the keyboard's thread
    frame->playback().periodicUpdate();
    const PatternEntry& cell = song().cell(frame->editor().currentPattern(), 3, 1);
    EXPECT_EQ(cell.note, 60);  // as played: no octave is added
    // Entering the note moves the cursor on by one line, from 3 to 4.
    EXPECT_EQ(frame->editor().cursor().line(), 4);

    key(Qt::Key_F2);
    EXPECT_EQ(midi.inputMode, 0);
    frame->close();  // quitting closes the devices
    EXPECT_FALSE(keys.isOpen(0));
}

TEST_F(MainFrameTest, LevelMeterAndClipLampFollowTheMaster) {
    auto& master = static_cast<Master&>(*song().machines[0]);
    // The meter is not linear: halving the level from 32768 to 16384 costs 16 pixels, from 226 to
    // 210, and not half the bar.
    master.vuLeft = 32768;
    master.vuRight = 16384;
    master.clipped = true;
    frame->playback().periodicUpdate();
    auto& meter = *frame->findChild<CLevelMeter*>("levelMeter");
    EXPECT_EQ(meter.leftPixels(), 226);
    EXPECT_EQ(meter.rightPixels(), 210);
    EXPECT_TRUE(frame->findChild<CClipLamp*>("control1154")->clipped());
    // The button has to clear the flag in the Master itself, not just the lamp that shows it.
    control(1155).click();
    EXPECT_FALSE(master.clipped);
    key(Qt::Key_F5);
    // The flag is raised again while the song plays, so the second F5 has something to clear.
    master.clipped = true;
    key(Qt::Key_F5);  // Play clears the lamp
    EXPECT_FALSE(master.clipped);
}

TEST_F(MainFrameTest, SongCommandsRunFromTheMenusAndKeys) {
    frame->action(ID_KEYBOARD_FRENCH)->trigger();
    EXPECT_EQ(studio.configuration().keyboardMode, 1);
    EXPECT_TRUE(frame->action(ID_KEYBOARD_FRENCH)->isChecked());
    EXPECT_FALSE(frame->action(ID_KEYBOARD_STANDARD)->isChecked());
    frame->action(ID_AUTOSTOP)->trigger();
    EXPECT_TRUE(studio.configuration().autoStop());
    EXPECT_TRUE(frame->action(ID_AUTOSTOP)->isChecked());

    song().bpm = 150;
    // A tempo and a file name unlike those of a new song let the checks below tell that New has
    // reset both.
    std::snprintf(song().fileName, sizeof song().fileName, "old.vnt");
    frame->updateTitle();
    key(Qt::Key_N, Qt::ControlModifier);  // New; the recorder answers Yes
    EXPECT_EQ(messages.messages.back().caption, "New song");
    EXPECT_EQ(song().bpm, 125);
    EXPECT_EQ(control<QLabel>(1025).text(), "125");
    EXPECT_EQ(frame->windowTitle(), "[Untitled.vnt] Vantor Modular Music Creation Studio");
}

TEST_F(MainFrameTest, HelpFailsWithoutItsManual) {
    // The path leads to no file, so the command has to end in a message.
    frame->tools().setManualPath("/nonexistent/manual.html");
    key(Qt::Key_F1);
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_EQ(messages.messages.back().text, "Help failed");
    EXPECT_EQ(messages.messages.back().caption, "Help");
}

TEST_F(MainFrameTest, WithoutADesktopViewerHelpShowsTheManualInItsOwnWindow) {
    test::TempDir dir;
    std::ofstream(dir.file("manual.html")) << "<html><head><title>Manual</title></head><body>Keys</body></html>";
    frame->tools().setManualPath(QString::fromStdString(dir.file("manual.html")));
    int asked = 0;
    // Counts the request and then returns false, as an opener does that found no viewer. The
    // window's own manual view has to step in, without an error message.
    frame->tools().setUrlOpener([&asked](const QUrl&) { return ++asked, false; });
    key(Qt::Key_F1);
    EXPECT_EQ(asked, 1);
    ASSERT_NE(frame->tools().manualWindow(), nullptr);
    EXPECT_TRUE(frame->tools().manualWindow()->isVisible());
    EXPECT_EQ(frame->tools().manualWindow()->windowTitle(), "Manual");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(MainFrameTest, QuitAsksFirst) {
    NoMessages no;
    // The fixture's window was built with the recorder, which answers Yes, so it has to be
    // replaced by one that uses the refusing sink.
    frame.reset();
    sink = &no;
    SetUp();
    frame->close();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(no.captions, (std::vector<std::string>{"Quit Vantor"}));
    // The first window still refers to the local sink, so it is destroyed here before a new one is
    // built with the recorder. This time the question is answered Yes and the window closes.
    sink = &messages;
    frame.reset();
    SetUp();
    frame->action(ID_APP_EXIT)->trigger();
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(MainFrameTest, SettingsAndTheMidiMonitorOpenFromTheMenus) {
    EXPECT_FALSE(frame->tools().midiMonitor().isVisible());
    ASSERT_TRUE(frame->action(ID_MIDI_MONITOR)->isEnabled());
    frame->action(ID_MIDI_MONITOR)->trigger();
    EXPECT_TRUE(frame->tools().midiMonitor().isVisible());
    frame->tools().midiMonitor().hide();

    ASSERT_TRUE(frame->action(ID_SETTINGS)->isEnabled());
    QString caption;
    // Prepared before the action is triggered: it changes the headroom and accepts the dialog, so
    // the value can be read from the configuration afterwards.
    test::DialogAnswer<CConfigDlg> answer([&caption](CConfigDlg* d) {
        caption = d->windowTitle();
        d->outputPage().headroomField()->setValue(250);
        d->accept();
    });
    frame->action(ID_SETTINGS)->trigger();
    EXPECT_EQ(caption, "Vantor configuration");
    EXPECT_EQ(studio.configuration().midiInputHeadroom, 250);
}

} // namespace
} // namespace vantor
