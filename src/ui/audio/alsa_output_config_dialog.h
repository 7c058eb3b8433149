#pragma once
#include "editor/audio/alsa_output_dialog.h"
#include "ui/audio/driver_config_dialog.h"

namespace vantor {

// ALSA Output's settings dialog over its model. A field typed out of range is rewritten to the
// nearest bound when its editing ends.
class CAlsaOutputConfigDlg final : public CDriverConfigDlg {
    Q_OBJECT
public:
    CAlsaOutputConfigDlg(AlsaOutputDialog& model, MessageSink& messages, QWidget* parent = nullptr);

private:
    void countTyped(int value) override { model_->setBlockCount(value); }
    void sizeTyped(int value) override { model_->setBlockSize(value); }
    void ditherTicked(bool on) override { model_->setDither(on); }
    int countShown() const override { return model_->blockCount(); }
    int sizeShown() const override { return model_->blockSize(); }
    std::string latencyText() const override { return model_->latency(); }
    std::string problem() const override;

    AlsaOutputDialog* model_;
};

} // namespace vantor
