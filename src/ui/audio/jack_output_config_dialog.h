#pragma once
#include <QDialog>

#include "editor/audio/jack_output_dialog.h"

class QComboBox;
class QLabel;

namespace vantor {

// JACK Output's settings dialog over its model: the ports the left and right outputs connect to.
class CJackOutputConfigDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CJackOutputConfigDlg(JackOutputDialog& model, QWidget* parent = nullptr);
    QComboBox* portList(JackOutputDialog::Side s) const { return lists_[s]; }
    QLabel* serverNote() const { return note_; }

private:
    QComboBox* makeList(JackOutputDialog::Side s);

    JackOutputDialog* model_;
    QComboBox* lists_[2] = {nullptr, nullptr};
    QLabel* note_;
};

} // namespace vantor
