#pragma once
#include <QDialog>
#include <functional>
#include <vector>

#include "editor/machines/machine_view_listener.h"
#include "plugins/library/catalogue_entry.h"
#include "editor/machines/new_machine_tree.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vantor {

// Where the New Machine dialog finds the plug-ins: the catalogue's entries, "Refresh" (which
// scans the plug-in directories again) and what to tell about the directories (one that does not
// exist). Without them the dialog offers the built-in machines.
struct MachineCatalogueAccess {
    std::function<std::vector<CatalogueEntry>()> entries;
    std::function<void()> refresh;
    std::function<std::vector<std::string>()> notes;
};

// "New Machine": the Gear Browser tree in either sort order, the chosen machine's name,
// description and version, and "Refresh". OK (or a double click on a machine) returns the choice.
class CNewMachineDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CNewMachineDlg(MachineCatalogueAccess catalogue, QWidget* parent = nullptr);

    // The machine chosen when the dialog was accepted (type -1: none).
    NewMachineChoice choice() const;

    QTreeWidget* tree() const { return tree_; }
    // The tree item showing `text` (null when none does).
    QTreeWidgetItem* findItem(const QString& text) const;
    QString field(const char* name) const;
    QRadioButton* byType() const { return byType_; }
    QRadioButton* byClass() const { return byClass_; }
    QLabel* notes() const { return notes_; }

private:
    void rebuild();
    void selectionChanged();

    MachineCatalogueAccess catalogue_;
    NewMachineTree model_;
    QTreeWidget* tree_;
    QLineEdit* name_;
    QLineEdit* description_;
    QLineEdit* version_;
    QRadioButton* byType_;
    QRadioButton* byClass_;
    QLabel* notes_;
};

} // namespace vantor
