/*
 * Fills the widget with the configured background colour of the view that the editor is in.
 */
#include "ui/main/view_stand_in.h"

#include <QPainter>

#include "config/configuration.h"
#include "ui/main/level_meter_widget.h"

namespace vantor {

CViewStandIn::CViewStandIn(Song& song, Player& player, Configuration& configuration, QWidget* parent)
    : QWidget(parent), configuration_(configuration), editor_(song, player, configuration) {
    // Strong focus lets the widget take the keyboard by Tab as well as by a click.
    setFocusPolicy(Qt::StrongFocus);
}

void CViewStandIn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool patterns = editor_.inPatternView();
    p.fillRect(rect(), configuredColour(patterns ? configuration_.patternBackgroundColour
                                                 : configuration_.machineBackgroundColour));
}

} // namespace vantor
