/*
 * Shows a song's machines with their CPU figures and the host's memory state. refill takes a
 * snapshot of the machine rows and builds one list item for each, and updateFigures then writes
 * figures into those items by position. A timer drives the updates, while the show and hide events
 * switch the song's own metering on and off. The song is held by pointer and must outlive the
 * dialog.
 */
#include "ui/dialogs/cpu_monitor_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "engine/song/song.h"

namespace vantor {

namespace {
QString qs(const std::string& s) { return QString::fromUtf8(s.c_str()); }
} // namespace

CCpuMonitorDlg::CCpuMonitorDlg(Song& song, QWidget* parent, HostReadings host)
    : QDialog(parent), song_(&song), host_(host), list_(new QTreeWidget(this)) {
    setWindowTitle("Vantor CPU/DSP Performance Monitor");
    QStringList titles;
    for (const CpuMonitorColumn& c : CPU_MONITOR_COLUMNS) titles << c.title;
    list_->setHeaderLabels(titles);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < titles.size(); ++i) list_->setColumnWidth(i, CPU_MONITOR_COLUMNS[i].width);
    list_->setMinimumWidth(440);

    auto* dsp = new QGroupBox("DSP", this);
    auto* dspGrid = new QGridLayout(dsp);
    processor_ = addField(dspGrid, 0, 0, "Processor");
    machines_ = addField(dspGrid, 1, 0, "Machines");
    total_ = addField(dspGrid, 0, 2, "Total");
    routing_ = addField(dspGrid, 1, 2, "Routing");
    auto* memory = new QGroupBox("Memory", this);
    auto* memoryGrid = new QGridLayout(memory);
    available_ = addField(memoryGrid, 0, 0, "Available resources");
    physical_ = addField(memoryGrid, 1, 0, "Physical memory status");
    pageFile_ = addField(memoryGrid, 2, 0, "Page file status");
    virtual_ = addField(memoryGrid, 3, 0, "Virtual memory status");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(dsp);
    layout->addWidget(memory);

    // The processor text is read once here; the timer's updates leave it alone.
    processor_->setText(qs(processorText(host_.cpuMhz())));
    refill();
    timer_.setInterval(UPDATE_MS);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The timer runs for the dialog's whole life, so ticks while hidden are dropped here.
        if (isVisible()) updateFigures();
    });
    timer_.start();
}

// Puts a caption and its value label side by side, the value at column + 1. Fields starting at
// columns 0 and 2 thus form two pairs in one grid. The name is stored without the colon, and that
// is the key field() looks up.
QLabel* CCpuMonitorDlg::addField(QGridLayout* grid, int row, int column, const char* name) {
    auto* value = new QLabel(this);
    value->setMinimumWidth(80);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(new QLabel(QString(name) + ":", this), row, column);
    grid->addWidget(value, row, column + 1);
    fields_.emplace_back(name, value);
    return value;
}

QString CCpuMonitorDlg::field(const QString& name) const {
    for (const auto& [n, label] : fields_)
        if (n == name) return label->text();
    // An unknown name gives a null string.
    return {};
}

void CCpuMonitorDlg::showEvent(QShowEvent* event) {
    // Metering goes on first, then the list is rebuilt, since machines may have changed while the
    // window was hidden, and the figures are filled in before the window appears.
    song_->cpuMetering = true;
    refill();
    updateFigures();
    QDialog::showEvent(event);
}

void CCpuMonitorDlg::hideEvent(QHideEvent* event) {
    song_->cpuMetering = false;
    QDialog::hideEvent(event);
}

// Replaces rows_ and the list items together, because the figures are matched to items by index.
// The CPU column stays blank until the next updateFigures.
void CCpuMonitorDlg::refill() {
    rows_ = cpuMonitorRows(*song_);
    list_->clear();
    for (const CpuMonitorRow& row : rows_) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, qs(row.name));
        item->setText(1, qs(row.machine));
        item->setText(2, qs(row.type));
        item->setText(3, qs(row.wireIns));
        item->setText(4, qs(row.wireOuts));
        // Columns 3 to 5, the wire counts and the CPU share, are right-aligned; column 5 gets its
        // text later.
        for (int c = 3; c < 6; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void CCpuMonitorDlg::updateFigures() {
    // While the machines are busy the song isn't read and the previous DSP figures stay on show;
    // the memory figures below are still refreshed.
    if (!song_->machinesBusy) {
        const CpuFigures figures = cpuFigures(*song_, rows_);
        // Stops at the shorter of the list and the figures, so neither is indexed past its end.
        for (int i = 0; i < list_->topLevelItemCount() && static_cast<size_t>(i) < figures.rowCpu.size(); ++i)
            list_->topLevelItem(i)->setText(5, qs(figures.rowCpu[static_cast<size_t>(i)]));
        machines_->setText(qs(figures.machines));
        total_->setText(qs(figures.total));
        routing_->setText(qs(figures.routing));
    }
    const MemoryTexts memory = memoryTexts(host_.memory());
    available_->setText(qs(memory.available));
    physical_->setText(qs(memory.physical));
    pageFile_->setText(qs(memory.pageFile));
    virtual_->setText(qs(memory.virtualMemory));
}

} // namespace vantor
