/*
 * Builds two groups of controls, for the current instrument and for its wave layer, and carries
 * values both ways between them and the model. A user's change runs from a control's signal
 * through edit() to a model setter; refresh() runs the other way, copying one display record from
 * the model into the controls. The same signals fire while refresh() fills the controls, so ready_
 * is false during that time and edit() drops them. The buttons that switch or kill the instrument
 * or set the loop act on the model directly and rely on refresh() to show the result.
 */
#include "ui/instruments/instrument_editor_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "engine/song/instrument.h"
#include "ui/instruments/envelope_editor_dialog.h"
#include "ui/instruments/name_validator.h"

namespace vantor {

namespace {

// Decodes UTF-8, the counterpart of toStdString() in the edit handlers. Going through c_str() ends
// the text at the first zero byte.
QString text(const std::string& s) { return QString::fromUtf8(s.c_str()); }

QPushButton* pushButton(QWidget* parent, const char* caption, const char* name, bool enabled = true) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setEnabled(enabled);
    // Push buttons in a QDialog are auto-default, so Enter in a text field would click one of
    // them. With this off, finishing a name with Enter cannot trigger "<" or "Kill...".
    b->setAutoDefault(false);
    return b;
}

QLabel* display(QWidget* parent, const char* name, int minimumChars) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    // Room for minimumChars zeros plus 8 pixels keeps the width steady while short texts change.
    // The dialog's size follows its layout, so a varying label would resize the whole window.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString(minimumChars, '0')) + 8);
    return l;
}

QSlider* slider(QWidget* parent, const char* name, int minimum, int maximum, int page) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(name);
    s->setRange(minimum, maximum);
    s->setPageStep(page);
    return s;
}

QLineEdit* nameEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // setValidator() takes no ownership; the edit is passed as parent so that the validator is
    // deleted with it.
    e->setValidator(new CNameValidator(e));
    return e;
}

} // namespace

CInstrumentEditorDlg::CInstrumentEditorDlg(Song& song, QWidget* parent)
    : QDialog(parent), song_(song), model_(song) {
    setObjectName("CInstrumentEditorDlg");
    setWindowTitle("Instrument Editor");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildInstrumentGroup());
    layout->addWidget(buildLayerGroup());
    // Ties the dialog to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Must follow both builders, because refresh() dereferences the controls they create. It also
    // sets ready_ for the first time, so edits reach the model from here on.
    refresh();
}

