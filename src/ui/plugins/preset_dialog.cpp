/*
 * Shows a PresetDialogModel as a list, an edit line and buttons, and passes what the user does
 * back to it. The model holds the presets and the selection; after a save, delete or import the
 * list is rebuilt from it by refill(). List rows are the model's indices, the file's presets first
 * and the plug-in's own behind them. Signals of the list are blocked wherever code, not the user,
 * moves its selection, since nameChosen() would otherwise write that row into the model.
 * runPresetDialog() ties model, messages and dialog together for one modal run.
 */
#include "ui/plugins/preset_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "config/configuration.h"
#include "editor/plugin_windows/preset_dialog_model.h"
#include "plugins/presets/preset_target.h"
#include "ui/message_box_sink.h"

namespace vantor {

namespace {
constexpr int NAME_EDIT_LIMIT = 32;
const char* const PRESET_FILTER = "Presets (*.prs)";
const char* const OWN_MARK = "  (plug-in)";
} // namespace

CPresetDialog::CPresetDialog(PresetDialogModel& model, std::string directory, QWidget* parent)
    : QDialog(parent),
      model_(&model),
      directory_(std::move(directory)),
      edit_(new QLineEdit(this)),
      list_(new QListWidget(this)),
      preview_(new QCheckBox("&Preview", this)),
      save_(new QPushButton("&Save", this)),
      delete_(new QPushButton("&Delete", this)),
      import_(new QPushButton("I&mport...", this)),
      export_(new QPushButton("&Export", this)),
      use_(new QPushButton("&Use", this)),
      close_(new QPushButton("&Close", this)) {
    setWindowTitle("Machine Presets");
    // The default chooser; a caller can put another in its place once the dialog is constructed.
    chooseFile = [this](bool save) { return askForFile(save); };
    edit_->setMaxLength(NAME_EDIT_LIMIT);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Enter triggers Use. The other buttons give up autoDefault, or the one with the focus would
    // take Enter instead.
    use_->setDefault(true);
    for (QPushButton* b : {save_, delete_, import_, export_, close_}) b->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Machine Presets", this), 0, 0, 1, 2);
    layout->addWidget(edit_, 1, 0);
    layout->addWidget(list_, 2, 0, 6, 1);
    layout->addWidget(save_, 1, 1);
    layout->addWidget(delete_, 2, 1);
    layout->addWidget(import_, 3, 1);
    layout->addWidget(export_, 4, 1);
    layout->addWidget(preview_, 5, 1);
    layout->setRowStretch(6, 1);
    layout->addWidget(use_, 8, 0, Qt::AlignRight);
    layout->addWidget(close_, 8, 1);
    resize(330, 300);

    connect(list_, &QListWidget::currentRowChanged, this, &CPresetDialog::nameChosen);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { use(); });
    // textEdited fires for the user's typing but not for setText(), so the name that nameChosen()
    // fills in does not drop the selection again.
    connect(edit_, &QLineEdit::textEdited, this, [this] {
        // A typed name is no name of the list.
        model_->select(-1);
        const QSignalBlocker block(list_);
        list_->setCurrentRow(-1);
        list_->clearSelection();
        enableButtons();
    });
    connect(preview_, &QCheckBox::toggled, this, [this](bool on) { model_->preview = on; });
    connect(save_, &QPushButton::clicked, this, &CPresetDialog::save);
    connect(delete_, &QPushButton::clicked, this, &CPresetDialog::remove);
    connect(import_, &QPushButton::clicked, this, &CPresetDialog::importPresets);
    connect(export_, &QPushButton::clicked, this, &CPresetDialog::exportPreset);
    connect(use_, &QPushButton::clicked, this, &CPresetDialog::use);
    connect(close_, &QPushButton::clicked, this, &CPresetDialog::reject);
    // Comes after the connection, which is harmless here: the toggle writes back the value just
    // read from the model.
    preview_->setChecked(model_->preview);
    refill();
}

