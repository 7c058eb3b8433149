/*
 * Lays out one row of controls and turns each use into a signal. The constructor does all the
 * wiring: a step display or button emits its change signal, and the buttons and the check box then
 * emit done so that the focus can go back. Nothing here alters the tempo or the wrap setting; the
 * new values come back through showTempo and showWrapAround.
 */
#include "ui/main/tempo_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

#include "ui/main/bar_controls.h"
#include "ui/level_meter_widget.h"

namespace vantor {

CTempoBar::CTempoBar(QWidget* parent) : QWidget(parent) {
    setObjectName("controlBar1");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(2);

    // Listed in the order of the row, left to right; the loop below slips the tempo display in
    // between -1 and +1.
    const struct { int number, step; bool right, twice; const char* tip; } tempoButtons[] = {
        {1014, -10, false, true, "Tempo -10"}, {1013, -1, false, false, "Tempo -1"},
        {1011, 1, true, false, "Tempo +1"},    {1012, 10, true, true, "Tempo +10"},
    };
    // Alt with the underlined letter gives a display the keyboard (arrows, Page Up and Down).
    auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    CStepDisplay* tempo = stepDisplay(this, 1025, "0000", 10);
    tempo_ = tempo;
    connect(tempo, &CStepDisplay::step, this, &CTempoBar::tempoStep);
    connect(tempo, &CStepDisplay::done, this, &CTempoBar::done);
    row->addWidget(label("Te&mpo", tempo));
    for (const auto& b : tempoButtons) {
        // The display goes in just before button 1011, which gives -10, -1, display, +1, +10.
        if (b.number == 1011) row->addWidget(tempo_);
        QToolButton* button = arrowButton(this, b.number, b.right, b.twice, b.tip);
        // The step is copied into the lambda because b refers to a local table that is gone once
        // the constructor returns.
        connect(button, &QToolButton::clicked, this, [this, step = b.step] {
            emit tempoStep(step);
            emit done();
        });
        row->addWidget(button);
    }

    row->addSpacing(10);
    CStepDisplay* ticks = stepDisplay(this, 1024, "000", 4);
    ticks_ = ticks;
    connect(ticks, &CStepDisplay::step, this, &CTempoBar::ticksPerBeatStep);
    connect(ticks, &CStepDisplay::done, this, &CTempoBar::done);
    row->addWidget(label("Tic&ks per beat", ticks));
    QToolButton* fewer = arrowButton(this, 1212, false, false, "Ticks per beat -1");
    QToolButton* more = arrowButton(this, 1213, true, false, "Ticks per beat +1");
    connect(fewer, &QToolButton::clicked, this, [this] {
        emit ticksPerBeatStep(-1);
        emit done();
    });
    connect(more, &QToolButton::clicked, this, [this] {
        emit ticksPerBeatStep(1);
        emit done();
    });
    row->addWidget(fewer);
    row->addWidget(ticks_);
    row->addWidget(more);

    row->addSpacing(10);
    wrap_ = new QCheckBox("Wrap &Around", this);
    wrap_->setObjectName(controlName(1222));
    wrap_->setFocusPolicy(Qt::NoFocus);
    // Listens to clicked, not toggled: setChecked in showWrapAround emits no clicked, so showing a
    // state is not reported back as a gesture.
    connect(wrap_, &QCheckBox::clicked, this, [this](bool on) {
        emit wrapAroundChanged(on);
        emit done();
    });
    row->addWidget(wrap_);

    row->addSpacing(10);
    row->addWidget(new QLabel("VU", this));
    meter_ = new CLevelMeter(this);
    meter_->setObjectName("levelMeter");
    row->addWidget(meter_);
    lamp_ = new CClipLamp(this);
    lamp_->setObjectName(controlName(1154));
    row->addWidget(lamp_);
    QToolButton* reset = textButton(this, 1155, "Clip", "Clear the clip lamp");
    connect(reset, &QToolButton::clicked, this, [this] {
        emit clipReset();
        emit done();
    });
    row->addWidget(reset);
}

void CTempoBar::showTempo(int32_t bpm, int32_t ticksPerBeat) {
    tempo_->setText(QString::number(bpm));
    ticks_->setText(QString::number(ticksPerBeat));
}

void CTempoBar::showWrapAround(bool on) { wrap_->setChecked(on); }

} // namespace vantor