QWidget* CInstrumentEditorDlg::buildInstrumentGroup() {
    auto* group = new QGroupBox("Instrument", this);
    auto* grid = new QGridLayout(group);
    auto* previous = pushButton(group, "<", "previousInstrument");
    auto* next = pushButton(group, ">", "nextInstrument");
    instrumentNumber_ = display(group, "instrumentNumber", 3);
    instrumentName_ = nameEdit(group, "instrumentName");
    auto* kill = pushButton(group, "Kill...", "kill");
    auto* synthesis = pushButton(group, "Synthesis...", "synthesis");
    auto* browse = new QHBoxLayout;
    browse->addWidget(previous);
    browse->addWidget(instrumentNumber_);
    browse->addWidget(next);
    browse->addWidget(instrumentName_, 1);
    browse->addWidget(kill);
    browse->addWidget(synthesis);
    for (QPushButton* b : {previous, next}) b->setFixedWidth(b->fontMetrics().horizontalAdvance("<<") + 16);
    grid->addLayout(browse, 0, 0, 1, 4);

    newNoteAction_ = new QComboBox(group);
    newNoteAction_->setObjectName("newNoteAction");
    // The item index is the value exchanged with the model, in setNewNoteAction() and as
    // newNoteActionItem, so the order of the texts matters. Adding the first item moves the
    // current index from -1 to 0, which goes unheard because the signal is connected further down.
    for (const char* item : NEW_NOTE_ACTION_TEXTS) newNoteAction_->addItem(item);
    grid->addWidget(new QLabel("New Note Action", group), 1, 0);
    grid->addWidget(newNoteAction_, 1, 1);
    pan_ = slider(group, "pan", PAN_MIN, PAN_MAX, 16);
    grid->addWidget(new QLabel("Panning", group), 2, 0);
    grid->addWidget(pan_, 2, 1, 1, 3);
    randomPan_ = new QCheckBox("Random panning", group);
    randomCutoff_ = new QCheckBox("Random VCF Cutoff", group);
    randomResonance_ = new QCheckBox("Random VCF Reso/Bw.", group);
    randomPan_->setObjectName("randomPan");
    randomCutoff_->setObjectName("randomCutoff");
    randomResonance_->setObjectName("randomResonance");
    grid->addWidget(randomPan_, 3, 0);
    grid->addWidget(randomCutoff_, 3, 1);
    grid->addWidget(randomResonance_, 3, 2, 1, 2);
    tempoSync_ = new QCheckBox("Tempo synchronized", group);
    tempoSync_->setObjectName("tempoSync");
    syncLines_ = new QLineEdit(group);
    syncLines_->setObjectName("syncLines");
    syncLines_->setFixedWidth(syncLines_->fontMetrics().horizontalAdvance("00000") + 12);
    grid->addWidget(tempoSync_, 4, 0);
    auto* ticks = new QHBoxLayout;
    ticks->addWidget(syncLines_);
    ticks->addWidget(new QLabel("Ticks", group));
    ticks->addStretch(1);
    grid->addLayout(ticks, 4, 1);

    // The signal is emitted explicitly here and in the next two handlers: refresh() does change
    // the name field, but that field's own emit sits inside edit() and is dropped meanwhile.
    connect(previous, &QPushButton::clicked, this, [this] {
        model_.previousInstrument();
        refresh();
        emit instrumentListChanged();
    });
    connect(next, &QPushButton::clicked, this, [this] {
        model_.nextInstrument();
        refresh();
        emit instrumentListChanged();
    });
    connect(kill, &QPushButton::clicked, this, [this] {
        model_.kill();
        refresh();
        emit instrumentListChanged();
    });
    connect(synthesis, &QPushButton::clicked, this, &CInstrumentEditorDlg::openEnvelopeEditor);
    // textChanged also fires for setText(), hence the guard. Each keystroke is stored at once,
    // without a refresh(), whose setText() would move the caret to the end while the user types.
    connect(instrumentName_, &QLineEdit::textChanged, this, [this](const QString& t) {
        edit([&] {
            model_.setInstrumentName(t.toStdString());
            emit instrumentListChanged();
        });
    });
    connect(newNoteAction_, &QComboBox::currentIndexChanged, this,
            [this](int i) { edit([&] { model_.setNewNoteAction(i); }); });
    connect(pan_, &QSlider::valueChanged, this, [this](int v) { edit([&] { model_.setPan(v); }); });
    connect(randomPan_, &QCheckBox::toggled, this, [this](bool on) { edit([&] { model_.setRandomPan(on); }); });
    connect(randomCutoff_, &QCheckBox::toggled, this, [this](bool on) { edit([&] { model_.setRandomCutoff(on); }); });
    connect(randomResonance_, &QCheckBox::toggled, this,
            [this](bool on) { edit([&] { model_.setRandomResonance(on); }); });
    // During a refresh this whole body is skipped, the enabling of the line field included, so
    // refresh() sets that state itself.
    connect(tempoSync_, &QCheckBox::toggled, this, [this](bool on) {
        edit([&] {
            model_.setTempoSync(on);
            syncLines_->setEnabled(on);
        });
    });
    // The raw text goes to the model at every keystroke, so it also receives empty and half-typed
    // input; turning it into a number is left to the model.
    connect(syncLines_, &QLineEdit::textChanged, this,
            [this](const QString& t) { edit([&] { model_.setSyncLinesText(t.toStdString()); }); });
    return group;
}

