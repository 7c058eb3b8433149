#include "ui/main/view_stand_in.h"

#include <QPainter>

#include "config/configuration.h"

namespace vantor {

CViewStandIn::CViewStandIn(Song& song, Player& player, Configuration& configuration, MessageSink& messages,
                           QWidget* parent)
    : QWidget(parent), configuration_(configuration), messages_(messages), editor_(song, player, configuration) {
    setFocusPolicy(Qt::StrongFocus);
}

void CViewStandIn::showPatternEditor() {
    editor_.showPatternEditor();
    update();
}

void CViewStandIn::showMachineView() {
    editor_.showMachineView();
    update();
}

void CViewStandIn::loadSkins() {
    skins_.load(configuration_, messages_);
    update();
}

void CViewStandIn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool patterns = editor_.inPatternView();
    paintBackground(p, rect(), patterns ? skins_.patternView() : skins_.machineView(),
                    patterns ? configuration_.patternBackgroundColour : configuration_.machineBackgroundColour);
}

void CViewStandIn::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    emit focusEntered();
}

} // namespace vantor
