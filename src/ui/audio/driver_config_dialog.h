#pragma once
#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;

namespace vantor {

class DriverDialogFields;
class MessageSink;
class RangeSpinBox;

// What the two ALSA drivers' settings dialogs share: "Device:", "Samplerate:", "Buffers:" and its
// block size "*", "Dither", the latency text, "OK" and "Cancel". Each driver's dialog says what its
// fields do to its model.
class CDriverConfigDlg : public QDialog {
    Q_OBJECT
public:
    QComboBox* deviceList() const { return device_; }
    QComboBox* rateList() const { return rate_; }
    RangeSpinBox* countField() const { return count_; }
    RangeSpinBox* sizeField() const { return size_; }
    QCheckBox* ditherBox() const { return dither_; }
    QLabel* latencyLabel() const { return latency_; }

    // "OK": refused, with the range message, while a field is out of range.
    void accept() override;

protected:
    struct Ranges {
        int countLow, countHigh, sizeLow, sizeHigh, sizeStep;
    };
    CDriverConfigDlg(QWidget* parent, const char* caption, DriverDialogFields& fields, const Ranges& ranges,
                     MessageSink& messages);
    // Builds the controls; the subclass calls it once its model is ready.
    void build(int count, int size, bool dither);
    QFormLayout* form() const { return form_; }

    virtual void countTyped(int value) = 0;
    virtual void sizeTyped(int value) = 0;
    virtual void ditherTicked(bool on) = 0;
    // After editing a field ended: the value the field shows from then on.
    virtual int countShown() const = 0;
    virtual int sizeShown() const = 0;
    virtual std::string latencyText() const = 0;
    // Empty when the dialog may close.
    virtual std::string problem() const = 0;

    void showLatency();

private:
    DriverDialogFields* fields_;
    Ranges ranges_;
    MessageSink* messages_;
    QFormLayout* form_ = nullptr;
    QComboBox* device_ = nullptr;
    QComboBox* rate_ = nullptr;
    RangeSpinBox* count_ = nullptr;
    RangeSpinBox* size_ = nullptr;
    QCheckBox* dither_ = nullptr;
    QLabel* latency_ = nullptr;
};

} // namespace vantor
