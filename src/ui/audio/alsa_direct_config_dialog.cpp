/*
 * Connects the shared driver dialog to the ALSA Direct model and adds the one control the shared
 * part lacks. Each change goes straight into the model, and "OK" asks the model whether its values
 * are acceptable.
 */
#include "ui/audio/alsa_direct_config_dialog.h"

#include <QCheckBox>
#include <QFormLayout>

namespace vantor {

CAlsaDirectConfigDlg::CAlsaDirectConfigDlg(AlsaDirectDialog& model, MessageSink& messages, QWidget* parent)
    : CDriverConfigDlg(parent, AlsaDirectDialog::CAPTION, model.fields(),
                       {AlsaDirectSettings::MIN_BUFFERS, AlsaDirectSettings::MAX_BUFFERS,
                        AlsaDirectSettings::MIN_BUFFER_SIZE, AlsaDirectSettings::MAX_BUFFER_SIZE,
                        AlsaDirectSettings::BUFFER_SIZE_STEP},
                       messages),
      model_(&model), exclusive_(new QCheckBox("&Exclusive", this)) {
    // Must come after model_ is set, because `build` calls `latencyText`, and before `form()` is
    // used, because it creates the form.
    build(model.bufferCount(), model.bufferSize(), model.dither());
    exclusive_->setChecked(model.exclusive());
    exclusive_->setToolTip("Opens the hardware device directly, without ALSA's conversions");
    // Rows 0 to 3 are device, rate, buffers and dither, so row 4 moves the latency text down to 5.
    form()->insertRow(4, QString(), exclusive_);
    connect(exclusive_, &QCheckBox::toggled, this, [this](bool on) { model_->setExclusive(on); });
}

std::string CAlsaDirectConfigDlg::problem() const {
    // Only the returned message counts here; the settings are dropped.
    AlsaDirectSettings ignored;
    return model_->accept(ignored);
}

} // namespace vantor
