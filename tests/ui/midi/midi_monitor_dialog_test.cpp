/*
 * Drives CMidiMonitorDlg from a MidiRig: a test sends MIDI messages or sets counters on the rig,
 * lets the dialog update, then reads its labels, lamps and channel list. The tests step the dialog
 * themselves with showMonitor and refresh instead of waiting for its 250 ms timer, so they know
 * how many updates have passed. That matters because lamps and the reset button change state from
 * one update to the next.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstring>

#include "midi/midi_rig.h"
#include "sampler/sampler.h"
#include "ui/midi/midi_monitor_dialog.h"

namespace vantor {
namespace {

using test::MidiRig;

QString bullet() { return QString(QChar(0x2022)); }

TEST(MidiMonitorDialog, FiguresLampsAndTheChannelMapFromTheInput) {
    MidiRig r;
    CMidiMonitorDlg dialog(r.midi, *r.f.song, r.f.messages);
    EXPECT_EQ(dialog.windowTitle(), "Vantor MIDI Monitor");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.timer().isActive());  // updates run while hidden
    EXPECT_EQ(dialog.timer().interval(), 250);
    QTreeWidget* list = dialog.channelList();
    ASSERT_EQ(list->topLevelItemCount(), 16);
    EXPECT_EQ(list->headerItem()->text(1), "Generator/Effect");
    EXPECT_EQ(list->columnWidth(1), 144);
    for (int c = 0; c < 16; ++c) EXPECT_EQ(list->topLevelItem(c)->text(1), "-") << c;

    const int32_t slot = r.f.song->placeMachine(buildSampler(*r.f.song, nullptr), 0, 0);
    std::strcpy(r.f.song->instruments[4].name, "Bass");
    r.route(2, slot);  // channel 3
    // The low four bits of a status byte are the zero-based channel, so 0xB2 and 0x92 both belong
    // to list row 2, "Ch 3". Controller 0 with value 4 goes first, and the row then reads "004:
    // Bass", the name given to instruments[4] above.
    r.send(0xB2, 0, 4);
    r.send(0x92, 60, 100);
    r.midi.syncAdjust = -12;
    dialog.showMonitor();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.figureLabel(MidiMonitor::BUFFER_CAPACITY)->text(), "1024");
    EXPECT_EQ(dialog.figureLabel(MidiMonitor::VERSION)->text(), "v2.2b");
    EXPECT_EQ(dialog.figureLabel(MidiMonitor::SYNC_ADJUST)->text(), "-12");
    EXPECT_EQ(dialog.figureLabel(MidiMonitor::SYNC_ADJUST)->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_EQ(dialog.lampLabel(MidiMonitor::RECEIVING)->text(), bullet());
    EXPECT_EQ(dialog.lampLabel(MidiMonitor::RECEIVING)->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(dialog.lampLabel(MidiMonitor::RESYNC)->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_EQ(dialog.lampLabel(MidiMonitor::SYNC_CLOCK)->text(), "");
    EXPECT_EQ(dialog.channelLamp(2)->text(), bullet());
    EXPECT_EQ(dialog.channelLamp(1)->text(), "");
    EXPECT_EQ(list->topLevelItem(2)->text(0), "Ch 3");
    EXPECT_EQ(list->topLevelItem(2)->text(1),
              QString::asprintf("%02d: %s", slot, r.f.song->machines[slot]->GetName()));
    EXPECT_EQ(list->topLevelItem(2)->text(2), "004: Bass");
    EXPECT_EQ(list->topLevelItem(2)->text(3), "No");

    dialog.refresh();  // nothing happened in the last 250 ms
    // The update made by showMonitor lit these lamps; one more without new messages must put them
    // out, so received activity counts for a single update.
    EXPECT_EQ(dialog.lampLabel(MidiMonitor::RECEIVING)->text(), "");
    EXPECT_EQ(dialog.channelLamp(2)->text(), "");
}

TEST(MidiMonitorDialog, TheCResetsTheLostEventsAndRestsForTwoUpdates) {
    MidiRig r;
    CMidiMonitorDlg dialog(r.midi, *r.f.song, r.f.messages);
    r.midi.eventsLost = 7;
    dialog.refresh();
    EXPECT_EQ(dialog.figureLabel(MidiMonitor::EVENTS_LOST)->text(), "7");
    QTest::mouseClick(dialog.resetButton(), Qt::LeftButton);
    // No refresh comes between the click and this check, so the click itself must rewrite the
    // figure as well as zero the counter.
    EXPECT_EQ(dialog.figureLabel(MidiMonitor::EVENTS_LOST)->text(), "0");
    EXPECT_EQ(r.midi.eventsLost, 0);
    EXPECT_FALSE(dialog.resetButton()->isEnabled());
    // The first update after the click leaves the button disabled, and the second enables it
    // again.
    dialog.refresh();
    EXPECT_FALSE(dialog.resetButton()->isEnabled());
    dialog.refresh();
    EXPECT_TRUE(dialog.resetButton()->isEnabled());
}

} // namespace
} // namespace vantor
