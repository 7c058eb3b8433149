/*
 * Supplies the shared driver dialog with the ALSA Output model's limits, start values and final
 * check.
 */
#include "ui/audio/alsa_output_config_dialog.h"

namespace vantor {

CAlsaOutputConfigDlg::CAlsaOutputConfigDlg(AlsaOutputDialog& model, MessageSink& messages, QWidget* parent)
    : CDriverConfigDlg(parent, AlsaOutputDialog::CAPTION, model.fields(),
                       {AlsaOutputSettings::MIN_BLOCKS, AlsaOutputSettings::MAX_BLOCKS,
                        AlsaOutputSettings::MIN_BLOCK_SIZE, AlsaOutputSettings::MAX_BLOCK_SIZE,
                        AlsaOutputSettings::BLOCK_SIZE_STEP},
                       messages),
      model_(&model) {
    // Called here and not in the base constructor, where the overrides that `build` reaches
    // through `showLatency` don't exist yet.
    build(model.blockCount(), model.blockSize(), model.dither());
}

std::string CAlsaOutputConfigDlg::problem() const {
    // A throwaway target: the check needs one, but the dialog uses just the message.
    AlsaOutputSettings ignored;
    return model_->accept(ignored);
}

} // namespace vantor
