#pragma once
#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

#include "editor/pattern/pattern_editor.h"
#include "editor/pattern/pattern_editor_listener.h"
#include "editor/redraw_kind.h"
#include "ui/artwork/fixed_text.h"
#include "ui/artwork/machine_atlas.h"
#include "ui/artwork/skins.h"
#include "ui/machines/machine_view_face.h"

class QMenu;

namespace vantor {

class Configuration;
class MessageSink;
class PatternCommandActions;
class PatternScene;
class ShortcutTable;
class Player;
class Song;

// The main window's client view. It holds the pattern editor's model and shows either the machine
// view (for now its background) or the pattern editor. Keys become virtual-key codes under the
// chosen keyboard layout, pointer events go to the model in view pixels, and every redraw kind
// repaints only its part of a cached scene, with the cursor inverted on top.
// User-interface thread only.
class CEditorView : public QWidget, private PatternEditorListener {
    Q_OBJECT
public:
    CEditorView(Song& song, Player& player, Configuration& configuration, MessageSink& messages,
                QWidget* parent = nullptr);
    ~CEditorView() override;

    PatternEditor& editor() { return editor_; }
    // Key releases not yet passed on to the editor (they settle within a few milliseconds).
    bool releasesPending() const { return !pendingReleases_.isEmpty(); }
    const PatternEditor& editor() const { return editor_; }

    // Where the model's requests that concern the rest of the window go (machine and instrument
    // selectors, sequencer bar, parameter windows, MIDI entry mode). The view handles redraws, the
    // context menu and the pattern properties dialog itself.
    void setFrameListener(PatternEditorListener* listener) { frame_ = listener ? listener : &noFrame_; }

    // Repaints `kind`'s part at the next paint; requests before one paint add up.
    void requestRedraw(RedrawKind kind);
    // The periodic update's request after the player moved to a new line.
    void redrawPlayingLine() { requestRedraw(RedrawKind::PlayingLine); }

    // F3 and F2: the pattern editor or the machine view.
    void showPatternEditor();
    void showMachineView();

    // (Re)loads the skin bitmaps from the configured files: at start-up and after the settings dialog.
    void loadSkins();

    // The pattern editor's commands with their accelerators, enabled by the model's rules; the main
    // window may list them in its menus.
    PatternCommandActions& patternCommands() { return *commands_; }
    // The context menu while it is open (null otherwise).
    QMenu* contextMenu() const { return contextMenu_; }
    const PatternScene& scene() const { return *scene_; }

    // The machine view: its model, dialogs and drawing.
    MachineViewFace& machineFace() { return *machineFace_; }
    // F9 "Add machine", in either view: under the pointer when it is over the machine view (and the
    // settings say so), else at a pseudo-random place.
    void addMachine();
    // The periodic update's level meters (machine view only).
    void drawLevelMeters() {
        if (!editor_.inPatternView()) machineFace_->drawLevelMeters();
    }

signals:
    // The view took the keyboard focus (the main window starts the audio output then).
    void focusEntered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;  // Tab belongs to the editor

private:
    // PatternEditorListener
    void redraw(RedrawKind kind) override { requestRedraw(kind); }
    void openParameterWindow(int32_t slot) override { frame_->openParameterWindow(slot); }
    void machineSelectionChanged() override { frame_->machineSelectionChanged(); }
    void instrumentSelectionChanged() override { frame_->instrumentSelectionChanged(); }
    void sequencerChanged() override { frame_->sequencerChanged(); }
    void showPatternProperties() override;
    void showContextMenu(int32_t x, int32_t y) override;
    void viewModeChanged() override;
    void editModeChanged() override;

    bool isAccelerator(const QKeyEvent& event, int32_t virtualKey, bool shift, bool ctrl) const;
    // Releases wait a moment: X's auto-repeat sends a release and a press with one timestamp, and
    // on a loaded machine Qt may take the pair for a real release and press.
    bool repeatOfPendingRelease(const QKeyEvent& press);
    void releaseSettled();
    void releaseKey(quint32 scanCode, int32_t virtualKey);
    QRect regionOf(RedrawKind kind) const;

    Configuration& configuration_;
    MessageSink& messages_;
    PatternEditor editor_;
    PatternEditorListener noFrame_;
    PatternEditorListener* frame_ = &noFrame_;
    Skins skins_;
    FixedText text_;
    MachineAtlas atlas_;
    std::unique_ptr<PatternScene> scene_;
    std::unique_ptr<MachineViewFace> machineFace_;
    PatternCommandActions* commands_;
    ShortcutTable* shortcuts_;
    QMenu* contextMenu_ = nullptr;
    std::optional<RedrawKind> pending_ = RedrawKind::Full;
    QHash<quint32, int32_t> heldKeys_;  // X keycode -> the virtual key its press gave
    struct PendingRelease {
        int32_t virtualKey;
        quint64 timestamp;  // the window system's, shared by an auto-repeat's release and press
        qint64 since;       // ms on releaseClock_
    };
    QHash<quint32, PendingRelease> pendingReleases_;
    QElapsedTimer releaseClock_;
    QTimer* releaseTimer_;
    int wheelRemainder_ = 0;            // eighths of a degree short of a whole step
};

} // namespace vantor
