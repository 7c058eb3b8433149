#include <gtest/gtest.h>

#include <QWheelEvent>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

#include "app/core/long_lived_objects.h"
#include "config/memory_settings.h"
#include "editor/machines/wire_volume.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "support/test_song.h"
#include "ui/dialog_driver.h"
#include "ui/editor_view.h"
#include "ui/machines/connection_dlg.h"
#include "ui/machines/machine_properties_dlg.h"
#include "ui/machines/new_machine_dlg.h"

namespace vantor::test {
namespace {

// A studio with a shown CEditorView in the machine view: the Master at (600, 300), a Sampler
// "Drums" at (40, 40) and a Gainer "Gain" at (300, 40), none wired.
class MachineViewWidget : public ::testing::Test {
protected:
    MachineViewWidget() : studio(messages, std::make_unique<MemorySettings>()) {
        // Slot 0 already exists in a new song, so it is just moved, while the two others are
        // created. The machines are in place before the view is built, shown and painted once, so
        // that a test starts from a finished picture.
        song().machine(0)->x = 600;
        song().machine(0)->y = 300;
        drums = place(MACHINE_SAMPLER, "Drums", 40, 40);
        gain = place(MACHINE_GAINER, "Gain", 300, 40);
        view = std::make_unique<CEditorView>(song(), studio.player(), studio.configuration(), messages);
        view->resize(800, 400);
        view->show();
        view->showMachineView();
        QApplication::processEvents();
        view->repaint();
    }
    Song& song() { return studio.song(); }
    Machine& at(int32_t slot) { return *song().machine(slot); }
    // Creates a machine and returns its slot. createMachine reports only success, so the slot is
    // read from selectedMachine, which the new machine has become.
    int32_t place(int32_t type, const char* name, int32_t x, int32_t y) {
        EXPECT_TRUE(song().createMachine(type, x, y, nullptr));
        setText(at(song().selectedMachine).name, name);
        return song().selectedMachine;
    }
    // Middle of a machine's box in view coordinates: Drums at (40, 40) gives (114, 64) and Gain at
    // (300, 40) gives (374, 64).
    QPoint centre(int32_t slot) { return QPoint(at(slot).x + 74, at(slot).y + 24); }
    QImage picture() {
        view->repaint();
        return view->grab().toImage();
    }

    // The order matters: members are destroyed from last to first, so the view goes before the
    // studio whose song and player it was given, and the studio before the message recorder.
    RecordedMessages messages;
    Studio studio;
    std::unique_ptr<CEditorView> view;
    int32_t drums = -1, gain = -1;
};

TEST_F(MachineViewWidget, ShiftDragWiresAndTheWireGetsItsHandleAndArrow) {
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::ShiftModifier, centre(drums));
    QTest::mouseMove(view.get(), centre(gain));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::ShiftModifier, centre(gain));
    ASSERT_EQ(at(gain).inputCount, 1);
    const QImage image = picture();
    // The handle sits where the arrow is drawn, midway between the centres.
    EXPECT_EQ(at(drums).wirePoints[0].x, (114 + 374) / 2 - 10);
    // Both points share the column x = 244, halfway between 114 and 374. At y = 64 it meets the
    // line between the centres, at y = 10 it is above the boxes, so equal colours would mean no
    // wire was drawn.
    EXPECT_NE(image.pixelColor(244, 64), image.pixelColor(244, 10));  // the wire's line
    EXPECT_TRUE(messages.messages.empty());

    // Shift-drag from the effect onto the generator is refused with the message.
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::ShiftModifier, centre(gain));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::ShiftModifier, centre(drums));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Machine connection failed!");
}

// The wheel scrolls as far as the machines reach: a box placed below the view comes into sight,
// drawn and hit where it is now shown; a view that shows every machine does not move sideways.
TEST_F(MachineViewWidget, TheWheelScrollsToMachinesOutOfSightAndPointerGesturesFollow) {
    const int32_t far = place(MACHINE_GAINER, "Far", 300, 700);
    const auto wheel = [&](int degrees8, Qt::KeyboardModifiers modifiers) {
        QWheelEvent e(QPointF(400, 200), view->mapToGlobal(QPointF(400, 200)), QPoint(), QPoint(0, degrees8),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.get(), &e);
    };
    const QImage before = picture();
    for (int i = 0; i < 20; ++i) wheel(-120, Qt::NoModifier);  // down, past the end
    const QPoint offset = view->machineFace().scrollOffset();
    EXPECT_EQ(offset, QPoint(0, 700 + 48 + 24 - 400));
    wheel(-120, Qt::ShiftModifier);
    EXPECT_EQ(view->machineFace().scrollOffset(), offset);  // everything fits across
    const QImage scrolled = picture();
    EXPECT_NE(scrolled.copy(300, 700 - offset.y(), 148, 48), before.copy(300, 700 - offset.y(), 148, 48));

    // Dragging the box where it is shown moves it in the song's coordinates.
    const QPoint shown = centre(far) - offset;
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, shown);
    QTest::mouseMove(view.get(), shown + QPoint(20, -10));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, shown + QPoint(20, -10));
    EXPECT_EQ(at(far).x, 320);
    EXPECT_EQ(at(far).y, 690);
    wheel(120 * 40, Qt::NoModifier);
    EXPECT_EQ(view->machineFace().scrollOffset(), QPoint(0, 0));
}

