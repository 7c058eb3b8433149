/*
 * Gives every kind of machine one list of parameters with names, ranges, values and texts, and one
 * way to set them. machineParameters picks the adapter: built-in machines go through an opened
 * dialog model that nobody sees, while native, VST and LV2 plug-ins go through the sources their
 * windows use. Changes are recorded in the undo history when one is given; the dialog model and
 * the native edits do that themselves, and the VST and LV2 adapters compare the value before and
 * after.
 */
#include "editor/machine_parameters/machine_parameters.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "editor/lv2_window/lv2_parameter_source.h"
#include "editor/machine_dialogs/machine_dialogs.h"
#include "editor/machines/machine_changes.h"
#include "editor/plugin_windows/native_parameter_source.h"
#include "editor/plugin_windows/parameter_edits.h"
#include "editor/vst_editor/vst_plugin_controls.h"
#include "engine/song/song.h"
#include "plugins/lv2/lv2_machine.h"
#include "plugins/native/plugin_machine.h"
#include "plugins/vst/vst_machine.h"

namespace vantor {

namespace {

// Rounds to the nearest whole number, halves away from zero. The clamp comes first because llround
// has no defined result for values its type cannot hold.
int64_t wholeValue(double value) {
    if (!(value == value)) return 0;  // NaN
    return static_cast<int64_t>(std::llround(std::clamp(value, -2147483648.0, 2147483647.0)));
}

// A built-in machine's dialog: its sliders, then its lists. A vertical slider's value counts up from
// its bottom, as the machine's field does.
class BuiltinParameters final : public MachineParameters {
public:
    // Opening fills in the positions and makes the dialog ready; before that, moves would not
    // reach the machine. It also makes each slider report once, which for a Sampler releases its
    // voices.
    explicit BuiltinParameters(std::unique_ptr<MachineDialog> dialog) : dialog_(std::move(dialog)) { dialog_->open(); }

    int32_t count() const override {
        return static_cast<int32_t>(dialog_->sliders().size() + dialog_->combos().size());
    }

    // Indexes below the slider count are sliders and the rest are combos, so with one slider index
    // 1 is combo 0. The index is not checked here, so callers must stay below count().
    ParameterInfo info(int32_t index) const override {
        ParameterInfo p;
        const auto sliders = static_cast<int32_t>(dialog_->sliders().size());
        if (index < sliders) {
            const SliderSpec& s = dialog_->sliders()[index];
            p.name = s.label.empty() ? "Level" : s.label;  // the Master's and the Gainer's one slider
            p.minimum = s.minimum;
            p.maximum = s.maximum;
            p.value = valueOf(s, dialog_->position(index));
            // Joins the texts beside the slider, so a Delay time reads "4096, 92.88".
            for (int k = 0; k < s.textCount; ++k) p.text += (k ? ", " : "") + dialog_->valueText(index, k);
            // Sliders without value texts, such as the Distortion's, show the plain number.
            if (p.text.empty()) p.text = std::to_string(static_cast<int64_t>(p.value));
            return p;
        }
        const ComboSpec& c = dialog_->combos()[index - sliders];
        const int32_t item = dialog_->comboIndex(index - sliders);
        p.name = c.label;
        // Three items give the range 0..2, and an empty list gives 0 rather than -1.
        p.maximum = std::max<double>(0.0, double(c.items.size()) - 1);
        // This is -1 when the combo shows no item; the text then stays empty instead of indexing
        // the list with -1.
        p.value = item;
        p.text = item >= 0 ? c.items[item] : std::string();
        return p;
    }

