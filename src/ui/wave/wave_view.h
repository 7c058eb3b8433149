#pragma once
#include <QImage>
#include <QWidget>

#include "editor/wave/wave_editor.h"

namespace vantor {

// The wave editor's client area: the waveform (cached at the device pixel ratio, one column per
// device pixel) with the selection inverted on top, and the mouse into the model.
class CWaveView final : public QWidget {
public:
    CWaveView(WaveEditor& model, QWidget* parent);
    // After a change the model reported: the whole picture or only the selection.
    void redraw(WaveRedraw kind);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void drawScene(QSize devicePixels);
    int pointerX(const QMouseEvent* event) const;

    WaveEditor& model_;
    QImage scene_;
    bool sceneStale_ = true;
};

} // namespace vantor
