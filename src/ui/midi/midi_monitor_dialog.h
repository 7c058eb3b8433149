#pragma once
#include <QDialog>
#include <QTimer>
#include <array>

#include "editor/midi/midi_monitor.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace vantor {

class MessageSink;

// "Vantor MIDI Monitor": a modeless window, created hidden with the main window, that shows the MIDI
// input's buffer, sync figures, flag lamps, channel activity and channel mapping, updated every
// 250 ms whether shown or not.
class CMidiMonitorDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int UPDATE_MS = 250;

    CMidiMonitorDlg(MidiInput& midi, const Song& song, MessageSink& messages, QWidget* parent = nullptr);

    // Refreshes once and shows the window ("MIDI Monitor...").
    void showMonitor();
    // One update, as the timer runs it.
    void refresh();

    const MidiMonitor& monitor() const { return monitor_; }
    QLabel* figureLabel(MidiMonitor::Figure f) const { return figures_[f]; }
    QLabel* lampLabel(MidiMonitor::Lamp l) const { return lamps_[l]; }
    QLabel* channelLamp(int32_t c) const { return channels_[static_cast<size_t>(c)]; }
    QPushButton* resetButton() const { return reset_; }
    QTreeWidget* channelList() const { return list_; }
    QTimer& timer() { return timer_; }

private:
    QWidget* figureGroup();
    QWidget* lampGroup();
    QWidget* channelLampRow();
    QLabel* makeLamp(QWidget* parent);
    void showLamp(QLabel* lamp, bool lit);
    void showFigures();
    void showChannels();

    MidiMonitor monitor_;
    std::array<QLabel*, MidiMonitor::FIGURE_COUNT> figures_{};
    std::array<QLabel*, MidiMonitor::LAMP_COUNT> lamps_{};
    std::array<QLabel*, MidiMonitor::CHANNELS> channels_{};
    QPushButton* reset_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QTimer timer_;
};

} // namespace vantor