void CPresetDialog::refill() {
    // Clearing and filling the list can move its current row; unblocked, that would reach
    // nameChosen() and overwrite the model's selection before it is restored below.
    const QSignalBlocker block(list_);
    list_->clear();
    for (const Preset& p : model_->presets()) {
        // The first preset with an empty name ends the file's part of the list.
        if (p.name.empty()) break;
        list_->addItem(QString::fromStdString(p.name));
    }
    // The plug-in's own presets, after the file's: in italics, marked as the plug-in's.
    for (const PresetDialogModel::OwnPreset& p : model_->ownPresets()) {
        auto* item = new QListWidgetItem(QString::fromStdString(p.name) + OWN_MARK, list_);
        QFont font = item->font();
        font.setItalic(true);
        item->setFont(font);
        item->setToolTip("A preset of the plug-in's own: it can be used, not saved over or deleted");
    }
    // After a deletion the model's index may lie past the end of the list; then no row is made
    // current.
    list_->setCurrentRow(model_->selected() < list_->count() ? model_->selected() : -1);
    if (model_->selected() < 0) list_->clearSelection();
    enableButtons();
}

void CPresetDialog::enableButtons() {
    // Import and Use are left out below, as they stay available for the plug-in's own presets.
    const bool own = model_->isOwn(model_->selected());
    for (QPushButton* b : {save_, delete_, export_}) b->setEnabled(!own);
}

// Follows the list's current row. Row -1, no selection, leaves the text in the edit line as it is.
void CPresetDialog::nameChosen(int row) {
    model_->select(row);
    if (model_->isOwn(row)) {
        // The index counts from the end of the file's presets: with 5 of them, row 7 is own preset
        // 7 - 5 = 2. The name comes from the model because the item's text carries OWN_MARK.
        edit_->setText(QString::fromStdString(model_->ownPresets()[static_cast<size_t>(row) - model_->presets().size()].name));
    } else if (row >= 0) {
        edit_->setText(list_->item(row)->text());
    }
    enableButtons();
}

void CPresetDialog::save() {
    model_->save(edit_->text().toStdString());
    refill();
}

void CPresetDialog::remove() {
    model_->deleteSelected();
    // The edit line still holds the deleted preset's name, which refill() would not remove with
    // the list's signals blocked.
    edit_->clear();
    refill();
}

void CPresetDialog::importPresets() {
    const std::optional<std::string> path = chooseFile(false);
    if (!path) return;
    model_->importFrom(*path);
    refill();
}

void CPresetDialog::exportPreset() {
    if (model_->selected() < 0) {
        model_->exportTo({});  // shows that a preset has to be selected first
        return;
    }
    if (const std::optional<std::string> path = chooseFile(true)) model_->exportTo(*path);
}

// Closes through accept(), so the model's close(), which reject() calls, is not run after a use.
void CPresetDialog::use() {
    model_->use();
    QDialog::accept();
}

void CPresetDialog::reject() {
    model_->close();
    QDialog::reject();
}

std::optional<std::string> CPresetDialog::askForFile(bool save) {
    const QString dir = QString::fromStdString(directory_);
    // With DontConfirmOverwrite the file dialog returns an existing file's path without asking
    // about it.
    const QString path = save ? QFileDialog::getSaveFileName(this, "Export", dir, PRESET_FILTER, nullptr,
                                                             QFileDialog::DontConfirmOverwrite)
                              : QFileDialog::getOpenFileName(this, "Import", dir, PRESET_FILTER);
    // Qt returns an empty path when the user cancels.
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

void runPresetDialog(PresetTarget& target, Configuration& configuration, std::function<void()> repaint,
                     QWidget* parent, std::vector<PresetDialogModel::OwnPreset> ownPresets) {
    // The model needs a sink before the dialog exists, so messages start over `parent` and move
    // over the dialog once it is constructed.
    MessageBoxSink messages(parent);
    PresetDialogModel model(target, messages);
    model.setOwnPresets(std::move(ownPresets));
    model.repaint = std::move(repaint);
    // The own presets and the callback are set before open(), and open() runs before the dialog is
    // constructed, because its constructor already reads the preview flag, the names and the
    // selection.
    model.open();
    const std::string& directory = target.isVst() ? configuration.currentVstDir() : configuration.currentPluginDir();
    CPresetDialog dialog(model, directory, parent);
    messages.setParent(&dialog);
    dialog.exec();
}

} // namespace vantor