TEST_F(MachineViewWidget, RubberBandInvertsWhatItCrossesAndGoesWithTheGesture) {
    const QRgb background = picture().pixel(114, 250);
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::ShiftModifier, centre(drums));
    // Straight down from the box centre, Shift and the left button held.
    QMouseEvent move(QEvent::MouseMove, QPointF(114, 300), view->mapToGlobal(QPointF(114, 300)), Qt::NoButton,
                     Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(view.get(), &move);
    // Inversion flips the 24 colour bits and leaves alpha opaque, so a background of 0xFF102030
    // would have to read 0xFFEFDFCF.
    EXPECT_EQ(picture().pixel(114, 250), (~background & 0xFFFFFF) | 0xFF000000);
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(114, 300));
    EXPECT_EQ(picture().pixel(114, 250), background);
}

TEST_F(MachineViewWidget, BoxesPanKnobsAndMetersAreDrawnFromTheAtlas) {
    // Expected colours are read from the atlas image itself, so the checks compare where a part is
    // copied from and to, not fixed colour values.
    const QImage atlasImage = MachineAtlas(1.0).image();
    auto atlasPixel = [&](int x, int y) { return atlasImage.pixelColor(x, y).rgb(); };
    at(drums).SetPan(0);
    at(gain).SetPan(128);
    at(drums).vu = 21312;  // a full meter
    view->requestRedraw(RedrawKind::Full);
    QImage image = picture();
    // A generator box: its right-hand corner region, away from lamps, knob and name.
    EXPECT_EQ(image.pixelColor(40 + 120, 40 + 28).rgb(), atlasPixel(120, 48 + 28));
    // Pan 0 puts the knob at offset 6, pan 128 at 117.
    EXPECT_EQ(image.pixelColor(40 + 6 + 12, 40 + 36 + 4).rgb(), atlasPixel(258 + 12, 65 + 4));
    EXPECT_EQ(image.pixelColor(300 + 117 + 12, 40 + 36 + 4).rgb(), atlasPixel(258 + 12, 65 + 4));
    // The meter is lit to its end; the 10 ms update repaints only meters that changed.
    EXPECT_EQ(image.pixelColor(40 + 8 + 94, 40 + 4).rgb(), atlasPixel(94, 96 + 1));
    at(drums).vu = 0;
    view->drawLevelMeters();
    image = picture();
    // An unlit meter shows the box picture again: the box starts at atlas row 48 and the pixel is
    // 4 rows down, which is the same row 52 as 51 + 1.
    EXPECT_EQ(image.pixelColor(40 + 8 + 94, 40 + 4).rgb(), atlasPixel(8 + 94, 51 + 1));
}

TEST_F(MachineViewWidget, RightClickOpensPropertiesOnMachinesOnlyAndTheirFlagsActAtOnce) {
    {
        DialogAnswer<CMachinePropertiesDlg> answer([&](CMachinePropertiesDlg* d) {
            EXPECT_EQ(d->windowTitle(), "Drums Properties");
            EXPECT_FALSE(d->bypassBox()->isVisibleTo(d));
            d->muteBox()->click();
            EXPECT_TRUE(at(drums).mute);
            d->nameEdit()->setText("Beats");
            d->reject();
        });
        QTest::mouseClick(view.get(), Qt::RightButton, Qt::NoModifier, centre(drums));
        EXPECT_TRUE(answer.answered());
    }
    EXPECT_TRUE(at(drums).mute);  // Cancel keeps it
    EXPECT_STREQ(at(drums).name, "Drums");

    // The Master has none: a dialog there would show with no answer waiting and fail the test.
    QTest::mouseClick(view.get(), Qt::RightButton, Qt::NoModifier, centre(0));
    QApplication::processEvents();

    DialogAnswer<CMachinePropertiesDlg> remove([&](CMachinePropertiesDlg* d) {
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == "Delete Machine") b->click();
    });
    QTest::mouseClick(view.get(), Qt::RightButton, Qt::NoModifier, centre(gain));
    EXPECT_FALSE(song().isActive(gain));
}

