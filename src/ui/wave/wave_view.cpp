/*
 * Paints the waveform from a cached image and lays the selection over it on each paint, while
 * mouse events go to the WaveEditor. The model answers a press, move or double click with a
 * WaveRedraw, which redraw() turns into a scheduled paint. Only Whole marks the image stale, so
 * dragging a selection does not fetch the waveform columns again.
 */
#include "ui/wave/wave_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace vantor {

namespace {

const QColor SEPARATOR(1, 0, 0);  // colour value 1: near-black
const QColor CENTRE_LINE(204, 204, 204);
const QColor WAVEFORM(0, 0, 255);

} // namespace

CWaveView::CWaveView(WaveEditor& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName("CWaveView");
    // Qt does not clear the background with this attribute, so both paths through paintEvent()
    // must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 60);
}

void CWaveView::redraw(WaveRedraw kind) {
    if (kind == WaveRedraw::None) return;
    if (kind == WaveRedraw::Whole) sceneStale_ = true;
    update();
}

void CWaveView::drawScene(QSize devicePixels) {
    scene_ = QImage(devicePixels, QImage::Format_RGB32);
    scene_.fill(Qt::white);
    QPainter p(&scene_);
    const int w = devicePixels.width();
    const int h = devicePixels.height();
    const bool stereo = model_.stereo();
    const int channels = stereo ? 2 : 1;
    if (stereo) {
        p.setPen(SEPARATOR);
        p.drawLine(0, h / 2, w - 1, h / 2);
    }
    for (int c = 0; c < channels; ++c) {
        // In stereo each channel gets half the height: with h = 200 the centres are 50 and 150,
        // and a channel reaches 50 pixels either way.
        const int centre = stereo ? (c == 0 ? h / 4 : 3 * h / 4) : h / 2;
        const double half = stereo ? h / 4.0 : h / 2.0;
        p.setPen(CENTRE_LINE);
        p.drawLine(0, centre, w - 1, centre);
        p.setPen(WAVEFORM);
        for (int x = 0; x < w; ++x) {
            const WaveColumn column = model_.column(c, x, w);
            // Sample values are scaled so that 32768 spans `half`, and y grows downwards. In mono
            // with h = 200, a high of 16384 gives 100 - 50 = 50 and a low of -16384 gives 150.
            const int top = centre - static_cast<int>(std::lround(half * column.high / 32768.0));
            const int bottom = centre - static_cast<int>(std::lround(half * column.low / 32768.0));
            p.drawLine(x, top, x, bottom);
        }
    }
}

void CWaveView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!model_.hasData()) {
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        p.drawText(QRect(4, 4, width() - 4, height() - 4), Qt::AlignLeft | Qt::AlignTop, "No Wave Data");
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QSize device(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio)));
    // A resize or a move to a screen with another pixel ratio changes the device size, so the
    // image is rebuilt even if the model reported nothing.
    if (sceneStale_ || scene_.size() != device) {
        drawScene(device);
        sceneStale_ = false;
    }
    p.save();
    p.scale(1.0 / ratio, 1.0 / ratio);  // device pixels from here on
    p.drawImage(0, 0, scene_);
    const WaveEditor::Columns columns = model_.selectionColumns(device.width());
    if (columns.right > columns.left) {
        // XOR with white inverts the colours beneath: white turns black and the blue waveform
        // yellow. The cached image stays untouched, so the selection can move without redrawing
        // it.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(QRect(columns.left, 0, columns.right - columns.left, device.height()), Qt::white);
    }
    p.restore();
}

int CWaveView::pointerX(const QMouseEvent* event) const { return static_cast<int>(std::floor(event->position().x())); }

void CWaveView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) redraw(model_.leftButtonDown(pointerX(event), width()));
}

void CWaveView::mouseMoveEvent(QMouseEvent* event) { redraw(model_.mouseMove(pointerX(event), width())); }

void CWaveView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) model_.leftButtonUp();
}

void CWaveView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) redraw(model_.doubleClick());
}

} // namespace vantor
