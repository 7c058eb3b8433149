/*
 * Edits the two envelopes and the filter settings of one instrument through a model the dialog
 * owns. The constructor builds each row from the model's values, files its slider and text under
 * the control's enum value, and sets ready_ last to let the handlers write. From then on a slider
 * move goes to the model first; its text and, for an envelope control, its panel follow.
 */
#include "ui/instruments/envelope_editor_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include "ui/instruments/envelope_panel.h"

namespace vantor {

namespace {

// Indexed by the control's enum value, so both must keep the same order; the text label adds a
// suffix, as in "cutoffText".
const char* const CONTROL_NAMES[ENVELOPE_CONTROLS] = {
    "ampAttack",    "ampDecay",    "ampSustain",    "ampRelease", "filterAttack",  "filterDecay",
    "filterSustain", "filterRelease", "cutoff", "resonance", "envelopeAmount",
};

// Relies on the amplitude controls coming first in the enum; cutoff, resonance and envelope amount
// fail both tests and so redraw no panel.
bool isAmplitude(EnvelopeControl c) { return c <= EnvelopeControl::AmpRelease; }
bool isFilterEnvelope(EnvelopeControl c) {
    return c >= EnvelopeControl::FilterAttack && c <= EnvelopeControl::FilterRelease;
}

} // namespace

CEnvelopeEditorDlg::CEnvelopeEditorDlg(Song& song, QWidget* parent) : QDialog(parent), model_(song) {
    setObjectName("CEnvelopeEditorDlg");
    setWindowTitle("Envelope Editor");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    amplitude_ = new CEnvelopePanel(QColor(0x88, 0x76, 0xCC), this);
    filter_ = new CEnvelopePanel(QColor(0xCC, 0x22, 0x44), this);
    layout->addWidget(envelopeGroup("Amplitude", amplitude_, EnvelopeControl::AmpAttack));
    layout->addWidget(envelopeGroup("Filter", filter_, EnvelopeControl::FilterAttack));

    auto* settings = new QGroupBox("Filter settings", this);
    auto* grid = new QGridLayout(settings);
    addSlider(*grid, 0, "Cut Off", EnvelopeControl::Cutoff);
    addSlider(*grid, 1, "Q", EnvelopeControl::Resonance);
    addSlider(*grid, 2, "Envelope", EnvelopeControl::EnvelopeAmount);
    auto* mode = new QComboBox(settings);
    mode->setObjectName("filterMode");
    for (const char* item : FILTER_MODE_TEXTS) mode->addItem(item);
    // A mode outside the list shows as no selection. The handler is connected afterwards, so
    // filling the box and this choice write nothing to the model.
    mode->setCurrentIndex(model_.filterMode() >= 0 && model_.filterMode() < mode->count() ? model_.filterMode() : -1);
    grid->addWidget(new QLabel("Filter Mode", settings), 3, 0);
    grid->addWidget(mode, 3, 1);
    connect(mode, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (ready_) model_.setFilterMode(i);
    });
    layout->addWidget(settings);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    amplitude_->showShape(model_.amplitudeShape());
    filter_->showShape(model_.filterShape());
    ready_ = true;
}

QWidget* CEnvelopeEditorDlg::envelopeGroup(const char* title, CEnvelopePanel* panel, EnvelopeControl first) {
    auto* group = new QGroupBox(title, this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(panel, 0, 0, 1, 3);
    const char* captions[] = {"Attack", "Decay", "Sustain Level", "Release"};
    // Counts on attack, decay, sustain and release being consecutive enum values from `first`; the
    // panel has row 0, so they take rows 1 to 4.
    for (int i = 0; i < 4; ++i)
        addSlider(*grid, i + 1, captions[i], static_cast<EnvelopeControl>(static_cast<int>(first) + i));
    return group;
}

void CEnvelopeEditorDlg::addSlider(QGridLayout& grid, int row, const char* caption, EnvelopeControl control) {
    const size_t index = static_cast<size_t>(control);
    const SliderRange range = sliderRange(control);
    auto* s = new QSlider(Qt::Horizontal, grid.parentWidget());
    s->setObjectName(CONTROL_NAMES[index]);
    s->setRange(range.minimum, range.maximum);
    // A range of 0 to 127 would give 127 / 32 = 3; a span under 32 would give 0, hence the floor
    // of 1.
    s->setPageStep(std::max(1, (range.maximum - range.minimum) / 32));
    // Must follow setRange, whose limits clamp the value; the signal is connected last, so this
    // initial value is not sent back to the model.
    s->setValue(model_.value(control));
    auto* t = new QLabel(QString::fromStdString(valueText(control, model_.value(control))), grid.parentWidget());
    t->setObjectName(QString(CONTROL_NAMES[index]) + "Text");
    t->setMinimumWidth(t->fontMetrics().horizontalAdvance("0000.00 ms.") + 4);
    grid.addWidget(new QLabel(caption, grid.parentWidget()), row, 0);
    grid.addWidget(s, row, 1);
    grid.addWidget(t, row, 2);
    sliders_[index] = s;
    texts_[index] = t;
    connect(s, &QSlider::valueChanged, this, [this, control](int v) { changed(control, v); });
}

void CEnvelopeEditorDlg::changed(EnvelopeControl control, int value) {
    if (!ready_) return;
    model_.setValue(control, value);
    texts_[static_cast<size_t>(control)]->setText(QString::fromStdString(valueText(control, value)));
    if (isAmplitude(control)) amplitude_->showShape(model_.amplitudeShape());
    if (isFilterEnvelope(control)) filter_->showShape(model_.filterShape());
}

} // namespace vantor
