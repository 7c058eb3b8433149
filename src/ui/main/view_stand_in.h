#pragma once
#include <QWidget>

#include "editor/pattern/pattern_editor.h"
#include "editor/pattern/pattern_editor_listener.h"
#include "ui/artwork/skins.h"

namespace vantor {

class MessageSink;

// Holds the client view's place, with the drawn view's interface, until that view takes over: it
// keeps the editing model and shows the current view's background and nothing else.
class CViewStandIn final : public QWidget {
    Q_OBJECT
public:
    CViewStandIn(Song& song, Player& player, Configuration& configuration, MessageSink& messages,
                 QWidget* parent = nullptr);
    PatternEditor& editor() { return editor_; }
    void setFrameListener(PatternEditorListener* listener) { editor_.setListener(listener); }
    void requestRedraw(RedrawKind) { update(); }
    void redrawPlayingLine() {}
    void showPatternEditor();
    void showMachineView();
    void loadSkins();

signals:
    void focusEntered();

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    Configuration& configuration_;
    MessageSink& messages_;
    PatternEditor editor_;
    Skins skins_;
};

} // namespace vantor
