/*
 * Builds all the widgets once in the constructor and from then on only rewrites the texts, colours
 * and enabled states of the ones it kept. Each timer tick runs refresh, which lets the monitor
 * take a new reading and then copies its figures, lamps and channel rows into the widgets. The
 * group builders fill the pointer arrays that the show methods index without a null test, so they
 * must run before any of those. A lamp is a label whose bullet is put in or taken out.
 */
#include "ui/midi/midi_monitor_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "engine/system/messages.h"
#include "ui/level_meter_widget.h"

namespace vantor {

namespace {
const QString BULLET = QString(QChar(0x2022));
constexpr int LAMP_POINTS = 12;
// Pixel widths in the order of COLUMNS. Both arrays need an entry for each of the four columns the
// constructor sets up.
constexpr int COLUMN_WIDTHS[] = {54, 144, 144, 54};
const char* const COLUMNS[] = {"Channel", "Generator/Effect", "Instrument", "Note Off"};

// BLACK leaves the switch and shares the final return with any value outside the enum. lampGroup
// asks only once per lamp, so a flag lamp keeps the colour it was built with.
QColor lampColour(MidiMonitor::LampColour c) {
    switch (c) {
    case MidiMonitor::GREEN: return configuredColour(MidiMonitor::GREEN_TEXT);
    case MidiMonitor::RED: return configuredColour(MidiMonitor::RED_TEXT);
    case MidiMonitor::BLACK: break;
    }
    return Qt::black;
}
} // namespace

CMidiMonitorDlg::CMidiMonitorDlg(MidiInput& midi, const Song& song, MessageSink& messages, QWidget* parent)
    : QDialog(parent), monitor_(midi, song) {
    setWindowTitle("Vantor MIDI Monitor");
    auto* top = new QHBoxLayout;
    top->addWidget(figureGroup());
    top->addWidget(lampGroup());

    list_ = new QTreeWidget(this);
    list_->setObjectName("channelMapping");
    list_->setRootIsDecorated(false);
    list_->setColumnCount(4);
    list_->setHeaderLabels({COLUMNS[0], COLUMNS[1], COLUMNS[2], COLUMNS[3]});
    for (int c = 0; c < 4; ++c) list_->setColumnWidth(c, COLUMN_WIDTHS[c]);
    // The list owns the items. Item c must stay channel c, because showChannels finds it by
    // topLevelItem(c); turning on sorting would break that.
    for (int32_t c = 0; c < MidiMonitor::CHANNELS; ++c) new QTreeWidgetItem(list_, {QString::fromStdString(monitor_.row(c).channel)});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(channelLampRow());
    layout->addWidget(list_, 1);
    // The mapping and the figures get their first texts here without a new reading. The lamps stay
    // blank until the first refresh.
    showChannels();
    showFigures();

    // Showing the figures at once spares the user the wait for the next tick, and it also updates
    // the button's own enabled state.
    connect(reset_, &QPushButton::clicked, this, [this] {
        monitor_.resetLost();
        showFigures();
    });
    connect(&timer_, &QTimer::timeout, this, &CMidiMonitorDlg::refresh);
    timer_.start(UPDATE_MS);
    // The dialog is kept even without a running timer: showMonitor still takes one reading each
    // time it opens the window.
    if (!timer_.isActive())
        messages.show("Could not start the dialog's update timer?", "Vantor MIDI Monitor", MessageStyle::Ok,
                      MessageIcon::Error);
}

QWidget* CMidiMonitorDlg::figureGroup() {
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    for (int f = 0; f < MidiMonitor::FIGURE_COUNT; ++f) {
        const auto figure = static_cast<MidiMonitor::Figure>(f);
        auto* value = new QLabel(group);
        value->setObjectName(QString("figure%1").arg(f));
        value->setMinimumWidth(60);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFrameShape(QFrame::StyledPanel);
        // The qualifier is needed: the dialog has a figureLabel of its own, which returns the
        // value widget instead of the caption.
        grid->addWidget(new QLabel(MidiMonitor::figureLabel(figure), group), f, 0);
        grid->addWidget(value, f, 1);
        figures_[figure] = value;
        // reset_ is created nowhere else, so EVENTS_LOST must stay among the counted figures: the
        // constructor connects the button and showFigures enables it without a null test.
        if (figure == MidiMonitor::EVENTS_LOST) {
            reset_ = new QPushButton("C", group);
            reset_->setObjectName("resetLost");
            reset_->setFixedWidth(24);
            grid->addWidget(reset_, f, 2);
        }
    }
    return group;
}

QLabel* CMidiMonitorDlg::makeLamp(QWidget* parent) {
    auto* lamp = new QLabel(parent);
    QFont font = lamp->font();
    font.setPointSize(LAMP_POINTS);
    font.setBold(true);
    lamp->setFont(font);
    // The fixed width keeps the layout still while the bullet comes and goes.
    lamp->setFixedWidth(16);
    lamp->setAlignment(Qt::AlignCenter);
    return lamp;
}

QWidget* CMidiMonitorDlg::lampGroup() {
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    for (int l = 0; l < MidiMonitor::LAMP_COUNT; ++l) {
        const auto lamp = static_cast<MidiMonitor::Lamp>(l);
        QLabel* bullet = makeLamp(group);
        bullet->setObjectName(QString("lamp%1").arg(l));
        QPalette palette = bullet->palette();
        // WindowText is the role a QLabel draws its text with, so this colours the bullet alone.
        palette.setColor(QPalette::WindowText, lampColour(MidiMonitor::lampColour(lamp)));
        bullet->setPalette(palette);
        grid->addWidget(bullet, l, 0);
        grid->addWidget(new QLabel(MidiMonitor::lampLabel(lamp), group), l, 1);
        lamps_[lamp] = bullet;
    }
    grid->setColumnStretch(1, 1);
    return group;
}

// Captions and object names count from 1, the array and the monitor from 0: c = 0 gives "Ch:1" and
// "channelLamp1", kept in channels_[0]. No colour is set, so these lamps use the default text
// colour.
QWidget* CMidiMonitorDlg::channelLampRow() {
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(2);
    for (int32_t c = 0; c < MidiMonitor::CHANNELS; ++c) {
        auto* label = new QLabel(QString("Ch:%1").arg(c + 1), group);
        label->setAlignment(Qt::AlignCenter);
        QLabel* lamp = makeLamp(group);
        lamp->setObjectName(QString("channelLamp%1").arg(c + 1));
        grid->addWidget(label, 0, c);
        grid->addWidget(lamp, 1, c, Qt::AlignHCenter);
        channels_[static_cast<size_t>(c)] = lamp;
    }
    return group;
}

void CMidiMonitorDlg::showLamp(QLabel* lamp, bool lit) { lamp->setText(lit ? BULLET : QString()); }

void CMidiMonitorDlg::showFigures() {
    for (int f = 0; f < MidiMonitor::FIGURE_COUNT; ++f)
        figures_[f]->setText(QString::fromStdString(monitor_.figure(static_cast<MidiMonitor::Figure>(f))));
    // Unlike the flag lamps, this figure can change colour with each reading, so its palette is
    // set again every time.
    QPalette palette = figures_[MidiMonitor::SYNC_ADJUST]->palette();
    palette.setColor(QPalette::WindowText, configuredColour(monitor_.syncAdjustColour()));
    figures_[MidiMonitor::SYNC_ADJUST]->setPalette(palette);
    reset_->setEnabled(monitor_.resetEnabled());
}

// Column 0 is left alone; it keeps the channel text given at construction.
void CMidiMonitorDlg::showChannels() {
    for (int32_t c = 0; c < MidiMonitor::CHANNELS; ++c) {
        const MidiMonitor::ChannelRow& row = monitor_.row(c);
        QTreeWidgetItem* item = list_->topLevelItem(c);
        item->setText(1, QString::fromStdString(row.machine));
        item->setText(2, QString::fromStdString(row.instrument));
        item->setText(3, QString::fromStdString(row.noteOff));
    }
}

void CMidiMonitorDlg::refresh() {
    monitor_.refresh();
    showFigures();
    for (int l = 0; l < MidiMonitor::LAMP_COUNT; ++l)
        showLamp(lamps_[l], monitor_.lampLit(static_cast<MidiMonitor::Lamp>(l)));
    for (int32_t c = 0; c < MidiMonitor::CHANNELS; ++c) showLamp(channels_[static_cast<size_t>(c)], monitor_.channelLit(c));
    showChannels();
}

// Refreshing first keeps the window from opening with values up to one timer interval old. For a
// window that is already open show does nothing, and raise and activateWindow bring it to the
// front.
void CMidiMonitorDlg::showMonitor() {
    refresh();
    show();
    raise();
    activateWindow();
}

} // namespace vantor
