#pragma once
#include <QColor>
#include <QWidget>

namespace vantor {

// The Master's level meter of the first control bar: two bars (left channel above, right below),
// each LEVEL_METER_WIDTH by LEVEL_METER_HEIGHT pixels, in the configured colours.
class CLevelMeter final : public QWidget {
    Q_OBJECT
public:
    explicit CLevelMeter(QWidget* parent = nullptr);
    void setColours(QColor bar, QColor background);
    // Master levels in 16-bit scale; repaints only when a bar's length changes.
    void showLevels(int32_t left, int32_t right);
    int32_t leftPixels() const { return left_; }
    int32_t rightPixels() const { return right_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int32_t left_ = 0;
    int32_t right_ = 0;
    QColor bar_;
    QColor background_;
};

// The clip lamp: the clip colour while the Master has clipped, black otherwise.
class CClipLamp final : public QWidget {
    Q_OBJECT
public:
    explicit CClipLamp(QWidget* parent = nullptr);
    void setClipColour(QColor colour);
    void showClipped(bool clipped);
    bool clipped() const { return clipped_; }
    QSize sizeHint() const override { return {14, 14}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool clipped_ = false;
    QColor clip_;
};

// A colour of the Configuration (0x00BBGGRR) as a QColor.
QColor configuredColour(uint32_t bgr);

} // namespace vantor
