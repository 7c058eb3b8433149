#pragma once
#include <QWidget>

class QComboBox;
class QPushButton;

namespace vantor {

class Configuration;
class OutputPage;
class RangeSpinBox;

// The "Input/Output" page: "Sound Output:" with "Configure...", the MIDI system, "Input Device:",
// "Sync Device:" and "Headroom (ms):".
class COutputDlg final : public QWidget {
    Q_OBJECT
public:
    COutputDlg(OutputPage& page, Configuration& configuration, QWidget* parent = nullptr);
    QComboBox* outputList() const { return output_; }
    QPushButton* configureButton() const { return configure_; }
    QComboBox* inputList() const { return input_; }
    QComboBox* syncList() const { return sync_; }
    RangeSpinBox* headroomField() const { return headroom_; }

private:
    void fillDevices();

    OutputPage* page_;
    Configuration* configuration_;
    QComboBox* output_;
    QPushButton* configure_;
    QComboBox* system_;
    QComboBox* input_;
    QComboBox* sync_;
    RangeSpinBox* headroom_;
};

} // namespace vantor
