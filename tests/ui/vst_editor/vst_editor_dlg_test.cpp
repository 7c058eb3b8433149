/*
 * Tests the VST editor window against small plug-in libraries loaded from a test folder. The
 * fixture creates a machine and opens the window on its plug-in; the tests then change a parameter
 * from one side (slider, knob, preset, pattern or the plug-in itself) and check the others. The
 * form's slider runs upside down in thousandths, 1000 - 1000 × parameter, which explains the
 * numbers expected of it. The last tests go through the main frame and its table of parameter
 * windows.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSlider>
#include <QSplitter>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <vector>
#include <cstring>
#include <memory>
#include <string>

#include "app/core/long_lived_objects.h"
#include "config/memory_settings.h"
#include "editor/plugin_windows/parameter_edits.h"
#include "engine/song/machine_type.h"
#include "engine/song/pattern_entry.h"
#include "engine/song/song.h"
#include "plugins/presets/preset.h"
#include "plugins/vst/vst_machine.h"
#include "plugins/vst/vst_preset_target.h"
#include "support/test_song.h"
#include "ui/dialog_driver.h"
#include "ui/plugins/preset_dialog.h"
#include "ui/main/main_frame.h"
#include "ui/plugins/knob_panel_widget.h"
#include "ui/vst_editor/default_vst_gui_widget.h"
#include "ui/vst_editor/vst_editor_dlg.h"

namespace vantor::test {
namespace {

std::string testVst(const char* name) { return std::string(VANTOR_TEST_VST_EDITOR_DIR) + "/" + name; }

// The test effects start with parameter i at 0.25 × (i mod 4).
class VstEditorDlgTest : public ::testing::Test {
protected:
    // A new VST machine of `type` holding the test plug-in `library`; its slot.
    int32_t addMachine(const char* library, int32_t type = MACHINE_VST_EFFECT) {
        // A fatal ASSERT can't be used in a function that returns a value. The new machine becomes
        // the selected one, which gives its slot.
        EXPECT_TRUE(song().createMachine(type, 40, 30, testVst(library).c_str()));
        return song().selectedMachine;
    }
    VstPlugin& plugin(int32_t slot) { return static_cast<VstMachine&>(*song().machine(slot)).plugin(); }
    std::unique_ptr<CVstEditorDlg> open(int32_t slot) {
        auto window = std::make_unique<CVstEditorDlg>(song(), studio.configuration(), slot, plugin(slot), edits);
        // The unique_ptr owns the window, so closing must not delete it as well.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        // Lets pending layout and paint events run, so that sizes are settled when read.
        QApplication::processEvents();
        return window;
    }
    Song& song() { return studio.song(); }

    RecordedMessages messages;
    Studio studio{messages, std::make_unique<MemorySettings>()};
    ParameterEdits edits;
};

TEST_F(VstEditorDlgTest, PlugInsWithoutEditorShowTheKnobPanelBesideTheGenericForm) {
    struct Case {
        const char* library;
        int32_t columns;
        int32_t rows;
    };
    // Four parameters fit one column of four rows; five take two columns of three. At 134 × 28
    // pixels a cell, the panels measure 134 × 112 and 268 × 84.
    for (const Case& c : {Case{"knobs_4.so", 1, 4}, Case{"knobs_5.so", 2, 3}}) {
        SCOPED_TRACE(c.library);
        const auto window = open(addMachine(c.library));
        EXPECT_EQ(window->editorPane(), nullptr);
        EXPECT_EQ(window->note(), nullptr);
        ASSERT_NE(window->knobPanel(), nullptr);
        EXPECT_EQ(window->model().panel().columns(), c.columns);
        EXPECT_EQ(window->model().panel().rows(), c.rows);
        EXPECT_EQ(window->knobPanel()->size(), QSize(c.columns * 134, c.rows * 28));
        EXPECT_EQ(window->form().size(), QSize(228, 338));
        EXPECT_EQ(window->leftPane()->x() + window->leftPane()->width() < window->form().x(), true);
        EXPECT_EQ(window->width(), window->leftPane()->width() + 228 + window->findChild<QSplitter*>()->handleWidth());
        EXPECT_EQ(window->height(), 338 + window->menuBar()->sizeHint().height());
        EXPECT_EQ(window->windowTitle(), c.columns == 1 ? "Four Knobs" : "Five Knobs");
    }
}

TEST_F(VstEditorDlgTest, GenericFormListsProgramsAndParametersAndItsSliderSetsTheParameter) {
    const int32_t slot = addMachine("knobs_5.so");
    const auto window = open(slot);
    CDefaultVstGui& form = window->form();
    ASSERT_EQ(form.programList()->count(), 2);
    EXPECT_EQ(form.programList()->itemText(0), "1: Quiet");
    EXPECT_EQ(form.programList()->itemText(1), "2: Loud");
    ASSERT_EQ(form.parameterList()->count(), 5);
    EXPECT_EQ(form.parameterList()->item(0)->text(), "(A)000: Level");
    EXPECT_EQ(form.parameterList()->item(4)->text(), "(_)004: Width");
    EXPECT_EQ(form.textLine()->text(), "0.00dB");

    // Parameter 2 starts at 0.25 × 2 = 0.5, so the slider stands at 1000 - 500 = 500.
    form.parameterList()->setCurrentRow(2);  // 0.5
    EXPECT_EQ(form.slider()->value(), 500);
    EXPECT_EQ(form.textLine()->text(), "0.50");

    form.slider()->triggerAction(QAbstractSlider::SliderToMinimum);  // the top: 1.0
    EXPECT_FLOAT_EQ(plugin(slot).getParameter(2), 1.0f);
    EXPECT_EQ(form.textLine()->text(), "1.00");
    EXPECT_EQ(window->model().panel().cell(2).valueText, "1.00");

    form.programList()->setCurrentIndex(1);
    // setCurrentIndex() doesn't emit activated(), which Qt keeps for choices by the user, so the
    // signal is sent by hand.
    emit form.programList()->activated(1);
    EXPECT_EQ(plugin(slot).currentProgram(), 1);
}

TEST_F(VstEditorDlgTest, DrawingTheFormNeverChangesThePlugIn) {
    const int32_t slot = addMachine("knobs_4.so");
    const auto window = open(slot);
    // 0.1234 lies between two slider steps. The slider shows 877, which reads back as 0.123, so a
    // form that wrote its position back while drawing would change the parameter.
    plugin(slot).setParameter(0, 0.1234f);  // as the plug-in's own editor or a pattern tweak would
    window->form().repaint();
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(plugin(slot).getParameter(0), 0.1234f);
    EXPECT_EQ(window->form().slider()->value(), 1000 - 123);
}

TEST_F(VstEditorDlgTest, KnobDragAndRandomParametersReachThePlugInAndTheForm) {
    const int32_t slot = addMachine("knobs_4.so");
    const auto window = open(slot);
    KnobPanelWidget* knobs = window->knobPanel();
    // Rows are 28 pixels high, so y = 70 lies in row 2 (56 to 83). Dragging up 32 pixels to y = 38
    // raises the value from 0.5 to the top.
    QTest::mousePress(knobs, Qt::LeftButton, Qt::NoModifier, QPoint(10, 70));  // parameter 2 at 0.5
    // Built by hand so that the move carries the left button as held, as a drag does. No button
    // changes state in a move, hence NoButton before it.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 70 - 32), knobs->mapToGlobal(QPointF(10, 70 - 32)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(knobs, &move);
    QTest::mouseRelease(knobs, Qt::LeftButton, Qt::NoModifier, QPoint(10, 38));
    EXPECT_NEAR(plugin(slot).getParameter(2), 1.0f, 0.001f);

    const float before[4] = {plugin(slot).getParameter(0), plugin(slot).getParameter(1), plugin(slot).getParameter(2),
                             plugin(slot).getParameter(3)};
    window->randomAction()->trigger();
    int changed = 0;
    for (int32_t i = 0; i < 4; ++i) changed += plugin(slot).getParameter(i) != before[i];
    // A random value may happen to equal the old one, so one of the four is allowed to stay.
    EXPECT_GE(changed, 3);
    EXPECT_EQ(window->form().slider()->value(), 1000 - static_cast<int>(plugin(slot).getParameter(0) * 1000));
}

TEST_F(VstEditorDlgTest, AnEditorPlugInWithoutX11ShowsItsParametersAndANote) {
    // This plug-in has an editor, but the offscreen platform has no X11 window to hold it. The
    // panel steps in with three parameters, one column of 3 × 28 = 84 pixels.
    const auto window = open(addMachine("x_editor.so"));
    EXPECT_EQ(window->editorPane(), nullptr);
    ASSERT_NE(window->note(), nullptr);
    EXPECT_TRUE(window->note()->text().contains("X11"));
    ASSERT_NE(window->knobPanel(), nullptr);
    EXPECT_EQ(window->knobPanel()->size(), QSize(134, 84));
    EXPECT_EQ(window->form().parameterList()->count(), 3);
}

TEST_F(VstEditorDlgTest, PresetValuesAreSixteenBitFractionsOfTheParameters) {
    const int32_t slot = addMachine("knobs_4.so");
    VstPresetTarget target(plugin(slot));
    EXPECT_TRUE(target.isVst());
    EXPECT_EQ(target.parameterCount(), 4);
    EXPECT_EQ(target.libraryPath(), testVst("knobs_4.so"));
    plugin(slot).setParameter(0, 1.0f);
    // The preset value is the parameter × 65535 with the fraction dropped: 0.5 gives 32767.5 and
    // so 32767.
    EXPECT_EQ(target.presetValue(0), 65535);
    EXPECT_EQ(target.presetValue(2), 32767);
    target.applyPresetValue(1, 65535);
    EXPECT_FLOAT_EQ(plugin(slot).getParameter(1), 1.0f);
}

TEST_F(VstEditorDlgTest, PresetsDialogSavesTheParametersAndUseSendsThemBack) {
    TempDir dir;
    // The preset file is written beside the library under its name, so the test works on a copy
    // and leaves the shared folder alone.
    const std::string library = dir.file("knobs_4.so");
    std::filesystem::copy_file(testVst("knobs_4.so"), library);
    ASSERT_TRUE(song().createMachine(MACHINE_VST_EFFECT, 40, 30, library.c_str()));
    const int32_t slot = song().selectedMachine;
    plugin(slot).setParameter(0, 1.0f);
    const auto window = open(slot);
    {
        DialogAnswer<CPresetDialog> save([](CPresetDialog* d) {
            d->nameEdit().setText("Full");
            d->saveButton().click();
            d->closeButton().click();
        });
        window->presetsAction()->trigger();
    }

    std::ifstream file(dir.file("knobs_4.prs"), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Two 4-byte header words, a 32-byte name and four 4-byte values: 56 bytes.
    ASSERT_EQ(bytes.size(), 8u + 32u + 4u * 4u);
    auto word = [&](size_t at) {
        int32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    EXPECT_EQ(word(0), 1);
    EXPECT_EQ(word(4), 4);
    EXPECT_EQ(std::string(bytes.data() + 8), "Full");
    // Values start at 8 + 32 = 40, so parameter i is at 40 + 4 × i and offset 48 is parameter 2.
    EXPECT_EQ(word(40), 65535);
    EXPECT_EQ(word(48), 32767);  // 0.5

    // Cleared first, so that 1.0 can only come from the preset.
    plugin(slot).setParameter(0, 0.0f);
    DialogAnswer<CPresetDialog> use([](CPresetDialog* d) {
        d->names().setCurrentRow(0);
        d->useButton().click();
    });
    window->presetsAction()->trigger();
    EXPECT_FLOAT_EQ(plugin(slot).getParameter(0), 1.0f);
    EXPECT_EQ(window->form().slider()->value(), 0);  // the form shows it at once
}

TEST_F(VstEditorDlgTest, PatternTweaksRepaintTheOpenWindow) {
    CMainFrame frame(StudioContext{song(), studio.player(), studio.configuration(), messages});
    frame.audio().setPause([](int) {});
    const int32_t slot = addMachine("knobs_4.so");
    frame.openParameterWindow(slot);
    auto* window = qobject_cast<CVstEditorDlg*>(frame.tools().parameterWindows().window(slot));
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(window->form().slider()->value(), 1000);
    // The last two bytes form the 16-bit value 0xFFFF, the full range.
    PatternEntry tweak{NOTE_TWEAK, 0, 0, 0xFF, 0xFF};  // parameter 0 to 1.0
    song().machine(slot)->Tick(0, tweak);
    // Tick() changes the plug-in and raises a flag; the window follows once periodicUpdate() has
    // seen the flag and cleared it. The slider goes from 1000 to 0.
    EXPECT_TRUE(song().tweakRepaint);
    frame.playback().periodicUpdate();
    EXPECT_FALSE(song().tweakRepaint);
    QApplication::processEvents();
    EXPECT_EQ(window->form().slider()->value(), 0);
}

// The main window's table: one window per VST machine, gone with the machine.
TEST_F(VstEditorDlgTest, MainWindowOpensOneWindowPerVstMachineAndClosesItWithTheMachine) {
    CMainFrame frame(StudioContext{song(), studio.player(), studio.configuration(), messages});
    frame.audio().setPause([](int) {});
    const int32_t effect = addMachine("knobs_4.so");
    const int32_t instrument = addMachine("knobs_5.so", MACHINE_VST_INSTRUMENT);
    frame.openParameterWindow(effect);
    frame.openParameterWindow(instrument);
    auto* first = qobject_cast<CVstEditorDlg*>(frame.tools().parameterWindows().window(effect));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(frame.tools().parameterWindows().window(instrument), nullptr);
    EXPECT_NE(frame.tools().parameterWindows().window(instrument), first);
    frame.openParameterWindow(effect);  // brought to the front, not opened again
    EXPECT_EQ(frame.tools().parameterWindows().window(effect), first);

    first->close();
    QApplication::processEvents();
    // Closing leaves the window's deletion pending, and processEvents() doesn't carry out deferred
    // deletions at this level, so they are sent explicitly before the table is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frame.tools().parameterWindows().isOpen(effect));

    // QPointer becomes null when the widget is destroyed. No events run between close() and the
    // check, so close() has to delete the window at once.
    QPointer<QWidget> second = frame.tools().parameterWindows().window(instrument);
    frame.tools().parameterWindows().close(instrument);  // what deleting the machine does first
    EXPECT_TRUE(second.isNull());
}

} // namespace
} // namespace vantor::test
