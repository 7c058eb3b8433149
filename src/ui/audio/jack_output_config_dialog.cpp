/*
 * Builds a form with one port list per side and passes each selection straight to the model, so
 * the window keeps no result of its own. The caller reads the model once `exec` has returned.
 * After Cancel the model still holds the changed choices, so the caller must look at the return
 * value first.
 */
#include "ui/audio/jack_output_config_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vantor {

CJackOutputConfigDlg::CJackOutputConfigDlg(JackOutputDialog& model, QWidget* parent)
    : QDialog(parent), model_(&model) {
    setWindowTitle(JackOutputDialog::CAPTION);
    auto* form = new QFormLayout;
    form->addRow("&Left output to:", makeList(JackOutputDialog::LEFT));
    form->addRow("&Right output to:", makeList(JackOutputDialog::RIGHT));
    note_ = new QLabel(model.serverRuns() ? "A port chosen for one side only takes both."
                                          : "No JACK server runs: only the stored ports can be chosen.",
                       this);
    note_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QComboBox* CJackOutputConfigDlg::makeList(JackOutputDialog::Side s) {
    auto* list = new QComboBox(this);
    list->setObjectName(s == JackOutputDialog::LEFT ? "leftPort" : "rightPort");
    list->setMinimumContentsLength(28);
    for (const std::string& choice : model_->choices()) list->addItem(QString::fromStdString(choice));
    // Set before the signal is connected, so showing the stored choice does not call `choose`.
    list->setCurrentIndex(model_->choice(s));
    // The index passed on is the position in `choices()`, so the items must stay in that order.
    connect(list, &QComboBox::currentIndexChanged, this, [this, s](int i) { model_->choose(s, i); });
    lists_[s] = list;
    return list;
}

} // namespace vantor
