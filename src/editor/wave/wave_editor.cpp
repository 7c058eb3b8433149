/*
 * Holds one sample layer as a waveform view and maps between pixel columns and sample frames.
 * showLayer keeps raw pointers to the layer's samples, so the drawing, mouse and menu paths first
 * go through hasData, which compares them with what the song holds now. Mouse input sets the
 * selection, which zooming turns into the view and fading passes on as the range to rewrite. The
 * returned WaveRedraw tells the caller how much to repaint.
 */
#include "editor/wave/wave_editor.h"

#include <algorithm>

#include "editor/instruments/instrument_change.h"
#include "editor/undo/undo_step.h"
#include "editor/wave/wave_fade.h"
#include "engine/system/messages.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"

namespace vantor {

namespace {

constexpr int32_t ZOOM_IN_MINIMUM = 9;  // frames a selection needs to be zoomed into
constexpr int64_t ZOOM_OUT_FACTOR = 3;

} // namespace

void WaveEditor::showLayer(int32_t instrument, int32_t layer, bool show) {
    const bool valid = instrument >= 0 && instrument < MAX_INSTRUMENTS && layer >= 0 && layer < MAX_WAVE_LAYERS;
    const WaveLayer* shown = valid ? &song_.instruments[instrument].layers[layer] : nullptr;
    // Frame positions here are signed 32-bit, so a longer layer counts as no data instead of
    // wrapping in the cast below.
    if (shown && shown->filled() && shown->length <= static_cast<uint32_t>(INT32_MAX)) {
        instrument_ = instrument;
        layer_ = layer;
        title_ = formatMessage("Wave Editor [%s Instrument:%d Layer:%d]", std::string(textOf(shown->name)).c_str(),
                               instrument, layer);
        hasData_ = true;
        left_ = shown->dataLeft.get();
        right_ = shown->stereo ? shown->dataRight.get() : nullptr;
        stereo_ = shown->stereo && right_;
        length_ = static_cast<int32_t>(shown->length);
        viewStart_ = 0;
        viewLength_ = length_;
        selectionStart_ = 0;
        selectionLength_ = 0;
        dragging_ = false;
    } else {
        hasData_ = false;
        selectionExists_ = false;
        title_ = "Wave Editor [No Data]";
    }
    if (show) clampSelection();
}

// The flag is tested first because instrument_ and layer_ stay -1 until a layer has been shown.
// Only pointers, length and stereo state are compared, so an in-place fade keeps the data valid.
bool WaveEditor::hasData() const {
    if (!hasData_) return false;
    const WaveLayer& layer = song_.instruments[instrument_].layers[layer_];
    return layer.dataLeft.get() == left_ && layer.length == static_cast<uint32_t>(length_) &&
           (stereo_ ? layer.stereo && layer.dataRight.get() == right_ : !layer.stereo);
}

std::string WaveEditor::title() const { return hasData() ? title_ : "Wave Editor [No Data]"; }

int32_t WaveEditor::frameAt(int32_t x, int32_t width) const {
    if (width <= 0) return viewStart_;
    // Clamping lets a drag outside the window stick to its edge column. With width 100 and a view
    // of 1000 frames from 200, x = 50 gives frame 700 and x = 500 gives 1190. The 64-bit product
    // can't overflow on long layers.
    const int64_t column = std::clamp(x, 0, width - 1);
    return static_cast<int32_t>(column * viewLength_ / width + viewStart_);
}

WaveEditor::Columns WaveEditor::selectionColumns(int32_t width) const {
    if (viewLength_ <= 0) return {0, 0};
    // Negative when the selection starts left of the view; the resulting columns are not clipped
    // to the window.
    const int64_t from = int64_t(selectionStart_) - viewStart_;
    return {static_cast<int32_t>(int64_t(width) * from / viewLength_),
            static_cast<int32_t>(int64_t(width) * (from + selectionLength_) / viewLength_)};
}

const int16_t* WaveEditor::channelData(int32_t channel) const {
    if (!hasData()) return nullptr;
    return channel == 0 ? left_ : stereo_ ? right_ : nullptr;
}

WaveColumn WaveEditor::column(int32_t channel, int32_t x, int32_t width) const {
    const int16_t* data = channelData(channel);
    if (!data || width <= 0 || x < 0 || x >= width) return {0, 0};
    const int64_t first = int64_t(x) * viewLength_ / width + viewStart_;
    // A column ends where the next one begins, so no frame is skipped: 250 frames over 100 columns
    // give column 1 the frames 2 to 4.
    const int64_t end = std::max(int64_t(x + 1) * viewLength_ / width + viewStart_, first + 1);
    if (first >= length_) return {0, 0};
    if (viewLength_ <= int64_t(SINGLE_FRAME_COLUMNS) * width) {
        const int16_t v = data[first];
        return {std::min<int16_t>(v, 0), std::max<int16_t>(v, 0)};
    }
    const auto [low, high] = std::minmax_element(data + first, data + std::min<int64_t>(end, length_));
    return {std::min<int16_t>(*low, 0), std::max<int16_t>(*high, 0)};
}

void WaveEditor::clampSelection() {
    if (selectionStart_ < 0) selectionStart_ = 0;
    // A selection never starts past the layer's last frame, so its length stays positive.
    if (length_ > 0 && selectionStart_ >= length_) selectionStart_ = length_ - 1;
    if (int64_t(selectionStart_) + selectionLength_ > length_) selectionLength_ = length_ - selectionStart_;
}

WaveRedraw WaveEditor::leftButtonDown(int32_t x, int32_t width) {
    if (!hasData()) return WaveRedraw::None;
    selectionExists_ = true;
    dragging_ = true;
    selectionStart_ = frameAt(x, width);
    selectionLength_ = 1;
    return WaveRedraw::Selection;
}

WaveRedraw WaveEditor::mouseMove(int32_t x, int32_t width) {
    if (!dragging_ || !hasData()) return WaveRedraw::None;
    const int32_t p = frameAt(x, width);
    selectionLength_ = p - selectionStart_;
    // Dragging to or left of the start moves the start along and leaves one frame, so a later move
    // right extends from there, not from where the button went down.
    if (selectionLength_ <= 0) {
        selectionStart_ = p;
        selectionLength_ = 1;
    }
    clampSelection();
    return WaveRedraw::Selection;
}

WaveRedraw WaveEditor::doubleClick() {
    if (!hasData() || !selectionExists_) return WaveRedraw::None;
    selectionStart_ = viewStart_;
    selectionLength_ = viewLength_;
    clampSelection();
    return WaveRedraw::Selection;
}

WaveRedraw WaveEditor::zoomIn() {
    if (!hasData() || !selectionExists_ || selectionLength_ < ZOOM_IN_MINIMUM) return WaveRedraw::None;
    viewStart_ = selectionStart_;
    viewLength_ = selectionLength_;
    clampSelection();
    return WaveRedraw::Whole;
}

WaveRedraw WaveEditor::zoomOut() {
    if (!hasData() || viewLength_ >= length_) return WaveRedraw::None;
    // Stepping back one view length before tripling keeps the old view in the middle: 300..400
    // becomes 200..500. At the layer's ends the view is cut short instead.
    viewStart_ = std::max(viewStart_ - viewLength_, 0);
    const int64_t wider = int64_t(viewLength_) * ZOOM_OUT_FACTOR;
    viewLength_ = static_cast<int32_t>(std::min<int64_t>(wider, int64_t(length_) - viewStart_));
    clampSelection();
    return WaveRedraw::Whole;
}

WaveRedraw WaveEditor::fade(bool in) {
    if (!hasData() || !selectionExists_) return WaveRedraw::None;
    clampSelection();
    // The step must be recorded before fadeLayer overwrites the samples; its destructor takes the
    // state after, on return. With a null history_ the fade still runs, unrecorded.
    UndoStep step(history_, in ? "Fade In" : "Fade Out");
    step.record<InstrumentChange>(song_, instrument_, layer_, 1);
    fadeLayer(song_, song_.instruments[instrument_].layers[layer_], selectionStart_, selectionLength_, in);
    return WaveRedraw::Whole;
}

WaveRedraw WaveEditor::fadeIn() { return fade(true); }
WaveRedraw WaveEditor::fadeOut() { return fade(false); }

} // namespace vantor
