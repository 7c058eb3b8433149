/*
 * Builds a settings form over an OutputPage and keeps the two in step. The constructor fills the
 * controls from the page and connects their signals last, so setting the first values is not
 * written back as user choices. Both device lists are refilled through fillDevices, at
 * construction and after each change of MIDI system. The page and the configuration are held by
 * pointer and must outlive the widget.
 */
#include "ui/settings/output_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "editor/settings/settings_pages.h"
#include "ui/audio/range_spin_box.h"
#include "ui/settings/option_check_boxes.h"

namespace vantor {

namespace {
void fill(QComboBox* list, const std::vector<std::string>& items, int32_t selected) {
    // Clearing a combo box moves its index to -1 and the first item added moves it to 0.
    // Unblocked, a refill after a change of MIDI system would pass both to the page as device
    // choices.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const std::string& item : items) list->addItem(QString::fromStdString(item));
    // An index outside the list, such as -1, leaves nothing selected.
    list->setCurrentIndex(selected);
}
} // namespace

COutputDlg::COutputDlg(OutputPage& page, Configuration& configuration, QWidget* parent)
    : QWidget(parent), page_(&page), configuration_(&configuration) {
    auto* audio = new QGroupBox("Audio", this);
    output_ = new QComboBox(audio);
    output_->setObjectName("soundOutput");
    fill(output_, page.driverNames(), page.driver());
    configure_ = new QPushButton("Configure...", audio);
    configure_->setObjectName("configureDriver");
    auto* outputRow = new QHBoxLayout;
    outputRow->addWidget(output_, 1);
    outputRow->addWidget(configure_);
    auto* audioForm = new QFormLayout(audio);
    audioForm->addRow("Sound Output:", outputRow);

    auto* midi = new QGroupBox("MIDI", this);
    system_ = new QComboBox(midi);
    system_->setObjectName("midiSystem");
    fill(system_, page.midiSystems(), page.midiSystem());
    input_ = new QComboBox(midi);
    input_->setObjectName("midiInputDevice");
    input_->setMinimumContentsLength(24);
    sync_ = new QComboBox(midi);
    sync_->setObjectName("midiSyncDevice");
    sync_->setMinimumContentsLength(24);
    // Needs input_ and sync_ to exist already, since it fills both.
    fillDevices();
    headroom_ = new RangeSpinBox(0, OutputPage::MOST_HEADROOM, OutputPage::HEADROOM_STEP, midi);
    headroom_->setObjectName("midiHeadroom");
    headroom_->setValue(page.headroom());
    headroom_->setMaximumWidth(headroom_->fontMetrics().horizontalAdvance("9999999") + 40);
    auto* midiForm = new QFormLayout(midi);
    midiForm->addRow("MIDI System:", system_);
    midiForm->addRow("Input Device:", input_);
    midiForm->addRow("Sync Device:", sync_);
    midiForm->addRow("Headroom (ms):", headroom_);
    auto* midiChecks = new QVBoxLayout;
    addOptionCheckBoxes(*midiChecks, page.midiOptions(), midi);
    midiForm->addRow(midiChecks);

    auto* keyboard = new QGroupBox("Keyboard", this);
    addOptionCheckBoxes(*new QVBoxLayout(keyboard), page.keyboardOptions(), keyboard);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(audio);
    layout->addWidget(midi);
    layout->addWidget(keyboard);
    layout->addStretch(1);

    connect(output_, &QComboBox::currentIndexChanged, this, [this](int i) { page_->selectDriver(i); });
    connect(configure_, &QPushButton::clicked, this, [this] { page_->configureDriver(*configuration_); });
    connect(system_, &QComboBox::currentIndexChanged, this, [this](int i) {
        page_->selectMidiSystem(i);
        // The lists are read again only after the page has taken the new system, so they show the
        // page's devices and selections as they stand after the switch.
        fillDevices();
    });
    connect(input_, &QComboBox::currentIndexChanged, this, [this](int i) { page_->selectInputDevice(i); });
    connect(sync_, &QComboBox::currentIndexChanged, this, [this](int i) { page_->selectSyncDevice(i); });
    connect(headroom_, &QSpinBox::valueChanged, this, [this](int v) { page_->setHeadroom(v); });
}

void COutputDlg::fillDevices() {
    // Both lists offer the same items but keep separate selections. The refill sends no signal, so
    // the page's choices are shown, not changed.
    fill(input_, page_->deviceItems(), page_->inputDevice());
    fill(sync_, page_->deviceItems(), page_->syncDevice());
}

} // namespace vantor
