/*
 * Drives the dialogs of the built-in machines with simulated keys and clicks, then compares the
 * machine's own fields with what the sliders, labels and titles show. Most tests build a song
 * fixture, place a machine with add, open its dialog without blocking, act on a widget looked up
 * by a control constant and read the result on both sides. The Master holds slot 0, so the first
 * machine a test adds is addressed as slot 1. The last two tests take the modal route, where the
 * answer has to be prepared before the call that opens the dialog.
 */
#include <gtest/gtest.h>

#include "editor/undo/undo_history.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <algorithm>
#include <cstring>

#include "app/core/long_lived_objects.h"
#include "config/memory_settings.h"
#include "editor/machine_dialogs/delay_dialog.h"
#include "editor/machine_dialogs/distortion_dialog.h"
#include "editor/machine_dialogs/flanger_dialog.h"
#include "editor/machine_dialogs/gainer_dialog.h"
#include "editor/machine_dialogs/master_dialog.h"
#include "editor/machine_dialogs/sampler_dialog.h"
#include "engine/song/master.h"
#include "machines/builtin_effects.h"
#include "machines/dummy.h"
#include "sampler/sampler_fixture.h"
#include "ui/dialog_driver.h"
#include "ui/machine_dialogs/builtin_dialog.h"
#include "ui/machine_dialogs/builtin_machine_dlg.h"
#include "ui/main/main_frame.h"

