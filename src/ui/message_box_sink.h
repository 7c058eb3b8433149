#pragma once
#include <QMessageBox>

#include "engine/system/messages.h"

class QWidget;

namespace vantor {

// The system's message boxes as QMessageBox dialogs, modal over `parent` (or the application when
// there is none). User-interface thread only.
class MessageBoxSink final : public MessageSink {
public:
    explicit MessageBoxSink(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    MessageButton show(std::string_view text, std::string_view caption, MessageStyle style,
                       MessageIcon icon) override;

    // The dialog `show` runs, not yet shown (for tests and screenshots).
    static QMessageBox* build(QWidget* parent, std::string_view text, std::string_view caption,
                              MessageStyle style, MessageIcon icon);
    static MessageButton answer(int standardButton);

private:
    QWidget* parent_;
};

} // namespace vantor
