/*
 * Assembles a plug-in's parameter window from a left pane, either the plug-in's own editor or a
 * knob panel, and a generic form on the right. Signals keep the sides in step: form actions redraw
 * the knobs, while knob changes and the editor's idle ticks update the form. The window has a
 * fixed size, recomputed by fitToPanes when the editor is resized. Keys reaching the window go to
 * the machine's keyboard only while the left pane has focus. The editor must be closed before the
 * controls it uses are destroyed.
 */
#include "ui/vst_editor/vst_editor_dlg.h"

#include <QGuiApplication>
#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QVBoxLayout>

#include "config/configuration.h"
#include "plugins/vst/vst_preset_target.h"
#include "ui/keyboard/virtual_key_translator.h"
#include "ui/plugins/knob_panel_widget.h"
#include "ui/plugins/preset_dialog.h"
#include "ui/vst_editor/default_vst_gui_widget.h"
#include "ui/vst_editor/vst_gui.h"

namespace vantor {

// The answer goes to the model at construction and takes part in the choice between editor and
// knob panel.
bool CVstEditorDlg::canHostEditors() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

CVstEditorDlg::CVstEditorDlg(Song& song, Configuration& configuration, int32_t slot, VstPlugin& plugin,
                             ParameterEdits& edits, QWidget* parent)
    : QMainWindow(parent, Qt::Dialog),  // kept above the main window
      configuration_(&configuration),
      controls_(plugin, slot),
      model_(song, controls_, edits, canHostEditors()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(model_.title()));
    createMenus();
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setChildrenCollapsible(false);
    left_ = createLeftPane();
    splitter_->addWidget(left_);
    form_ = new CDefaultVstGui(controls_, model_.parameters(), edits, splitter_);
    splitter_->addWidget(form_);
    setCentralWidget(splitter_);
    connect(form_, &CDefaultVstGui::acted, this, [this] {
        if (knobs_) knobs_->update();
        focusLeftPane();
    });
    // The resized signal is connected only once CVstGui has been constructed, so a size the editor
    // asks for while opening is picked up here.
    fitToPanes();
    focusLeftPane();
}

// The editor's destructor calls into controls_. Left to Qt's child cleanup, it would run after
// that member is gone.
CVstEditorDlg::~CVstEditorDlg() { closeEditor(); }

// Runs from closeEvent and again from the destructor; the null check makes the second call do
// nothing.
void CVstEditorDlg::closeEditor() {
    if (!editor_) return;
    // Clears the alias as well, so that fitToPanes and the focus methods do not touch a deleted
    // widget. A knob pane stays in place.
    if (left_ == editor_) left_ = nullptr;
    delete editor_;
    editor_ = nullptr;
}

void CVstEditorDlg::closeEvent(QCloseEvent* event) {
    closeEditor();
    QMainWindow::closeEvent(event);
}

void CVstEditorDlg::createMenus() {
    QMenu* parameters = menuBar()->addMenu("&Parameters");
    reset_ = parameters->addAction("&Reset Parameters");  // no action in this window
    random_ = parameters->addAction("R&andom Parameters");
    connect(random_, &QAction::triggered, this, &CVstEditorDlg::randomParameters);
    parameters->addSeparator();
    presets_ = parameters->addAction("&Open Presets Dialog");
    connect(presets_, &QAction::triggered, this, &CVstEditorDlg::openPresetDialog);
}

QWidget* CVstEditorDlg::createLeftPane() {
    const PaneSize size = model_.leftPaneSize();
    if (model_.showsOwnEditor()) {
        editor_ = new CVstGui(controls_, size, splitter_);
        connect(editor_, &CVstGui::resized, this, &CVstEditorDlg::fitToPanes);
        // The form follows what the user does in the plug-in's own editor.
        connect(editor_, &CVstGui::idled, this, [this] { form_->showCurrentParameter(); });
        return editor_;
    }
    // Created without a parent: it gets one when it is added to the splitter, or to the column
    // under the note.
    knobs_ = new KnobPanelWidget(model_.panel(), nullptr);
    knobs_->setKeyboardPlay(&model_.keyboard(), configuration_);
    connect(knobs_, &KnobPanelWidget::parametersChanged, this, [this] { form_->refresh(); });
    if (!model_.editorUnavailable()) return knobs_;
    auto* pane = new QWidget(splitter_);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    note_ = new QLabel(VstMachineWindow::editorUnavailableNote(), pane);
    note_->setWordWrap(true);
    note_->setMargin(4);
    column->addWidget(note_);
    column->addWidget(knobs_);
    column->addStretch();
    return pane;
}