namespace vantor {
namespace {

// The dialog of the machine in `slot`, shown (not modal) so that it takes keys and clicks.
std::unique_ptr<CBuiltinMachineDlg> shown(Song& song, int32_t slot) {
    // The machine's own type selects the dialog, so a caller needs to know just the slot. A null
    // result is recorded as a failure and returned before show could be called on it.
    std::unique_ptr<CBuiltinMachineDlg> d = createBuiltinDialog(song.machines[slot]->type, slot, song, nullptr);
    EXPECT_NE(d, nullptr);
    if (!d) return d;
    d->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    return d;
}

// Builds a T for the fixture's song, hands its ownership to the song and returns the slot it was
// given, which callers pass on to f.at or to a dialog.
template <typename T>
int32_t add(test::SongFixture& f) {
    return f.song->placeMachine(std::make_unique<T>(*f.song), 0, 0);
}

// A missing label becomes a visible string, so the comparison fails with a readable message
// instead of dereferencing null.
QString text(QLabel* label) { return label ? label->text() : QString("(no label)"); }

// Where the style draws a vertical slider's groove (its options as the slider gives them to the style).
QRect grooveOf(const QSlider& slider) {
    // QSlider keeps initStyleOption protected, so the options are filled in by hand. They have to
    // match the slider's real state, or the style would compute another groove and the click would
    // land elsewhere.
    QStyleOptionSlider o;
    o.initFrom(&slider);
    o.orientation = slider.orientation();
    o.minimum = slider.minimum();
    o.maximum = slider.maximum();
    o.tickPosition = slider.tickPosition();
    o.tickInterval = slider.tickInterval();
    // Qt sets this for a vertical slider of normal appearance, because its maximum is at the top.
    o.upsideDown = !slider.invertedAppearance();
    o.sliderPosition = slider.sliderPosition();
    o.sliderValue = slider.value();
    o.singleStep = slider.singleStep();
    o.pageStep = slider.pageStep();
    return slider.style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderGroove, &slider);
}

TEST(BuiltinDialogs, MasterSliderAtHalfAndAtZero) {
    test::SongFixture f;
    auto d = shown(*f.song, 0);
    EXPECT_EQ(d->windowTitle(), "Master");
    QSlider* slider = d->slider(MasterDialog::VOLUME);
    EXPECT_EQ(text(d->valueLabel(MasterDialog::VOLUME)), "0.0 dB");
    QTest::keyClick(slider, Qt::Key_End);
    // End puts the level at 256, so eight pages take it to 256 - 128 = 128. Half of full level is
    // 20 * log10(0.5), about -6.0 dB.
    for (int i = 0; i < 8; ++i) QTest::keyClick(slider, Qt::Key_PageDown);  // 16 steps each
    EXPECT_EQ(f.at<Master>(0).dryLevel, 128);
    EXPECT_EQ(text(d->valueLabel(MasterDialog::VOLUME)), "-6.0 dB");
    // Level 0 has no finite decibel value, so the label is expected to show a fixed text there.
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(f.at<Master>(0).dryLevel, 0);
    EXPECT_EQ(text(d->valueLabel(MasterDialog::VOLUME)), "-Inf. dB");
}

// Ctrl+Z and Ctrl+Y inside the dialog reach the song's history, and the slider follows.
TEST(BuiltinDialogs, UndoAndRedoFromInsideTheDialog) {
    test::SongFixture f;
    Gainer& gainer = f.at<Gainer>(add<Gainer>(f));
    UndoHistory history;
    // The helper above passes no history, so this test creates the dialog itself and hands one in
    // for the edits to be recorded.
    auto d = createBuiltinDialog(MACHINE_GAINER, 1, *f.song, nullptr, &history);
    ASSERT_NE(d, nullptr);
    d->show();
    d->activateWindow();
    // Being on screen is not enough here: Qt matches window shortcuts in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    QSlider* slider = d->slider(GainerDialog::GAIN);
    QTest::keyClick(slider, Qt::Key_End);
    ASSERT_EQ(gainer.wetLevel, 1024);
    QTest::keyClick(slider, Qt::Key_Z, Qt::ControlModifier);
    // A level of 256 stands for 100%, so the starting 64 reads 25.00% and the top, 1024, reads
    // 400.00%.
    EXPECT_EQ(gainer.wetLevel, 64);
    EXPECT_EQ(text(d->valueLabel(GainerDialog::GAIN)), "25.00%");
    QTest::keyClick(slider, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(gainer.wetLevel, 1024);
    EXPECT_EQ(text(d->valueLabel(GainerDialog::GAIN)), "400.00%");
    EXPECT_TRUE(history.canUndo());  // the step is back on the undo side
}

TEST(BuiltinDialogs, GainerIsLoudAtTheTop) {
    test::SongFixture f;
    Gainer& gainer = f.at<Gainer>(add<Gainer>(f));
    auto d = shown(*f.song, 1);
    EXPECT_EQ(d->windowTitle(), "Gainer");
    QSlider* slider = d->slider(GainerDialog::GAIN);
    EXPECT_EQ(slider->orientation(), Qt::Vertical);
    EXPECT_EQ(text(d->valueLabel(GainerDialog::GAIN)), "25.00%");
    // A click above the handle steps toward the top: louder by one tick mark.
    const QRect groove = grooveOf(*slider);
    // Four pixels below the groove's top is well above the handle, which stands at 64 of 1024. The
    // click therefore counts as a page step of 64, giving 64 + 64 = 128, while the Up key that
    // follows adds a single step.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(groove.center().x(), groove.top() + 4));
    EXPECT_EQ(gainer.wetLevel, 128);
    QTest::keyClick(slider, Qt::Key_Up);
    EXPECT_EQ(gainer.wetLevel, 129);
    QTest::keyClick(slider, Qt::Key_End);  // the top
    EXPECT_EQ(gainer.wetLevel, 1024);
    EXPECT_EQ(text(d->valueLabel(GainerDialog::GAIN)), "400.00%");
    QTest::mouseClick(d->button(0), Qt::LeftButton);  // "OK"
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST(BuiltinDialogs, OpeningTheSamplerDialogCutsTheNotes) {
    test::SamplerFixture f;
    // The sample is long and constant, so the notes are still sounding when the dialog opens and
    // an uncut voice could not pass for silence.
    f.fillFlat(0, std::vector<int16_t>(40000, 8000));
    for (int32_t track = 0; track < 4; ++track) f.tick(track, 48, 0);
    f.work(256);
    // Without four sounding voices beforehand, the silence checked below would prove nothing.
    ASSERT_EQ(std::count_if(f.sampler().voices.begin(), f.sampler().voices.end(),
                            [](const Voice& v) { return v.sounding(); }),
              4);
    auto d = shown(*f.song, f.slot);
    EXPECT_EQ(text(d->valueLabel(SamplerDialog::POLYPHONY)), "8");
    // The voices get 128 frames to come to rest before they are checked. After that the output
    // must be exactly zero, with no tail left over.
    f.work(128);
    for (const Voice& v : f.sampler().voices) EXPECT_EQ(v.ampStage, Idle);
    const std::vector<float> after = f.renderLeft(256);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float x) { return x == 0.0f; }));