    void set(int32_t index, double value) override {
        if (index < 0 || index >= count()) return;
        const auto sliders = static_cast<int32_t>(dialog_->sliders().size());
        if (index < sliders) {
            const SliderSpec& s = dialog_->sliders()[index];
            const int64_t v = std::clamp<int64_t>(wholeValue(value), s.minimum, s.maximum);
            // Mirrors the value within the range, the inverse of valueOf. On a VantOsc slider of
            // 0..128, value 100 becomes position 28, which that dialog stores as 129 - 28 = 101.
            dialog_->moveSlider(index, s.orientation == SliderOrientation::Vertical ? s.minimum + s.maximum - v : v);
            return;
        }
        const auto items = static_cast<int64_t>(dialog_->combos()[index - sliders].items.size());
        const int64_t item = std::clamp<int64_t>(wholeValue(value), 0, items - 1);
        dialog_->chooseComboItem(index - sliders, static_cast<int32_t>(item));
    }

private:
    static double valueOf(const SliderSpec& s, int32_t position) {
        return s.orientation == SliderOrientation::Vertical ? s.minimum + s.maximum - position : position;
    }
    std::unique_ptr<MachineDialog> dialog_;
};

// A native plug-in through the one path of its windows' changes.
class NativeParameters final : public MachineParameters {
public:
    NativeParameters(Song& song, PluginMachine& machine, int32_t slot, UndoHistory* history)
        : source_(machine, slot) {
        // The callback keeps the song by reference and the history by pointer, so both must
        // outlive this object. Without a history it stays unset and nothing is recorded.
        if (history)
            edits_.changed = [&song, history](const ParameterChange& change) {
                recordPluginParameter(history, song, change);
            };
    }
    int32_t count() const override { return source_.parameterCount(); }
    ParameterInfo info(int32_t index) const override {
        ParameterInfo p;
        p.name = source_.name(index);
        p.minimum = source_.minValue(index);
        p.maximum = source_.maxValue(index);
        // Read once, so the number and its text describe the same moment.
        const int32_t v = source_.value(index);
        p.value = v;
        p.text = source_.valueText(index, v);
        return p;
    }
    void set(int32_t index, double value) override { edits_.set(source_, index, wholeValue(value)); }

private:
    NativeParameterSource source_;
    ParameterEdits edits_;
};

// A VST plug-in's parameters as its own floats 0..1.
class VstParameters final : public MachineParameters {
public:
    VstParameters(Song& song, VstMachine& machine, int32_t slot, UndoHistory* history)
        : song_(song), controls_(machine.plugin(), slot), history_(history) {}
    // A negative count from the plug-in is taken as none, and set then turns every index away.
    int32_t count() const override { return std::max(0, controls_.parameterCount()); }
    ParameterInfo info(int32_t index) const override {
        ParameterInfo p;
        p.name = controls_.parameterName(index);
        p.maximum = 1.0;
        p.whole = false;
        const float v = controls_.parameter(index);
        p.value = v;
        // Used when the plug-in supplies no text of its own.
        if (!controls_.parameterText(index, p.text)) p.text = shortestFloatText(v);
        return p;
    }
    void set(int32_t index, double value) override {
        if (index < 0 || index >= count()) return;
        const float before = controls_.parameter(index);
        const float held = value >= 0.0 ? static_cast<float>(std::min(value, 1.0)) : 0.0f;  // NaN gives 0
        controls_.setParameter(index, held);
        // Read back because the plug-in may hold something other than what it was sent; the undo
        // step needs the value it really has.
        const float after = controls_.parameter(index);
        // Thousandths for the whole-number part of the record, cut rather than rounded: 0.7345
        // becomes 734. The exact floats go along beside them.
        const auto shown = [](float v) { return v >= 0.0f ? static_cast<int32_t>(std::min(v, 1.0f) * 1000) : 0; };
        if (history_)
            recordPluginParameter(history_, song_,
                                  {controls_.machineSlot(), index, shown(before), shown(after), before, after});
    }

private:
    Song& song_;
    VstPluginControls controls_;
    UndoHistory* history_;
};

// An LV2 plug-in's controls as their own values across their ranges (whole ones for integer,
// toggled and enumerated controls), with the window's texts.
class Lv2Parameters final : public MachineParameters {
public:
    Lv2Parameters(Song& song, Lv2Machine& machine, int32_t slot, UndoHistory* history)
        : song_(song), plugin_(machine.plugin()), source_(machine.plugin(), slot), history_(history) {}
    int32_t count() const override { return plugin_.controlCount(); }
    ParameterInfo info(int32_t index) const override {
        const Lv2ControlPort& c = plugin_.control(index);
        ParameterInfo p;
        p.name = c.name;
        p.minimum = c.minimum;
        p.maximum = c.maximum;
        p.whole = c.integer || c.toggled || c.enumeration;
        p.value = plugin_.controlValue(index);
        // The text is looked up with the source's own whole number for the control, not with the
        // plug-in's float in p.value.
        p.text = source_.valueText(index, source_.value(index));
        return p;
    }
    void set(int32_t index, double value) override {
        // NaN is dropped and the control keeps its value, whereas the VST adapter turns it into 0.
        if (index < 0 || index >= count() || !(value == value)) return;
        // Both old values must be taken before setControl, which overwrites them.
        const int32_t shownBefore = source_.value(index);
        const float before = plugin_.controlValue(index);
        plugin_.setControl(index, static_cast<float>(value));
        if (history_)
            recordPluginParameter(history_, song_,
                                  {source_.machineSlot(), index, shownBefore, source_.value(index), before,
                                   plugin_.controlValue(index)});
    }

private:
    Song& song_;
    // Refers into the machine, which must therefore outlive this object.
    Lv2Plugin& plugin_;
    Lv2ParameterSource source_;
    UndoHistory* history_;
};

} // namespace

// Returns null for an empty slot and for machines without parameters to show. The type number is
// tested first, so a placeholder carrying a built-in number ends with null and never reaches the
// plug-in casts.
std::unique_ptr<MachineParameters> machineParameters(Song& song, int32_t slot, UndoHistory* history) {
    Machine* m = song.machine(slot);
    if (!m) return nullptr;
    if (hasMachineDialog(m->type)) {
        std::unique_ptr<MachineDialog> dialog = makeMachineDialog(song, m->type, slot, history);
        return dialog ? std::make_unique<BuiltinParameters>(std::move(dialog)) : nullptr;
    }
    if (auto* plugin = dynamic_cast<PluginMachine*>(m))
        return std::make_unique<NativeParameters>(song, *plugin, slot, history);
    if (auto* vst = dynamic_cast<VstMachine*>(m)) return std::make_unique<VstParameters>(song, *vst, slot, history);
    if (auto* lv2 = dynamic_cast<Lv2Machine*>(m)) return std::make_unique<Lv2Parameters>(song, *lv2, slot, history);
    return nullptr;  // the Dummy
}

// Writes the fewest digits that read back as the same float, so 0.1f gives "0.1" and not
// "0.100000001", with a point as the decimal sign in every locale.
std::string shortestFloatText(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the string is built from the two ends.
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

} // namespace vantor
