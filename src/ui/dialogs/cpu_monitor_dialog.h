#pragma once
#include <QDialog>
#include <QTimer>
#include <vector>

#include "editor/song/cpu_monitor.h"

class QGridLayout;
class QLabel;
class QTreeWidget;

namespace vantor {

class Song;

// Where the CPU monitor's host figures come from (fixed ones make pictures that never change).
struct HostReadings {
    MemoryStatus (*memory)() = readMemoryStatus;
    int32_t (*cpuMhz)() = readCpuMhz;
};

// "Vantor CPU/DSP Performance Monitor": a modeless window, created hidden with the main window, that
// lists the machines and, every 500 ms while shown, their share of real time and the memory figures.
class CCpuMonitorDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int UPDATE_MS = 500;

    CCpuMonitorDlg(Song& song, QWidget* parent = nullptr, HostReadings host = HostReadings());

    // Fills the machine list again (when shown, and whenever machines are created, renamed or deleted).
    void refill();
    // One update of the figures.
    void updateFigures();
    // The figures' fields, for tests: "Processor", "Machines", "Total", "Routing",
    // "Available resources", "Physical memory status", "Page file status", "Virtual memory status".
    QString field(const QString& name) const;
    QTreeWidget* machineList() const { return list_; }

protected:
    // While shown, the machines measure their own CPU figures (the Song's `cpuMetering`).
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* addField(QGridLayout* grid, int row, int column, const char* name);

    Song* song_;
    HostReadings host_;
    QTreeWidget* list_;
    std::vector<CpuMonitorRow> rows_;
    QTimer timer_;
    std::vector<std::pair<QString, QLabel*>> fields_;
    QLabel *processor_, *machines_, *total_, *routing_, *available_, *physical_, *pageFile_, *virtual_;
};

} // namespace vantor
