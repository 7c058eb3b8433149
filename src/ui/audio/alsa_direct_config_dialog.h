#pragma once
#include "editor/audio/alsa_direct_dialog.h"
#include "ui/audio/driver_config_dialog.h"

class QCheckBox;

namespace vantor {

// ALSA Direct Output's settings dialog over its model, with "Exclusive" beside "Dither". Fields
// keep what is typed; "OK" refuses values out of range.
class CAlsaDirectConfigDlg final : public CDriverConfigDlg {
    Q_OBJECT
public:
    CAlsaDirectConfigDlg(AlsaDirectDialog& model, MessageSink& messages, QWidget* parent = nullptr);
    QCheckBox* exclusiveBox() const { return exclusive_; }

private:
    void countTyped(int value) override { model_->setBufferCount(value); }
    void sizeTyped(int value) override { model_->setBufferSize(value); }
    void ditherTicked(bool on) override { model_->setDither(on); }
    int countShown() const override { return model_->bufferCount(); }
    int sizeShown() const override { return model_->bufferSize(); }
    std::string latencyText() const override { return model_->latency(); }
    std::string problem() const override;

    AlsaDirectDialog* model_;
    QCheckBox* exclusive_;
};

} // namespace vantor
