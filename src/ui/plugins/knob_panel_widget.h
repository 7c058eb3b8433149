#pragma once
#include <QImage>
#include <QWidget>
#include <functional>

namespace vantor {

class Configuration;
class KeyboardPlay;
class KnobPanel;

// The knob panel of a plug-in's parameter window over its KnobPanel model: paints the cells, drags
// with the left button (Shift for fine steps), asks for a "New Value" on a right click, and plays the
// machine from the keyboard when given a KeyboardPlay. User-interface thread.
class KnobPanelWidget final : public QWidget {
    Q_OBJECT
public:
    KnobPanelWidget(KnobPanel& panel, QWidget* parent = nullptr);

    KnobPanel& panel() const { return *panel_; }
    // Keys play the machine under the configuration's keyboard layout and release rule (none:
    // the Standard layout, every release sends "off").
    void setKeyboardPlay(KeyboardPlay* play, const Configuration* configuration);
    // Sizes the widget to the panel (after the parameter count changed).
    void fitToPanel();

signals:
    // A parameter was changed from this panel.
    void parametersChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void askNewValue(int32_t parameter);

    KnobPanel* panel_;
    QImage strip_;
    KeyboardPlay* play_ = nullptr;
    const Configuration* configuration_ = nullptr;
};

} // namespace vantor