QWidget* CInstrumentEditorDlg::buildLayerGroup() {
    auto* group = new QGroupBox("Wave layer", this);
    auto* grid = new QGridLayout(group);
    auto* layers = new QHBoxLayout;
    layers->setSpacing(1);
    for (int i = 1; i <= 16; ++i) {
        // The temporary QByteArray lives until the end of this statement, long enough for the
        // button to copy its caption. The sixteen buttons share one object name, so a lookup by
        // name alone does not tell them apart.
        auto* b = pushButton(group, QByteArray::number(i).constData(), "layerButton", false);
        b->setFixedWidth(b->fontMetrics().horizontalAdvance("16") + 12);
        layers->addWidget(b);
    }
    layerNumber_ = display(group, "layerNumber", 2);
    layers->addSpacing(8);
    layers->addWidget(new QLabel("Layer", group));
    layers->addWidget(layerNumber_);
    grid->addLayout(layers, 0, 0, 1, 4);

    waveName_ = nameEdit(group, "waveName");
    channels_ = display(group, "channels", 6);
    grid->addWidget(new QLabel("Name", group), 1, 0);
    grid->addWidget(waveName_, 1, 1, 1, 2);
    grid->addWidget(channels_, 1, 3);
    volume_ = slider(group, "volume", VOLUME_MIN, VOLUME_MAX, 25);
    volumeText_ = display(group, "volumeText", 4);
    grid->addWidget(new QLabel("Volume", group), 2, 0);
    grid->addWidget(volume_, 2, 1, 1, 2);
    grid->addWidget(volumeText_, 2, 3);
    tune_ = slider(group, "tune", TUNE_MIN, TUNE_MAX, 16);
    tuneText_ = display(group, "tuneText", 4);
    grid->addWidget(new QLabel("Tune", group), 3, 0);
    grid->addWidget(tune_, 3, 1, 1, 2);
    grid->addWidget(tuneText_, 3, 3);

    length_ = display(group, "length", 8);
    loopStart_ = display(group, "loopStart", 8);
    loopEnd_ = display(group, "loopEnd", 8);
    loopText_ = display(group, "loopText", 7);
    auto* loop = new QHBoxLayout;
    loop->addWidget(new QLabel("Length", group));
    loop->addWidget(length_);
    loop->addWidget(new QLabel("Loop At", group));
    loop->addWidget(loopStart_);
    loop->addWidget(new QLabel("To", group));
    loop->addWidget(loopEnd_);
    loop->addWidget(loopText_);
    auto* off = pushButton(group, "Off", "loopOff");
    auto* forward = pushButton(group, "Forward", "loopForward");
    loop->addWidget(off);
    loop->addWidget(forward);
    grid->addLayout(loop, 4, 0, 1, 4);

    auto* basenote = new QHBoxLayout;
    basenote->addWidget(new QLabel("Basenote", group));
    for (const char* caption : {"<<", "<", ">", ">>"}) basenote->addWidget(pushButton(group, caption, "basenote", false));
    basenote->addStretch(1);
    basenote->addWidget(pushButton(group, "Loop Tuner...", "loopTuner", false));
    grid->addLayout(basenote, 5, 0, 1, 4);

    connect(waveName_, &QLineEdit::textChanged, this,
            [this](const QString& t) { edit([&] { model_.setWaveName(t.toStdString()); }); });
    // Only the model call is guarded. The label is updated outside edit(), so it follows the
    // slider whether the user or refresh() moved it.
    connect(volume_, &QSlider::valueChanged, this, [this](int v) {
        edit([&] { model_.setVolume(v); });
        volumeText_->setText(text(volumeText(v)));
    });
    connect(tune_, &QSlider::valueChanged, this, [this](int v) {
        edit([&] { model_.setTune(v); });
        tuneText_->setText(text(tuneText(v)));
    });
    // The model's result decides: only on true are the controls filled anew, which brings the loop
    // texts up to date.
    connect(off, &QPushButton::clicked, this, [this] {
        if (model_.setLoopType(LOOP_OFF)) refresh();
    });
    connect(forward, &QPushButton::clicked, this, [this] {
        if (model_.setLoopType(LOOP_FORWARD)) refresh();
    });
    return group;
}

// Fills the controls from a single record taken from the model. ready_ has to be cleared before
// the first setter and set again after the last; leaving in between would make edit() ignore the
// user's changes until a later refresh completes.
void CInstrumentEditorDlg::refresh() {
    ready_ = false;
    const InstrumentEditorDisplay d = model_.refresh();
    tempoSync_->setChecked(d.tempoSync);
    syncLines_->setText(text(d.syncLines));
    syncLines_->setEnabled(d.tempoSync);
    pan_->setValue(d.pan);
    randomPan_->setChecked(d.randomPan);
    randomCutoff_->setChecked(d.randomCutoff);
    randomResonance_->setChecked(d.randomResonance);
    instrumentNumber_->setText(text(d.instrumentNumber));
    instrumentName_->setText(text(d.instrumentName));
    layerNumber_->setText(text(d.layerNumber));
    waveName_->setText(text(d.waveName));
    channels_->setText(text(d.channels));
    loopText_->setText(text(d.loopText));
    loopStart_->setText(text(d.loopStart));
    loopEnd_->setText(text(d.loopEnd));
    length_->setText(text(d.length));
    volume_->setValue(d.volume);
    // setValue() emits nothing when the slider already stands at that value, so the label cannot
    // rely on the signal. Reading the value back from the slider shows it as limited to the
    // slider's range; the tune label below works the same way.
    volumeText_->setText(text(volumeText(volume_->value())));
    tune_->setValue(d.tune);
    tuneText_->setText(text(tuneText(tune_->value())));
    newNoteAction_->setCurrentIndex(d.newNoteActionItem);
    ready_ = true;
}

// Runs the envelope dialog on the same song, with a model of its own. exec() returns only when the
// dialog closes, so the history has to be handed over before it for edits made inside to find it.
void CInstrumentEditorDlg::openEnvelopeEditor() {
    CEnvelopeEditorDlg dialog(song_, this);
    dialog.model().setHistory(model_.history());
    dialog.exec();
}

} // namespace vantor
