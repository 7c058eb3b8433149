/*
 * Shows the machine tree that `model_` computes and hands back the machine picked in it. rebuild()
 * feeds the catalogue's entries to the model and copies its flat item list into the tree widget;
 * each widget item carries its index in that list, by which selectionChanged() tells the model
 * what is current. The text fields and choice() then read from the model, not from the widgets.
 * The sort order is shared by the dialogs of one run.
 */
#include "ui/machines/new_machine_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "engine/song/machine_type.h"
#include "ui/machines/new_machine_images.h"

namespace vantor {

namespace {
// The sort order lasts for the run and is not stored.
bool sortByClassForTheRun = false;
} // namespace

CNewMachineDlg::CNewMachineDlg(MachineCatalogueAccess catalogue, QWidget* parent)
    : QDialog(parent), catalogue_(std::move(catalogue)) {
    setObjectName("CNewMachineDlg");
    setWindowTitle("New Machine");
    auto* layout = new QHBoxLayout(this);

    auto* browser = new QVBoxLayout;
    browser->addWidget(new QLabel("Gear Browser", this));
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    tree_->setIconSize(QSize(16, 16));
    tree_->setMinimumSize(240, 300);
    tree_->setTextElideMode(Qt::ElideMiddle);  // a file name told apart at the end stays in sight
    browser->addWidget(tree_);
    layout->addLayout(browser, 1);

    auto* side = new QVBoxLayout;
    auto* properties = new QGroupBox("Machine Properties", this);
    auto* form = new QFormLayout(properties);
    // The label doubles as the object name by which field(name) finds the edit again, so renaming
    // a label changes what callers must ask for.
    auto field = [&](const char* label) {
        auto* edit = new QLineEdit(properties);
        edit->setObjectName(label);
        edit->setReadOnly(true);
        edit->setMinimumWidth(300);
        form->addRow(label, edit);
        return edit;
    };
    name_ = field("Name");
    description_ = field("Description");
    version_ = field("Version");
    side->addWidget(properties);

    auto* sort = new QGroupBox("Sort Machines", this);
    auto* sortLayout = new QVBoxLayout(sort);
    byType_ = new QRadioButton("By Type of Plugin", sort);
    byClass_ = new QRadioButton("By Class of Machine", sort);
    sortLayout->addWidget(byType_);
    sortLayout->addWidget(byClass_);
    (sortByClassForTheRun ? byClass_ : byType_)->setChecked(true);
    side->addWidget(sort);
    notes_ = new QLabel(this);
    notes_->setObjectName("notes");
    notes_->setWordWrap(true);
    notes_->setMaximumWidth(420);
    side->addWidget(notes_);
    side->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* refresh = buttons->addButton("Refresh", QDialogButtonBox::ActionRole);
    side->addWidget(buttons);
    layout->addLayout(side);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(refresh, &QPushButton::clicked, this, [this] {
        // Any of the catalogue's functions may be empty, and calling an empty std::function
        // throws, so each is tested first.
        if (catalogue_.refresh) catalogue_.refresh();
        rebuild();
    });
    auto sortBy = [this](bool byClass) {
        sortByClassForTheRun = byClass;
        rebuild();
    };
    // A switch makes both buttons emit toggled; acting on the one turned on rebuilds the tree
    // once. The initial button was checked before these connections, so it triggers nothing.
    connect(byType_, &QRadioButton::toggled, this, [sortBy](bool on) { if (on) sortBy(false); });
    connect(byClass_, &QRadioButton::toggled, this, [sortBy](bool on) { if (on) sortBy(true); });
    connect(tree_, &QTreeWidget::currentItemChanged, this, &CNewMachineDlg::selectionChanged);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] {
        // A double click on a row the model cannot confirm leaves the dialog open.
        if (model_.canConfirm()) accept();
    });
    rebuild();
}

// The sort order must be set before build(), which arranges the items by it.
void CNewMachineDlg::rebuild() {
    model_.sortByClass = sortByClassForTheRun;
    model_.build(catalogue_.entries ? catalogue_.entries() : std::vector<CatalogueEntry>{});
    QStringList notes;
    if (catalogue_.notes)
        for (const std::string& note : catalogue_.notes()) notes << QString::fromStdString(note);
    notes_->setText(notes.join('\n'));
    // Without notes the label is hidden and takes no room in the layout.
    notes_->setVisible(!notes.isEmpty());
    // The model already holds the new items while the tree still shows the old ones. Without the
    // blocker, clear() and setCurrentItem() could run selectionChanged() in between and select a
    // stale index.
    const QSignalBlocker quiet(tree_);
    tree_->clear();
    std::vector<QTreeWidgetItem*> made;
    for (const MachineTreeItem& item : model_.items()) {
        // A parent must come before its children in the model's list, since `made` holds just the
        // items created so far; a negative parent means a top-level row.
        QTreeWidgetItem* w = item.parent < 0 ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(made[item.parent]);
        w->setText(0, QString::fromStdString(item.text));
        w->setIcon(0, newMachineImage(item.image));
        // Taken before the push_back, so the size is this item's own index: the third item gets 2.
        w->setData(0, Qt::UserRole, static_cast<int>(made.size()));
        if (item.kind == MachineTreeItem::Kind::Entry) w->setToolTip(0, QString::fromStdString(model_.entryPath(item)));
        made.push_back(w);
    }
    tree_->expandAll();
    // When the model has nothing selected, the first row becomes current.
    if (!made.empty()) tree_->setCurrentItem(made[model_.selectedItem() >= 0 ? model_.selectedItem() : 0]);
    // Called by hand because the tree's signals are blocked; it also refreshes the fields when the
    // tree is empty.
    selectionChanged();
}

// With no current row the model's selection is left as it is, and the fields are still rewritten
// from it.
void CNewMachineDlg::selectionChanged() {
    const QTreeWidgetItem* current = tree_->currentItem();
    if (current) model_.select(current->data(0, Qt::UserRole).toInt());
    name_->setText(QString::fromStdString(model_.nameText()));
    description_->setText(QString::fromStdString(model_.descriptionText()));
    version_->setText(QString::fromStdString(model_.versionText()));
}

// The path is passed on for plug-in types alone; other machines get an empty one.
NewMachineChoice CNewMachineDlg::choice() const {
    const int32_t type = model_.chosenType();
    const bool plugin = type == MACHINE_PLUGIN || isVstType(type) || isLv2Type(type);
    return {type, plugin ? model_.chosenPath() : std::string(), model_.chosenGenerator()};
}

// Searches nested rows too and wants the whole text to match; of several matches the first is
// returned.
QTreeWidgetItem* CNewMachineDlg::findItem(const QString& text) const {
    const auto found = tree_->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

QString CNewMachineDlg::field(const char* name) const {
    const auto* edit = findChild<QLineEdit*>(name);
    return edit ? edit->text() : QString();
}

} // namespace vantor
