#pragma once
#include <QWidget>

#include "editor/vst_editor/default_vst_gui.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QSlider;

namespace vantor {

// The generic form of a VST machine's parameter window (228 × 338): the program list on top, the
// current parameter's slider at the left beside the parameter list, and its text line at the bottom.
// Thin over DefaultVstGui. User-interface thread.
class CDefaultVstGui final : public QWidget {
    Q_OBJECT
public:
    CDefaultVstGui(VstControls& plugin, ParameterSource& parameters, ParameterEdits& edits, QWidget* parent = nullptr);

    DefaultVstGui& model() { return model_; }
    QComboBox* programList() const { return programs_; }
    QListWidget* parameterList() const { return parameters_; }
    QSlider* slider() const { return slider_; }
    QLineEdit* textLine() const { return text_; }

    // Shows the plug-in's programs, parameters and the current parameter's value anew.
    void refresh();
    // Shows the current parameter's value anew (the slider and the text line, where they changed).
    void showCurrentParameter();

protected:
    // The form shows the plug-in's current value whenever it is drawn (the plug-in's own editor and
    // pattern tweaks change it); drawing never changes the plug-in.
    void paintEvent(QPaintEvent* event) override;

signals:
    // The user chose a program or a parameter, or moved the slider (the window focuses its left pane).
    void acted();

private:
    DefaultVstGui model_;
    QComboBox* programs_;
    QListWidget* parameters_;
    QSlider* slider_;
    QLineEdit* text_;
    bool showing_ = false;  // the form itself moves the controls: no user action
};

} // namespace vantor
