#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

class ParameterEdits;
class ParameterSource;
class PseudoRandom;

namespace knob {
constexpr int32_t CELL_WIDTH = 134;
constexpr int32_t CELL_HEIGHT = 28;
constexpr int32_t KNOB_SIZE = 28;  // one picture of the knob strip, at the cell's left edge
constexpr int32_t PICTURES = 64;   // pictures side by side in the strip
constexpr int32_t TEXT_X = 36;     // where the name and value texts start in a cell
constexpr int32_t LINE_HEIGHT = 14;
// Pixels of upward drag per whole range, coarse and fine, as single-precision factors.
constexpr float COARSE_STEP = 0.015873017f;
constexpr float FINE_STEP = 0.0015873016f;
// The "New Value" edit line is read up to this many characters.
constexpr size_t NEW_VALUE_DIGITS = 15;
} // namespace knob

// Colours as 0xRRGGBB.
struct KnobColours {
    uint32_t nameBackground = 0;
    uint32_t nameText = 0;
    uint32_t valueBackground = 0;
    uint32_t valueText = 0;
};
KnobColours normalKnobColours();
KnobColours draggedKnobColours();

// What one cell of the panel shows. Cells after the last parameter are empty boxes (parameter -1,
// no picture, no texts) in the normal colours.
struct KnobCell {
    int32_t parameter = -1;
    int32_t x = 0;
    int32_t y = 0;
    int32_t picture = -1;  // index into the knob strip
    std::string name;
    std::string valueText;
    KnobColours colours;
};

// Columns of a native plug-in's panel: its own count, at least 1.
int32_t nativeKnobColumns(int32_t columns);
// Columns of a VST machine's panel: 1 while the parameters fit 133 pixels high, else the smallest
// c >= 2 whose width c x 134 covers (count / c) x 28.
int32_t vstKnobColumns(int32_t count);
// The strip picture of a value: (value - min) x 63 / (max - min), 0 for an empty range, held to the
// strip.
int32_t knobPicture(int32_t value, int32_t minValue, int32_t maxValue);
// The "New Value" edit line as a number: up to 15 characters, an optional sign, leading digits only
// (0 when there are none); far too many digits saturate.
int64_t parseNewValue(std::string_view text);

// The knob panel of a plug-in's parameter window: columns filled top to bottom, one 134 x 28 cell
// per parameter, coarse and fine dragging, the "New Value" dialog's texts and effect, Reset and
// Random. Every change goes through ParameterEdits. User-interface thread.
class KnobPanel {
public:
    KnobPanel(ParameterSource& source, ParameterEdits& edits, int32_t columns);

    ParameterSource& source() const { return *source_; }
    ParameterEdits& edits() const { return *edits_; }
    int32_t columns() const { return columns_; }
    int32_t rows() const;
    int32_t cellCount() const { return columns_ * rows(); }
    int32_t width() const { return columns_ * knob::CELL_WIDTH; }
    int32_t height() const { return rows() * knob::CELL_HEIGHT; }

    // The parameter under a panel point, -1 outside the parameters.
    int32_t parameterAt(int32_t x, int32_t y) const;
    KnobCell cell(int32_t cellIndex) const;

    // Left-button drag. A press outside the parameters starts nothing (false).
    bool press(int32_t x, int32_t y);
    void drag(int32_t y, bool shift);
    void release() { dragging_ = false; }
    bool dragging() const { return dragging_; }
    bool fine() const { return fine_; }
    int32_t selected() const { return selected_; }

    // The "New Value" dialog of a parameter: its title and the text it starts with.
    std::string newValueTitle(int32_t parameter) const;
    std::string newValueText(int32_t parameter) const;
    // After the dialog: on OK the typed text, on Cancel nothing (the current value is sent again).
    void enterNewValue(int32_t parameter, const std::optional<std::string>& typed);

    // "Reset parameters": every parameter to its default, any drag stopped.
    void reset();
    // "Random parameters": every parameter to a random value, from the windows' shared sequence
    // or from `random`.
    void randomize();
    void randomize(PseudoRandom& random);

private:
    ParameterSource* source_;
    ParameterEdits* edits_;
    int32_t columns_;
    int32_t selected_ = 0;
    bool dragging_ = false;
    bool fine_ = false;
    int32_t startValue_ = 0;
    int32_t startY_ = 0;
};

} // namespace vantor