    QTest::keyClick(d->slider(SamplerDialog::POLYPHONY), Qt::Key_Right);
    EXPECT_EQ(f.sampler().polyphony, 9);
    QComboBox* method = d->combo(SamplerDialog::INTERPOLATION);
    EXPECT_EQ(method->currentText(), "None [Lowest quality]");
    QTest::keyClick(method, Qt::Key_Down);
    EXPECT_EQ(f.sampler().resampler.mode(), INTERPOLATION_LINEAR);
}

TEST(BuiltinDialogs, DelayX6AtElevenThousandSamplesPerTick) {
    test::SongFixture f;
    // At 60 bpm and 4 ticks per beat a tick lasts a quarter of a second: 44100 / 4 = 11025
    // samples.
    f.song->setTempo(60, 4, 44100);
    ASSERT_EQ(f.song->samplesPerTick, 11025);
    Delay& delay = f.at<Delay>(add<Delay>(f));
    auto d = shown(*f.song, 1);
    QPushButton* x6 = d->button(DelayDialog::LEFT_LINES + 5);
    EXPECT_EQ(x6->text(), "x6");
    QTest::mouseClick(x6, Qt::LeftButton);
    // Six ticks would be 6 * 11025 = 66150 samples, more than the delay's upper limit, so the
    // value stops at 65535. The second label gives the same time in milliseconds: 65535 / 44100 *
    // 1000 = 1486.05.
    EXPECT_EQ(delay.delayLeft, 65535);
    EXPECT_EQ(d->slider(DelayDialog::TIME_LEFT)->value(), 65535);
    EXPECT_EQ(text(d->valueLabel(DelayDialog::TIME_LEFT, 0)), "65535");
    EXPECT_EQ(text(d->valueLabel(DelayDialog::TIME_LEFT, 1)), "1486.05");
    EXPECT_EQ(delay.delayRight, 11050);
    // A feedback slider moved to 0 leaves the feedback in force.
    QSlider* feedback = d->slider(DelayDialog::FEEDBACK_RIGHT);
    // Starting from 1 lets a single Left key reach 0. The label then follows the slider to 0%
    // while the machine keeps its last nonzero value, 1.
    feedback->setValue(1);
    QTest::keyClick(feedback, Qt::Key_Left);
    EXPECT_EQ(text(d->valueLabel(DelayDialog::FEEDBACK_RIGHT)), "0%");
    EXPECT_EQ(delay.feedbackRight, 1);
}

TEST(BuiltinDialogs, FlangerChorus1MovesTheRightFeedback) {
    test::SongFixture f;
    Flanger& flanger = f.at<Flanger>(add<Flanger>(f));
    auto d = shown(*f.song, 1);
    QComboBox* preset = d->combo(FlangerDialog::PRESET);
    // No preset is selected on opening, so the first Down lands on row 0 and the second on row 1.
    EXPECT_EQ(preset->currentIndex(), -1);
    QTest::keyClick(preset, Qt::Key_Down);  // "Flanger Sweeper [Default]"
    QTest::keyClick(preset, Qt::Key_Down);  // "Chorus 1"
    EXPECT_EQ(preset->currentText(), "Chorus 1");
    EXPECT_EQ(d->slider(FlangerDialog::FEEDBACK_RIGHT)->value(), -24);
    EXPECT_EQ(text(d->valueLabel(FlangerDialog::FEEDBACK_RIGHT)), "-24%");
    EXPECT_EQ(d->slider(FlangerDialog::DRY)->value(), 236);
    EXPECT_EQ(flanger.feedbackRight, -24);
    EXPECT_EQ(flanger.lfoSpeed, 23543);
}