QWidget* CVstEditorDlg::leftPane() const { return left_; }

void CVstEditorDlg::fitToPanes() {
    QWidget* left = leftPane();
    if (!left) return;
    // The editor pane has already sized itself in layout pixels, so its widget size is used; the
    // knob panel's size comes from the model.
    PaneSize pane = model_.showsOwnEditor() ? PaneSize{left->width(), left->height()}
                                            : PaneSize{model_.panel().width(), model_.panel().height()};
    if (note_) {
        // The note is at least one knob cell wide, even over a narrower panel, and its wrapped
        // height is added. If CELL_WIDTH is at most 300, a 300 by 200 panel under a note 40 high
        // gives 300 by 240.
        note_->setFixedWidth(std::max(pane.width, knob::CELL_WIDTH));
        pane = {note_->width(), pane.height + note_->heightForWidth(note_->width())};
    }
    left->setFixedSize(pane.width, pane.height);
    const PaneSize client = vstEditorClientSize(pane, splitter_->handleWidth(), menuBar()->sizeHint().height());
    setFixedSize(client.width, client.height);
}

void CVstEditorDlg::focusLeftPane() {
    // With the note shown, left_ is only a plain container, so focus goes to the knob panel inside
    // it.
    if (knobs_)
        knobs_->setFocus();
    else if (left_)
        left_->setFocus();
}

bool CVstEditorDlg::leftPaneHasFocus() const {
    const QWidget* focus = focusWidget();
    // isAncestorOf is false for the widget itself, so the pane is compared separately.
    return focus && left_ && (focus == left_ || left_->isAncestorOf(focus));
}

void CVstEditorDlg::randomParameters() {
    model_.randomize();
    refreshParameters();
}

void CVstEditorDlg::openPresetDialog() {
    VstPresetTarget target(controls_.plugin());
    // The callback repaints only the knobs; the form catches up in refreshParameters once the call
    // returns.
    runPresetDialog(target, *configuration_, [this] { if (knobs_) knobs_->repaint(); }, this);
    refreshParameters();
    focusLeftPane();
}

void CVstEditorDlg::refreshParameters() {
    form_->refresh();
    if (knobs_) knobs_->update();
}

// The editor pane's keys arrive here (the knob panel plays its own).
void CVstEditorDlg::keyPressEvent(QKeyEvent* event) {
    if (!leftPaneHasFocus()) return QMainWindow::keyPressEvent(event);
    // Read at each key, so a changed keyboard mode applies from the next stroke.
    const int32_t layout = configuration_->keyboardMode;
    const VirtualKeyStroke stroke = virtualKeyStroke(*event, layout);
    // Keys the machine's keyboard does not take go on to the default handling.
    if (!model_.keyboard().keyPress(stroke.virtualKey, stroke.shift, event->isAutoRepeat(), layout))
        QMainWindow::keyPressEvent(event);
}

void CVstEditorDlg::keyReleaseEvent(QKeyEvent* event) {
    if (!leftPaneHasFocus()) return QMainWindow::keyReleaseEvent(event);
    const int32_t layout = configuration_->keyboardMode;
    // The release is translated with the same layout setting as the press, so that it names the
    // same virtual key.
    model_.keyboard().keyRelease(virtualKeyStroke(*event, layout).virtualKey, event->isAutoRepeat(),
                                 configuration_->option(RELEASE_PREVIEWS));
}

} // namespace vantor
