/*
 * Builds the settings dialog that the audio drivers share and keeps it in step with a driver's
 * model. Device and rate go to the common fields object, while buffer count, size and dither pass
 * through virtual hooks of the derived dialog. Each edit reaches the model at once, and the
 * latency text is then read back from it.
 */
#include "ui/audio/driver_config_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "editor/audio/driver_dialog_fields.h"
#include "engine/system/messages.h"
#include "ui/audio/range_spin_box.h"

namespace vantor {

CDriverConfigDlg::CDriverConfigDlg(QWidget* parent, const char* caption, DriverDialogFields& fields,
                                   const Ranges& ranges, MessageSink& messages)
    : QDialog(parent), fields_(&fields), ranges_(ranges), messages_(&messages) {
    setWindowTitle(caption);
}

// Kept apart from the constructor because it ends in latencyText, a virtual hook: while the base
// constructor runs, a derived override is not reachable yet. The derived dialog must have its
// model pointer set before this call.
void CDriverConfigDlg::build(int count, int size, bool dither) {
    device_ = new QComboBox(this);
    for (const std::string& d : fields_->devices()) device_->addItem(QString::fromStdString(d));
    device_->setCurrentIndex(fields_->device());
    device_->setMinimumContentsLength(28);
    rate_ = new QComboBox(this);
    for (const std::string& r : DriverDialogFields::rateTexts()) rate_->addItem(QString::fromStdString(r));
    rate_->setCurrentIndex(fields_->rateIndex());
    count_ = new RangeSpinBox(ranges_.countLow, ranges_.countHigh, 1, this);
    count_->setValue(count);
    size_ = new RangeSpinBox(ranges_.sizeLow, ranges_.sizeHigh, ranges_.sizeStep, this);
    size_->setValue(size);
    size_->setSuffix(" bytes");
    dither_ = new QCheckBox("&Dither", this);
    dither_->setChecked(dither);
    latency_ = new QLabel(this);

    auto* buffers = new QHBoxLayout;
    buffers->addWidget(count_);
    buffers->addWidget(new QLabel("*", this));
    buffers->addWidget(size_, 1);

    form_ = new QFormLayout;
    form_->addRow("De&vice:", device_);
    form_->addRow("&Samplerate:", rate_);
    // The row's field is a layout, for which QFormLayout sets no buddy, so the label is made by
    // hand to let its shortcut focus the count.
    auto* buffersLabel = new QLabel("&Buffers:", this);
    buffersLabel->setBuddy(count_);
    form_->addRow(buffersLabel, buffers);
    form_->addRow(QString(), dither_);
    form_->addRow(QString(), latency_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form_);
    layout->addWidget(buttons);

    // Connected only after the widgets hold their first values. Adding the first item moves a
    // combo box from index -1 to 0, which would otherwise overwrite the model's device before it
    // is read.
    connect(device_, &QComboBox::currentIndexChanged, this, [this](int i) { fields_->setDevice(i); });
    connect(rate_, &QComboBox::currentIndexChanged, this, [this](int i) {
        fields_->setRateIndex(i);
        showLatency();
    });
    connect(count_, &QSpinBox::valueChanged, this, [this](int v) {
        countTyped(v);
        showLatency();
    });
    connect(size_, &QSpinBox::valueChanged, this, [this](int v) {
        sizeTyped(v);
        showLatency();
    });
    // Shows what the model kept, which may differ from what was typed. An equal value emits no
    // valueChanged; a different one runs the handler above once more.
    connect(count_, &QSpinBox::editingFinished, this, [this] { count_->setValue(countShown()); });
    connect(size_, &QSpinBox::editingFinished, this, [this] { size_->setValue(sizeShown()); });
    connect(dither_, &QCheckBox::toggled, this, [this](bool on) { ditherTicked(on); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CDriverConfigDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    showLatency();
}

void CDriverConfigDlg::showLatency() { latency_->setText(QString::fromStdString(latencyText())); }

void CDriverConfigDlg::accept() {
    // Both fields take the model's values first, so the check below judges the numbers on screen.
    count_->setValue(countShown());
    size_->setValue(sizeShown());
    const std::string message = problem();
    // An empty text means no problem. Otherwise returning before QDialog::accept keeps the dialog
    // open for correction.
    if (!message.empty()) {
        messages_->show(message, "Vantor", MessageStyle::Ok, MessageIcon::Warning);
        return;
    }
    QDialog::accept();
}

} // namespace vantor