TEST(BuiltinDialogs, DistortionButtonsMoveTheSliders) {
    test::SongFixture f;
    Distortion& dist = f.at<Distortion>(add<Distortion>(f));
    auto d = shown(*f.song, 1);
    EXPECT_EQ(text(d->caption(0)), "Digital Distortion v1.0");
    QSlider* threshold = d->slider(DistortionDialog::POS_THRESHOLD);
    EXPECT_EQ(threshold->value(), threshold->maximum());  // 128 stands at the top
    for (int i = 0; i < 3; ++i) QTest::keyClick(threshold, Qt::Key_PageDown);  // down by 3 × 16
    EXPECT_EQ(dist.posThreshold, 80);

    // This button is expected to leave the four levels alone: 80 from the slider moves above and
    // 128 for the other three.
    QTest::mouseClick(d->button(DistortionDialog::RANDOMIZE), Qt::LeftButton);
    EXPECT_EQ((std::array<int32_t, 4>{dist.posThreshold, dist.posClamp, dist.negThreshold, dist.negClamp}),
              (std::array<int32_t, 4>{80, 128, 128, 128}));
    // Copies the positive threshold, 80, to the positive clamp, whose slider has to move along
    // with the field.
    QTest::mouseClick(d->button(DistortionDialog::FLAT_POSITIVE), Qt::LeftButton);
    EXPECT_EQ(dist.posClamp, 80);
    EXPECT_EQ(d->slider(DistortionDialog::POS_CLAMP)->value(), threshold->value());
    // Copies the positive pair to the negative pair, so both negative levels go from 128 to 80.
    QTest::mouseClick(d->button(DistortionDialog::DO_SYMMETRIC), Qt::LeftButton);
    EXPECT_EQ(dist.negThreshold, 80);
    EXPECT_EQ(dist.negClamp, 80);
    EXPECT_EQ(d->slider(DistortionDialog::NEG_CLAMP)->value(), threshold->value());
}

TEST(BuiltinDialogs, OpenedModallyForBuiltinTypesOnly) {
    test::SongFixture f;
    const int32_t osc = add<VantOsc>(f);
    const int32_t dummy = add<Dummy>(f);
    QString title;
    // Has to exist before the dialog opens: the modal call returns after this callback has closed
    // the dialog with Escape.
    test::DialogAnswer<CBuiltinMachineDlg> answer([&](CBuiltinMachineDlg* d) {
        title = d->windowTitle();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_TRUE(openBuiltinDialog(MACHINE_VANTOSC, osc, *f.song, nullptr));
    EXPECT_EQ(title, "Vantosc [VantOsc AM]");
    EXPECT_FALSE(openBuiltinDialog(MACHINE_DUMMY, dummy, *f.song, nullptr));
    // The requested type has to match the machine in the slot. This slot holds a VantOsc, so
    // asking for a Gainer dialog is refused.
    EXPECT_FALSE(openBuiltinDialog(MACHINE_GAINER, osc, *f.song, nullptr));
    EXPECT_FALSE(hasBuiltinDialog(MACHINE_PLUGIN));
}

TEST(BuiltinDialogs, TheMainWindowOpensThemForItsParameterWindows) {
    test::RecordedMessages messages;
    Studio studio{messages, std::make_unique<MemorySettings>()};
    CMainFrame frame(StudioContext{studio.song(), studio.player(), studio.configuration(), messages});
    ASSERT_TRUE(studio.song().createMachine(MACHINE_FILTER_2P, 100, 100, ""));
    const int32_t filter = studio.song().selectedMachine;
    // A name unlike the type's own shows that the title is taken from this machine.
    std::strcpy(studio.song().machines[filter]->name, "Sweep");
    QString title;
    test::DialogAnswer<CBuiltinMachineDlg> answer([&](CBuiltinMachineDlg* d) {
        title = d->windowTitle();
        d->reject();
    });
    frame.openParameterWindow(filter);
    EXPECT_EQ(title, "Sweep");
}

} // namespace
} // namespace vantor
