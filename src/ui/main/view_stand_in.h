#pragma once
#include <QWidget>

#include "editor/pattern/pattern_editor.h"

namespace vantor {

// Holds the client view's place and its editing model until the drawn view takes over: it shows
// the view's background colour and nothing else.
class CViewStandIn final : public QWidget {
    Q_OBJECT
public:
    CViewStandIn(Song& song, Player& player, Configuration& configuration, QWidget* parent = nullptr);
    PatternEditor& editor() { return editor_; }
    void requestRedraw(RedrawKind) { update(); }
    void redrawPlayingLine() {}

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Configuration& configuration_;
    PatternEditor editor_;
};

} // namespace vantor
