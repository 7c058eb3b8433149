/*
 * Lays out four controls at fixed places and keeps them in step with a DefaultVstGui model. A user
 * action goes to the model first, then the controls are read back from it and acted is emitted.
 * The model can also change from elsewhere, so painting reads the current parameter again. While
 * the form moves its own list and slider, showing_ is set and their handlers return early, which
 * keeps a display update from becoming an edit.
 */
#include "ui/vst_editor/default_vst_gui_widget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSlider>

namespace vantor {

namespace {

constexpr int MARGIN = 4;
constexpr int LINE_HEIGHT = 22;
constexpr int SLIDER_WIDTH = 24;

} // namespace

CDefaultVstGui::CDefaultVstGui(VstControls& plugin, ParameterSource& parameters, ParameterEdits& edits, QWidget* parent)
    : QWidget(parent),
      model_(plugin, parameters, edits),
      programs_(new QComboBox(this)),
      parameters_(new QListWidget(this)),
      slider_(new QSlider(Qt::Vertical, this)),
      text_(new QLineEdit(this)) {
    setFixedSize(DefaultVstGui::WIDTH, DefaultVstGui::HEIGHT);
    // With a form of 228 by 338, inner is 220, middleTop 30 and middleHeight 278. The list starts
    // at x 32 and is 192 wide, and the text line runs from y 312 to 334, leaving the margin of 4.
    const int inner = DefaultVstGui::WIDTH - 2 * MARGIN;
    const int middleTop = MARGIN + LINE_HEIGHT + MARGIN;
    const int middleHeight = DefaultVstGui::HEIGHT - middleTop - LINE_HEIGHT - 2 * MARGIN;
    programs_->setGeometry(MARGIN, MARGIN, inner, LINE_HEIGHT);
    slider_->setGeometry(MARGIN, middleTop, SLIDER_WIDTH, middleHeight);
    parameters_->setGeometry(MARGIN + SLIDER_WIDTH + MARGIN, middleTop, inner - SLIDER_WIDTH - MARGIN, middleHeight);
    text_->setGeometry(MARGIN, middleTop + middleHeight + MARGIN, inner, LINE_HEIGHT);
    text_->setReadOnly(true);
    // The form's positions count from the top (1.0); Qt's vertical slider counts from the bottom.
    slider_->setRange(0, DefaultVstGui::SLIDER_MAX);
    slider_->setInvertedAppearance(true);
    // Makes keys and wheel match the turned slider, so that page up moves towards the top, where
    // the minimum now is.
    slider_->setInvertedControls(true);

    // activated comes from the user only, not from setCurrentIndex, so this handler needs no
    // showing_ check. The full refresh is needed because another program can change every
    // parameter's value.
    connect(programs_, &QComboBox::activated, this, [this](int entry) {
        model_.chooseProgram(entry);
        refresh();
        emit acted();
    });
    connect(parameters_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means no current row, as when the list is cleared.
        if (showing_ || row < 0) return;
        model_.chooseParameter(row);
        showCurrentParameter();
        emit acted();
    });
    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        if (showing_) return;
        model_.moveSlider(position);
        // The slider already stands where the user put it, so only the text is read back.
        text_->setText(QString::fromStdString(model_.textLine()));
        emit acted();
    });
    refresh();
}

void CDefaultVstGui::refresh() {
    showing_ = true;
    programs_->clear();
    for (const std::string& entry : model_.programEntries()) programs_->addItem(QString::fromStdString(entry));
    programs_->setCurrentIndex(model_.selectedProgram());
    const std::vector<std::string> entries = model_.parameterEntries();
    // With an unchanged count the texts are replaced in place, which keeps the current row and the
    // scroll position.
    if (parameters_->count() != static_cast<int>(entries.size())) {
        parameters_->clear();
        for (const std::string& entry : entries) parameters_->addItem(QString::fromStdString(entry));
    } else {
        for (int i = 0; i < parameters_->count(); ++i) parameters_->item(i)->setText(QString::fromStdString(entries[i]));
    }
    // Cleared before the call, because showCurrentParameter sets and clears the flag itself;
    // called within the guarded part, it would end the guard early.
    showing_ = false;
    showCurrentParameter();
}

void CDefaultVstGui::showCurrentParameter() {
    showing_ = true;
    // The model's parameter may lie beyond the list, for example when the plug-in has no
    // parameters; the selection then stays as it is.
    if (model_.currentParameter() < parameters_->count() && parameters_->currentRow() != model_.currentParameter())
        parameters_->setCurrentRow(model_.currentParameter());
    slider_->setValue(model_.sliderPosition());
    const QString text = QString::fromStdString(model_.textLine());
    // setText would drop the user's text selection and ask for a repaint even for equal text, and
    // this runs on every paint.
    if (text_->text() != text) text_->setText(text);
    showing_ = false;
}

void CDefaultVstGui::paintEvent(QPaintEvent* event) {
    showCurrentParameter();
    QWidget::paintEvent(event);
}

} // namespace vantor
