#pragma once
#include <QRect>
#include <functional>
#include <vector>

#include "editor/machines/machine_view.h"
#include "ui/machines/machine_scene.h"
#include "ui/machines/new_machine_dlg.h"

class QMouseEvent;
class QWheelEvent;
class QPainter;
class QPixmap;
class QWidget;

namespace vantor {

// The machine view face of CEditorView: pointer events into the MachineView model, the model's
// redraw requests into repaints of just what changed, its dialogs, and what it asks of the main
// window passed on to the window (`setFrame`). User-interface thread.
class MachineViewFace final : private MachineViewListener {
public:
    // `view` is the widget the face draws into; `openParameterWindow` opens a machine's window.
    MachineViewFace(QWidget& view, Song& song, const MachineAtlas& atlas, FixedText& text,
                    std::function<void(int32_t)> openParameterWindow);

    MachineView& model() { return model_; }
    const MachineScene& scene() const { return scene_; }
    // The main window: status bar, parameter windows, selectors, audio output.
    void setFrame(MachineViewListener* frame) { frame_ = frame ? frame : &noFrame_; }
    void setCatalogue(MachineCatalogueAccess catalogue) { catalogue_ = std::move(catalogue); }

    void mousePress(const QMouseEvent& event);
    void mouseMove(const QMouseEvent& event);
    void mouseRelease(const QMouseEvent& event);
    void mouseDoubleClick(const QMouseEvent& event);
    // The wheel scrolls the view up and down, with Shift sideways, as far as the machines reach.
    void wheel(const QWheelEvent& event);
    QPoint scrollOffset() const { return scene_.origin(); }
    // Back to the song's origin (another song came in).
    void resetScroll() {
        scene_.setOrigin(QPoint());
        invalidate();
    }

    // Paints `area`, first bringing the picture up to date (all of it after a full request).
    void paint(QPainter& painter, const QRect& area, qreal ratio, const QPixmap& skin, uint32_t backgroundColour);
    // Everything anew at the next paint (view switch, skins, resize, song replaced).
    void invalidate();
    // The 10 ms update: repaints the meters whose level changed, nothing else.
    void drawLevelMeters();

private:
    // MachineViewListener
    void redrawFull() override { invalidate(); }
    void redrawMachine(int32_t slot) override;
    void redrawRubberBand() override;
    std::optional<NewMachineChoice> chooseNewMachine() override;
    void editConnection(WireVolume& wire) override;
    bool editMachineProperties(MachineProperties& properties) override;
    void showStatusText(const std::string& text) override { frame_->showStatusText(text); }
    void openParameterWindow(int32_t slot) override { openParameterWindow_(slot); }
    void closeParameterWindow(int32_t slot) override { frame_->closeParameterWindow(slot); }
    void machinesChanged() override { frame_->machinesChanged(); }
    void pauseAudio() override { frame_->pauseAudio(); }
    void resumeAudio() override { frame_->resumeAudio(); }

    QPoint songPoint(const QMouseEvent& event) const;
    QRect viewRect(QRect songRect) const { return songRect.translated(-scene_.origin()); }
    void scrollBy(QPoint delta);

    QWidget& view_;
    Song& song_;
    MachineView model_;
    MachineScene scene_;
    std::function<void(int32_t)> openParameterWindow_;
    MachineCatalogueAccess catalogue_;
    MachineViewListener noFrame_;
    MachineViewListener* frame_ = &noFrame_;
    bool full_ = true;
    std::vector<int32_t> machines_;  // boxes to draw again at the next paint
    QRect band_;                     // where the rubber band was last painted
    std::vector<QRect> meters_;
    int wheelRemainder_ = 0;  // eighths of a degree short of a whole step
};

} // namespace vantor