TEST_F(MachineViewWidget, DoubleClickOnEmptySpaceCreatesTheMachineChosenInTheDialog) {
    song().selectedGeneratorBus = 9;
    DialogAnswer<CNewMachineDlg> answer([](CNewMachineDlg* d) {
        d->tree()->setCurrentItem(d->findItem("Gainer"));
        EXPECT_EQ(d->field("Description"), "Volume Gainer");
        d->accept();
    });
    QTest::mouseDClick(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(500, 250));
    const int32_t made = song().selectedMachine;
    ASSERT_GT(made, gain);
    EXPECT_EQ(at(made).type, MACHINE_GAINER);
    EXPECT_EQ(at(made).x, 500);
    EXPECT_EQ(song().selectedGeneratorBus, 9);
}

TEST(ConnectionDialog, SliderShowsTheLevelAndStoresItAtOnce) {
    SongFixture f;
    const int32_t gen = f.addGenerator();
    ASSERT_TRUE(f.song->connect(gen, 0));
    setText(f.song->machine(gen)->name, "Lead");
    WireVolume wire(*f.song, gen, 0);
    CConnectionDlg dialog(wire);
    EXPECT_EQ(dialog.windowTitle(), "[0] Lead -> Master");
    EXPECT_EQ(dialog.slider()->value(), 128);
    EXPECT_EQ(dialog.levelText(), "0.0 dB");
    struct Case {
        int position;
        const char* text;
        float volume;
    } cases[] = {{64, "-6.0 dB", 0.5f}, {0, "-Inf. dB", 0.0f}, {128, "0.0 dB", 1.0f}};
    // Position 128 is full volume, so the stored factor is position / 128: 64 gives 0.5, and 20 *
    // log10(0.5) is about -6.0 dB. Zero has no logarithm and needs its own text. The last case
    // checks that the level comes back from silence.
    for (const Case& c : cases) {
        dialog.slider()->setValue(c.position);
        EXPECT_EQ(dialog.levelText(), c.text);
        EXPECT_FLOAT_EQ(f.song->machine(0)->inputVolume[wire.inputSlot()], c.volume);
    }
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == "Delete Connection") b->click();
    EXPECT_EQ(f.song->machine(0)->inputCount, 0);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(NewMachineDialog, BothSortOrdersAndWhatOkReturns) {
    CatalogueEntry synth{0, MACHINE_PLUGIN, "/plugins/synth.so", "Synth", "Ember Synth", "Ember by Someone",
                         "VantorAPI 1.0"};
    CatalogueEntry organ{0, MACHINE_LV2_INSTRUMENT, "/lv2/organ.lv2", "Organ", "Organ", "Organ by Someone", "LV2",
                         "urn:someone:organ"};
    CNewMachineDlg dialog({[synth, organ] { return std::vector<CatalogueEntry>{synth, organ}; }, nullptr, nullptr});
    QTreeWidget* tree = dialog.tree();
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(tree->topLevelItem(3)->text(0), "LV2 plug-ins");
    tree->setCurrentItem(dialog.findItem("Organ"));
    EXPECT_EQ(dialog.choice().type, MACHINE_LV2_INSTRUMENT);
    EXPECT_EQ(dialog.choice().path, "urn:someone:organ");  // an LV2 machine is made from its URI
    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Internal Plugins");
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 8);
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), "Ember Synth");
    EXPECT_EQ(dialog.choice().type, -1);  // the first root is selected

    dialog.byClass()->click();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Generators");
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 3);  // Ember Synth, Organ and Sampler
    tree->setCurrentItem(dialog.findItem("Ember Synth"));
    EXPECT_EQ(dialog.field("Name"), "Synth");
    const NewMachineChoice c = dialog.choice();
    EXPECT_EQ(c.type, MACHINE_PLUGIN);
    EXPECT_EQ(c.path, "/plugins/synth.so");
    EXPECT_TRUE(c.generator);

    // The sort order lasts for the run: the next dialog opens sorted by class.
    CNewMachineDlg next({});
    EXPECT_TRUE(next.byClass()->isChecked());
    next.byType()->click();
    next.tree()->setCurrentItem(next.findItem("Sampler"));  // a double click's first press
    emit next.tree()->itemDoubleClicked(next.findItem("Sampler"), 0);
    EXPECT_EQ(next.result(), QDialog::Accepted);
    EXPECT_EQ(next.choice().type, MACHINE_SAMPLER);
}

TEST(NewMachineDialog, SaysWhatIsWrongWithTheDirectoriesAfterEveryRefresh) {
    std::vector<std::string> notes = {"The plug-in directory /gone does not exist"};
    int refreshes = 0;
    CNewMachineDlg dialog({nullptr, [&] { notes.clear(), ++refreshes; }, [&] { return notes; }});
    EXPECT_EQ(dialog.notes()->text(), "The plug-in directory /gone does not exist");
    EXPECT_FALSE(dialog.notes()->isHidden());
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == "Refresh") b->click();
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(dialog.notes()->isHidden());
}

} // namespace
} // namespace vantor::test
