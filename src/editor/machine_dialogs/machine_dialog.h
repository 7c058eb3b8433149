#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

class Song;
class UndoHistory;

class Machine;
class Song;

enum class SliderOrientation { Horizontal, Vertical };

// One slider of a machine dialog. Positions are the slider's own (a vertical slider's 0 is its top);
// each dialog maps them to the machine's values.
struct SliderSpec {
    std::string label;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t tickInterval = 0;  // 0: no tick marks
    SliderOrientation orientation = SliderOrientation::Horizontal;
    int32_t textCount = 1;  // value texts shown beside the slider (0..2)
};

struct ComboSpec {
    std::string label;
    std::vector<std::string> items;
};

struct ButtonSpec {
    std::string label;
    bool closes = false;  // "OK": the dialog has nothing to commit, so closing is all it does
};

// The toolkit-free side of a built-in machine's dialog: its controls, where each one stands for the
// machine's current values, the texts it shows, and what every move, choice and press changes.
// The model mirrors each slider's position as the window's slider holds it.
//
// Every slider report (a move, and the first drawing when the dialog opens) refreshes that slider's
// texts; only once the dialog is ready does a report change the machine. Changes are plain writes of
// single fields, which the audio thread sees at its next read; where a change touches state the audio
// thread rewrites (the Sampler's voices), the dialog takes the song's lock for it.
//
// User-interface thread only. The machine must outlive the model (the dialogs are modal).
class MachineDialog {
public:
    virtual ~MachineDialog() = default;
    MachineDialog(const MachineDialog&) = delete;
    MachineDialog& operator=(const MachineDialog&) = delete;

    const std::string& title() const { return title_; }
    const std::vector<SliderSpec>& sliders() const { return sliders_; }
    const std::vector<ComboSpec>& combos() const { return combos_; }
    const std::vector<ButtonSpec>& buttons() const { return buttons_; }
    const std::vector<std::string>& captions() const { return captions_; }  // fixed texts
    const std::vector<std::string>& groups() const { return groups_; }      // group boxes' titles

    // Positions every slider and combo at the machine's current values, lets every slider report once
    // (the first drawing), then becomes ready.
    void open();
    bool ready() const { return ready_; }

    int32_t position(int slider) const { return positions_.at(slider); }
    // The slider reports `position` (limited to its range, as the slider limits it).
    void moveSlider(int slider, int64_t position);
    // Text k (0..textCount-1) beside the slider at its current position, and at any position.
    std::string valueText(int slider, int k = 0) const { return textAt(slider, k, position(slider)); }
    std::string textAt(int slider, int k, int32_t position) const;

    // The item a combo shows; -1 for none.
    int32_t comboIndex(int combo) const { return comboIndices_.at(combo); }
    // The user chose `item` (also when it is the one shown).
    void chooseComboItem(int combo, int32_t item);
    void pressButton(int button);

    // Every change the dialog makes is recorded in `history` as an undo step holding the state of the
    // machine in `slot` (none: not recorded); the moves of one slider in a row are one step.
    UndoHistory* history() const { return history_; }
    void recordInto(UndoHistory* history, Song& song, int32_t slot) {
        history_ = history;
        song_ = &song;
        slot_ = slot;
    }

protected:
    explicit MachineDialog(std::string title) : title_(std::move(title)) {}

    int addSlider(SliderSpec spec);
    int addCombo(ComboSpec spec);
    int addButton(ButtonSpec spec);
    void addCaption(std::string text) { captions_.push_back(std::move(text)); }
    void addGroup(std::string title) { groups_.push_back(std::move(title)); }

    // Where the slider stands for the machine's current values (before the range limit; in 64 bits,
    // since fields from a damaged song may hold any 32-bit value).
    virtual int64_t machinePosition(int slider) const = 0;
    // A report once ready: what the position changes in the machine.
    virtual void sliderChanged(int slider, int32_t position) = 0;
    // Every report, ready or not, after sliderChanged.
    virtual void sliderReported(int /*slider*/) {}
    virtual std::string sliderText(int slider, int k, int32_t position) const = 0;
    virtual int32_t machineComboIndex(int /*combo*/) const { return -1; }
    virtual void comboChosen(int /*combo*/, int32_t /*item*/) {}
    virtual void buttonPressed(int /*button*/) {}

    // Moves the slider to where the machine's values put it now, reporting as a move does.
    void followMachine(int slider) { moveSlider(slider, machinePosition(slider)); }

private:
    std::string title_;
    std::vector<SliderSpec> sliders_;
    std::vector<ComboSpec> combos_;
    std::vector<ButtonSpec> buttons_;
    std::vector<std::string> captions_;
    std::vector<std::string> groups_;
    std::vector<int32_t> positions_;
    std::vector<int32_t> comboIndices_;
    bool ready_ = false;
    // An undo step around one change of the dialog (nothing without a history).
    template <typename Edit>
    void recorded(uint64_t mergeKey, Edit edit);
    UndoHistory* history_ = nullptr;
    Song* song_ = nullptr;
    int32_t slot_ = -1;
};

} // namespace vantor
