/*
 * Turns a message request into a QMessageBox, runs it and translates the pressed button back. show
 * gets the dialog from build and hands the result of exec to answer. Both helpers are static and
 * depend only on their arguments, so a dialog can be examined without being run.
 */
#include "ui/message_box_sink.h"

#include <memory>

namespace vantor {
namespace {

QString qtext(std::string_view text) {
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::StandardButtons buttonsFor(MessageStyle style) {
    switch (style) {
    case MessageStyle::Ok: return QMessageBox::Ok;
    case MessageStyle::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageStyle::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageStyle::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageStyle::SaveDiscardCancel: return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new style is not handled.
    return QMessageBox::Ok;
}

QMessageBox::Icon iconFor(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// The caller gets a dialog on the heap. With a parent, Qt deletes it together with the parent at
// the latest; without one, the caller must delete it.
QMessageBox* MessageBoxSink::build(QWidget* parent, std::string_view text, std::string_view caption,
                                   MessageStyle style, MessageIcon icon) {
    auto* box = new QMessageBox(iconFor(icon), qtext(caption), qtext(text), buttonsFor(style), parent);
    // The first button is the default, as the system's boxes have always had it.
    switch (style) {
    case MessageStyle::Ok:
    case MessageStyle::OkCancel: box->setDefaultButton(QMessageBox::Ok); break;
    case MessageStyle::YesNo:
    case MessageStyle::YesNoCancel: box->setDefaultButton(QMessageBox::Yes); break;
    case MessageStyle::SaveDiscardCancel: box->setDefaultButton(QMessageBox::Save); break;
    }
    return box;
}

MessageButton MessageBoxSink::answer(int standardButton) {
    switch (standardButton) {
    case QMessageBox::Yes: return MessageButton::Yes;
    case QMessageBox::No: return MessageButton::No;
    case QMessageBox::Cancel: return MessageButton::Cancel;
    case QMessageBox::Save: return MessageButton::Save;
    case QMessageBox::Discard: return MessageButton::Discard;
    // Covers the Ok button and every other value, so an unexpected result counts as Ok.
    default: return MessageButton::Ok;
    }
}

MessageButton MessageBoxSink::show(std::string_view text, std::string_view caption, MessageStyle style,
                                   MessageIcon icon) {
    // Deletes the dialog on return. Deleting it also takes it off the parent's list of children,
    // so the parent does not delete it a second time.
    std::unique_ptr<QMessageBox> box(build(parent_, text, caption, style, icon));
    // Escape or the close button answer the box's escape button: Cancel, else No, else Ok.
    const int pressed = box->exec();
    return answer(pressed);
}

} // namespace vantor
