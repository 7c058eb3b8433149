#pragma once
#include <QComboBox>
#include <QStringList>
#include <QWidget>

namespace vantor {

// A combo box of the bars that tells when its list closes (the focus then returns to the view).
class CBarCombo final : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
    void hidePopup() override;
signals:
    void listClosed();

private:
    bool open_ = false;
};

// Control bar 2: "Tracks", "Edit Quantize", the machine kind, the machine selector and the
// instrument ("Wave") selector with their arrows, and "Load", "Edit", "Wave Ed". Reports what the
// user chose; the main window applies it and refills the lists.
class CSelectorBar final : public QWidget {
    Q_OBJECT
public:
    explicit CSelectorBar(QWidget* parent = nullptr);

    void showTracksItem(int item);
    void showEditStepItem(int item);
    void showKindItem(int item);
    void fillMachines(const QStringList& items, int selected);
    void showMachine(int index);
    void fillInstruments(const QStringList& items, int selected);
    void showInstrument(int index);
    // Buttons whose windows belong to other parts of the studio stay disabled until they exist.
    void enableInstrumentButtons(bool load, bool edit, bool waveEditor);

    CBarCombo& instrumentSelector() { return *instruments_; }

signals:
    void tracksChosen(int item);
    void editStepChosen(int item);
    void kindChosen(int item);
    void machineChosen(int index);
    void machineStep(int delta);
    void instrumentChosen(int index);
    void instrumentStep(int delta);
    void loadWave();
    void editInstrument();
    void editWave();
    // A control was used or a list closed: the view takes the focus back.
    void done();

private:
    CBarCombo* combo(int number, int minimumChars);
    CBarCombo* tracks_ = nullptr;
    CBarCombo* editStep_ = nullptr;
    CBarCombo* kind_ = nullptr;
    CBarCombo* machines_ = nullptr;
    CBarCombo* instruments_ = nullptr;
    QWidget* load_ = nullptr;
    QWidget* edit_ = nullptr;
    QWidget* waveEditor_ = nullptr;
};

} // namespace vantor
