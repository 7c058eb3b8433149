/*
 * Builds the row of combos and buttons and reports each use as a signal, without changing the song
 * itself. Combos report through activated(), which Qt emits only for the user's own choice, so the
 * show and fill methods can set a value without it coming back as a command. Each use sends its
 * own signal and then done(); a list closed without a choice sends done() alone.
 */
#include "ui/main/selector_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "editor/main_window/selectors.h"
#include "ui/main/bar_controls.h"

namespace vantor {

void CBarCombo::showPopup() {
    open_ = true;
    QComboBox::showPopup();
}

// The base class closes the list first, so listClosed() goes out when it is gone. open_ is cleared
// before the signal, so a further hide set off by a receiver does not report a second time.
void CBarCombo::hidePopup() {
    QComboBox::hidePopup();
    if (!open_) return;  // a combo that hides calls this too
    open_ = false;
    emit listClosed();
}

CBarCombo* CSelectorBar::combo(int number, int minimumChars) {
    auto* c = new CBarCombo(this);
    c->setObjectName(controlName(number));
    // Keeps the combos out of the Tab order, yet lets a label's Alt key focus them, which NoFocus
    // would prevent.
    c->setFocusPolicy(Qt::ClickFocus);
    c->setMaxVisibleItems(24);
    c->setMinimumContentsLength(minimumChars);
    // The width follows the minimum length given here and not the entries, so refilling a list
    // with longer names does not shift the bar.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(c, &CBarCombo::listClosed, this, &CSelectorBar::done);
    return c;
}

CSelectorBar::CSelectorBar(QWidget* parent) : QWidget(parent) {
    setObjectName("controlBar2");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(2);

    tracks_ = combo(1143, 2);
    // Item 0 reads 4 and item 2 reads 6. tracksChosen() and showTracksItem() carry the item's
    // index, so the other side has to allow for the offset of 4.
    for (int i = 0; i < TRACK_CHOICES; ++i) tracks_->addItem(QString::number(i + 4));
    editStep_ = combo(1142, 2);
    for (int i = 0; i < EDIT_STEP_CHOICES; ++i) editStep_->addItem(QString::number(i));
    // Here the index is the step itself, so the bar starts with step 1.
    editStep_->setCurrentIndex(1);
    kind_ = combo(1221, 10);
    kind_->addItems({"Generators", "Effects"});
    machines_ = combo(1144, 16);
    instruments_ = combo(1145, 20);

    connect(tracks_, &QComboBox::activated, this, [this](int i) { emit tracksChosen(i); emit done(); });
    connect(editStep_, &QComboBox::activated, this, [this](int i) { emit editStepChosen(i); emit done(); });
    connect(kind_, &QComboBox::activated, this, [this](int i) { emit kindChosen(i); emit done(); });
    connect(machines_, &QComboBox::activated, this, [this](int i) { emit machineChosen(i); emit done(); });
    connect(instruments_, &QComboBox::activated, this, [this](int i) { emit instrumentChosen(i); emit done(); });

    // The button's own signal goes first and done() second, so with direct connections the focus
    // moves only after the command has been handled.
    auto button = [this](QToolButton* b, auto signal) {
        connect(b, &QToolButton::clicked, this, [this, signal] {
            signal();
            emit done();
        });
        return b;
    };
    // Alt with the underlined letter opens a list from the keyboard.
    auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    row->addWidget(label("&Tracks", tracks_));
    row->addWidget(tracks_);
    row->addSpacing(8);
    row->addWidget(label("Edit &Quantize", editStep_));
    row->addWidget(editStep_);
    row->addSpacing(8);
    row->addWidget(kind_);
    row->addWidget(button(arrowButton(this, 1165, false, false, "Previous machine"), [this] { emit machineStep(-1); }));
    row->addWidget(machines_);
    row->addWidget(button(arrowButton(this, 1166, true, false, "Next machine"), [this] { emit machineStep(1); }));
    row->addSpacing(8);
    row->addWidget(label("&Wave", instruments_));
    row->addWidget(button(arrowButton(this, 1167, false, false, "Previous instrument"), [this] { emit instrumentStep(-1); }));
    row->addWidget(instruments_);
    row->addWidget(button(arrowButton(this, 1168, true, false, "Next instrument"), [this] { emit instrumentStep(1); }));
    row->addSpacing(4);
    auto* load = button(textButton(this, 1162, "&Load", "Load a sample into the instrument"), [this] { emit loadWave(); });
    auto* edit = button(textButton(this, 1163, "Edit", "Instrument editor"), [this] { emit editInstrument(); });
    auto* wave = button(textButton(this, 1164, "Wave Ed", "Wave editor"), [this] { emit editWave(); });
    load_ = load;
    edit_ = edit;
    waveEditor_ = wave;
    row->addWidget(load);
    row->addWidget(edit);
    row->addWidget(wave);
}

void CSelectorBar::showTracksItem(int item) { tracks_->setCurrentIndex(item); }

void CSelectorBar::showEditStepItem(int item) { editStep_->setCurrentIndex(item); }

void CSelectorBar::showKindItem(int item) { kind_->setCurrentIndex(item); }

void CSelectorBar::fillMachines(const QStringList& items, int selected) {
    // clear() and addItems() change the current item on the way; the blocker holds those signals
    // back until it goes out of scope, after the wanted item is set.
    const QSignalBlocker quiet(machines_);
    machines_->clear();
    machines_->addItems(items);
    machines_->setCurrentIndex(selected);
}

void CSelectorBar::showMachine(int index) { machines_->setCurrentIndex(index); }

void CSelectorBar::fillInstruments(const QStringList& items, int selected) {
    const QSignalBlocker quiet(instruments_);
    instruments_->clear();
    instruments_->addItems(items);
    instruments_->setCurrentIndex(selected);
}

void CSelectorBar::showInstrument(int index) { instruments_->setCurrentIndex(index); }

void CSelectorBar::enableInstrumentButtons(bool load, bool edit, bool waveEditor) {
    load_->setEnabled(load);
    edit_->setEnabled(edit);
    waveEditor_->setEnabled(waveEditor);
}

} // namespace vantor
