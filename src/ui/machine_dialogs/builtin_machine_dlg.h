#pragma once
#include <QDialog>
#include <initializer_list>
#include <memory>
#include <vector>

#include "editor/machine_dialogs/machine_dialog.h"
#include "ui/machine_dialogs/slider_row.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLayout;
class QPushButton;

namespace vantor {

// The frame every built-in machine's dialog shares: it makes the model's controls (slider rows,
// combos, buttons, fixed texts), hands every move, choice and press to the model, and shows the
// positions and texts the model then holds. Each dialog's own class only lays the controls out and
// then calls finishOpening. Modal, on the user-interface thread; nothing to commit when it closes.
class CBuiltinMachineDlg : public QDialog {
    Q_OBJECT
public:
    ~CBuiltinMachineDlg() override;

    MachineDialog& model() { return *model_; }
    QSlider* slider(int index) const { return rows_.at(index).slider(); }
    QLabel* valueLabel(int index, int k = 0) const { return rows_.at(index).text(k); }
    QComboBox* combo(int index) const { return combos_.at(index); }
    QPushButton* button(int index) const { return buttons_.at(index); }
    QLabel* caption(int index) const { return captions_.at(index); }

protected:
    CBuiltinMachineDlg(std::unique_ptr<MachineDialog> model, QWidget* parent);

    // Layout helpers for the dialogs' own classes.
    // Horizontal sliders one under the other: label | slider | texts.
    QGridLayout* rowsOf(std::initializer_list<int> sliders);
    // Vertical sliders side by side, each with its label above and its texts below.
    QHBoxLayout* columnsOf(std::initializer_list<int> sliders);
    // Holds a grid column's width and spacing where no row fills it.
    QWidget* placeholder(int width);
    // A combo with its label before it.
    QHBoxLayout* comboRow(int combo);
    QGroupBox* groupBox(int group, QLayout* content);
    // Buttons side by side, with room before them when `alignRight`.
    QHBoxLayout* buttonRow(std::initializer_list<int> buttons, bool alignRight);

    // Opens the model (every control at the machine's values, the first reports, ready), shows it,
    // sets the title, and from then on passes the controls' changes on.
    void finishOpening();

private:
    void showControls();
    // Ctrl+Z and Ctrl+Y (Ctrl+Shift+Z) undo and redo in the song's history, the controls following.
    void passUndoKeys();

    std::unique_ptr<MachineDialog> model_;
    std::vector<SliderRow> rows_;
    std::vector<QComboBox*> combos_;
    std::vector<QPushButton*> buttons_;
    std::vector<QLabel*> captions_;
    // The widest label and texts of the horizontal rows, so that rows in different groups line up.
    int labelWidth_ = 0;
    int textWidths_[2] = {};
};

} // namespace vantor
