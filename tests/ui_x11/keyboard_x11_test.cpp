#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <memory>
#include <vector>

#include "app/core/long_lived_objects.h"
#include "config/configuration.h"
#include "config/memory_settings.h"
#include "engine/song/song.h"
#include "ui/editor_view.h"

using namespace vantor;

namespace {

constexpr int NONE = 255;  // the key enters nothing in that layout

// Counts the key presses that reach the view, so that a key with no note can be told from a key
// still on its way.
class PressCounter : public QObject {
public:
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) ++presses;
        return false;
    }
};

bool run(const QString& program, const QStringList& arguments) {
    return QProcess::execute(program, arguments) == 0;
}

class KeyboardOnX11 : public ::testing::Test {
protected:
    KeyboardOnX11() : studio(messages, std::make_unique<MemorySettings>()) {
        view = std::make_unique<CEditorView>(studio.song(), studio.player(), studio.configuration(), messages);
        view->resize(600, 300);
        view->installEventFilter(&counter);
        view->show();
        view->activateWindow();
        view->setFocus();
        view->showPatternEditor();
    }
    ~KeyboardOnX11() override { run("setxkbmap", {"us"}); }

    void useLayout(const char* layout, int32_t mode) {
        ASSERT_TRUE(run("setxkbmap", {layout}));
        QTest::qWait(300);  // Qt follows the new map once the server announces it
        studio.configuration().keyboardMode = mode;
    }

    // Sends one X keycode (with Shift held when asked) and waits for its press to arrive.
    bool sendKey(int keycode, bool shift = false) {
        const int before = counter.presses;
        QStringList arguments;
        if (shift) arguments << "keydown" << "50";
        arguments << "key" << QString::number(keycode);
        if (shift) arguments << "keyup" << "50";
        if (!run("xdotool", arguments)) return false;
        QElapsedTimer waited;
        waited.start();
        while (counter.presses < before + (shift ? 2 : 1) && waited.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::processEvents();
        return counter.presses >= before + (shift ? 2 : 1);
    }

    // The note a key enters at octave 0 on line 0 of track 0 (NONE when it enters nothing).
    int noteOf(int keycode) {
        Song& song = studio.song();
        PatternEntry& cell = song.cell(view->editor().currentPattern(), 0, 0);
        cell = PatternEntry();
        song.octave = 0;
        song.cursorTrack = 0;
        view->editor().cursor().setLine(0);
        view->editor().cursor().setColumn(0);
        if (!sendKey(keycode)) return -1;
        return cell.note;
    }

    SilentMessages messages;
    Studio studio;
    PressCounter counter;
    std::unique_ptr<CEditorView> view;
};

} // namespace

TEST_F(KeyboardOnX11, SamePhysicalKeysGiveTheNotesOfEachLayoutsTable) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    // X keycodes by position (US legends), and the note each layout's table gives the key it
    // carries there: Standard on "us", French on "fr", German on "de".
    const struct { int keycode; int standard, french, german; } keys[] = {
        {52, 0, 0, 0},          // Z / W / Y
        {39, 1, 1, 1},   {53, 2, 2, 2},   {40, 3, 3, 3},   {54, 4, 4, 4},   {55, 5, 5, 5},
        {42, 6, 6, 6},   {56, 7, 7, 7},   {43, 8, 8, 8},   {57, 9, 9, 9},   {44, 10, 10, 10},
        {58, 11, 11, 11},       // M / , / M
        {59, 12, 12, 12},       // , / ; / ,
        {46, 13, 13, 13},
        {60, 14, 14, 14},       // . / : / .
        {47, NONE, 15, NONE},   // ; / M / ö
        {61, NONE, 16, NONE},   // / / ! / -
        {38, NONE, NONE, NONE}, // A / Q / A
        {24, 12, 12, 12},       // Q / A / Q
        {25, 14, 14, 14},       // W / Z / W
        {26, 16, 16, 16},  {27, 17, 17, 17},  {28, 19, 19, 19},
        {29, 21, 21, 21},       // Y / Y / Z
        {30, 23, 23, 23},  {31, 24, 24, 24},  {32, 26, 26, 26},  {33, 28, 28, 28},
        {10, NOTE_OFF, NOTE_OFF, NOTE_OFF},  // the number row by position
        {11, 13, 13, 13},  {12, 15, 15, 15},  {14, 18, 18, 18},  {15, 20, 20, 20},
        {16, 22, 22, 22},  {18, 25, 25, 25},  {19, 27, 27, 27},
        {51, NOTE_TWEAK, NOTE_TWEAK, NONE},  // \ / * / #
        {49, NONE, NONE, NOTE_TWEAK},        // ` / ² / ^ (dead)
    };
    const struct { const char* layout; int32_t mode; } layouts[] = {{"us", 0}, {"fr", 1}, {"de", 2}};
    for (const auto& l : layouts) {
        useLayout(l.layout, l.mode);
        for (const auto& k : keys) {
            const int expected = l.mode == 0 ? k.standard : l.mode == 1 ? k.french : k.german;
            EXPECT_EQ(noteOf(k.keycode), expected) << l.layout << " keycode " << k.keycode;
        }
    }
}

TEST_F(KeyboardOnX11, ShiftWithANoteKeyMovesToTheNextTrack) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    const struct { const char* layout; int32_t mode; int keycode; int note; } cases[] = {
        {"us", 0, 59, 12},  // Shift+, gives <, still the comma key
        {"fr", 1, 59, 12},  // Shift+; gives .
        {"de", 2, 60, 14},  // Shift+. gives :
    };
    for (const auto& c : cases) {
        useLayout(c.layout, c.mode);
        Song& song = studio.song();
        song.octave = 0;
        song.cursorTrack = 0;
        view->editor().cursor().setLine(0);
        view->editor().cursor().setColumn(0);
        song.cell(view->editor().currentPattern(), 0, 0) = PatternEntry();
        ASSERT_TRUE(sendKey(c.keycode, true));
        EXPECT_EQ(song.cell(view->editor().currentPattern(), 0, 0).note, c.note) << c.layout;
        EXPECT_EQ(song.cursorTrack, 1) << c.layout;
        EXPECT_EQ(view->editor().cursor().line(), 0) << c.layout;
    }
}
