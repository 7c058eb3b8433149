#pragma once
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/plugin_windows/preset_dialog_model.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vantor {

class Configuration;
class PresetTarget;

// "Machine Presets" over a PresetDialogModel: the names with an edit line above them, Save, Delete,
// Import, Export, Preview, Use and Close. Modal; built anew each time. User-interface thread.
class CPresetDialog final : public QDialog {
    Q_OBJECT
public:
    // `directory` is where the import and export file dialogs start.
    CPresetDialog(PresetDialogModel& model, std::string directory, QWidget* parent = nullptr);

    // The file dialogs: an existing preset file to import (`save` false), or one to export to.
    // Replaceable for tests; the default asks with Qt's file dialogs.
    std::function<std::optional<std::string>(bool save)> chooseFile;

    QLineEdit& nameEdit() const { return *edit_; }
    QListWidget& names() const { return *list_; }
    QCheckBox& previewBox() const { return *preview_; }
    QPushButton& saveButton() const { return *save_; }
    QPushButton& deleteButton() const { return *delete_; }
    QPushButton& importButton() const { return *import_; }
    QPushButton& exportButton() const { return *export_; }
    QPushButton& useButton() const { return *use_; }
    QPushButton& closeButton() const { return *close_; }

    // The list filled anew from the model, its selection the model's.
    void refill();
    void reject() override;  // "&Close", Escape and the window's close button

private:
    void nameChosen(int row);
    // Save, Delete and Export are off while a plug-in's own preset is selected.
    void enableButtons();
    void save();
    void remove();
    void importPresets();
    void exportPreset();
    void use();
    std::optional<std::string> askForFile(bool save);

    PresetDialogModel* model_;
    std::string directory_;
    QLineEdit* edit_;
    QListWidget* list_;
    QCheckBox* preview_;
    QPushButton* save_;
    QPushButton* delete_;
    QPushButton* import_;
    QPushButton* export_;
    QPushButton* use_;
    QPushButton* close_;
};

// Opens the preset dialog of `target` (messages shown over the dialog), its file dialogs in the
// configuration's current plug-in or VST directory; `repaint` repaints the parameter window. Returns
// when the dialog has closed. `ownPresets`: the plug-in's own presets, listed after the file's.
void runPresetDialog(PresetTarget& target, Configuration& configuration, std::function<void()> repaint,
                     QWidget* parent, std::vector<PresetDialogModel::OwnPreset> ownPresets = {});

} // namespace vantor
