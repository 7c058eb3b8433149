#pragma once
#include <QDialog>

class QLabel;
class QSlider;

namespace vantor {

class WireVolume;

// The connection dialog: one wire's volume on a slider with its level in dB, and "Delete
// Connection". Every slider move is stored at once; the dialog has nothing to cancel.
class CConnectionDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CConnectionDlg(WireVolume& wire, QWidget* parent = nullptr);

    QSlider* slider() const { return slider_; }
    QString levelText() const;

private:
    void showLevel(int position);

    WireVolume& wire_;
    QSlider* slider_;
    QLabel* level_;
};

} // namespace vantor
