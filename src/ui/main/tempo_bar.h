#pragma once
#include <QWidget>

class QCheckBox;
class QLabel;

namespace vantor {

class CClipLamp;
class CLevelMeter;

// Control bar 1: tempo and ticks per beat with their step buttons, "Wrap Around", the Master's
// level meter, the clip lamp and its reset. It reports the gestures; the main window applies them.
class CTempoBar final : public QWidget {
    Q_OBJECT
public:
    explicit CTempoBar(QWidget* parent = nullptr);

    void showTempo(int32_t bpm, int32_t ticksPerBeat);
    void showWrapAround(bool on);
    CLevelMeter& levelMeter() { return *meter_; }
    CClipLamp& clipLamp() { return *lamp_; }

signals:
    void tempoStep(int step);
    void ticksPerBeatStep(int step);
    void wrapAroundChanged(bool on);
    void clipReset();
    // A control was used or the keyboard left a display: the view takes the focus back.
    void done();

private:
    QLabel* tempo_ = nullptr;
    QLabel* ticks_ = nullptr;
    QCheckBox* wrap_ = nullptr;
    CLevelMeter* meter_ = nullptr;
    CClipLamp* lamp_ = nullptr;
};

} // namespace vantor
