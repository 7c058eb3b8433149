/*
 * Checks how message styles turn into Qt message boxes and how the pressed button comes back as a
 * MessageButton, and that the font name Sans Serif resolves to a real font.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "ui/message_box_sink.h"

using namespace vantor;

TEST(MessageBoxSink, StylesGiveTheirButtonsWithTheFirstAsDefault) {
    const struct { MessageStyle style; QMessageBox::StandardButtons buttons; QMessageBox::StandardButton def; }
        cases[] = {
            {MessageStyle::Ok, QMessageBox::Ok, QMessageBox::Ok},
            {MessageStyle::OkCancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok},
            {MessageStyle::YesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
            {MessageStyle::YesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes},
            {MessageStyle::SaveDiscardCancel, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
             QMessageBox::Save},
        };
    for (const auto& c : cases) {
        // The box is built without being shown, and with no parent to delete it the unique_ptr has
        // to.
        std::unique_ptr<QMessageBox> box(
            MessageBoxSink::build(nullptr, "Are you sure?", "Quit Vantor", c.style, MessageIcon::Question));
        EXPECT_EQ(box->standardButtons(), c.buttons);
        EXPECT_EQ(box->defaultButton(), box->button(c.def));
        EXPECT_EQ(box->windowTitle(), "Quit Vantor");
        EXPECT_EQ(box->text(), "Are you sure?");
    }
}

TEST(MessageBoxSink, ShowReturnsThePressedButton) {
    // show blocks until the box closes, so the click is queued beforehand; the timer fires inside
    // the box's own event loop, where the box is found among the top-level widgets.
    MessageBoxSink sink;
    // The box is modal: press its "No" once it is up.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w)) box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(sink.show("Are you sure?", "Quit Vantor", MessageStyle::YesNo, MessageIcon::None),
              MessageButton::No);
    // These two answers are mapped directly, without a box on screen.
    EXPECT_EQ(MessageBoxSink::answer(QMessageBox::Save), MessageButton::Save);
    EXPECT_EQ(MessageBoxSink::answer(QMessageBox::Discard), MessageButton::Discard);
}

// QFontInfo reports the font really used, while QFont would just repeat the name asked for.
TEST(StudioFont, SansSerifResolvesToAnInstalledFont) {
    // Without an installed font every glyph is a box and Qt says nothing.
    EXPECT_EQ(QFontInfo(QFont("Sans Serif")).family(), "DejaVu Sans");
}
