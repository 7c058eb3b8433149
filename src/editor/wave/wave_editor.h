#pragma once
#include <cstdint>
#include <string>

namespace vantor {

class UndoHistory;

class Song;

// What a change asks the wave editor's window to redraw.
enum class WaveRedraw { None, Selection, Whole };

// One pixel column of a channel: the range of sample values it covers (a single frame's value and
// 0 when a column covers at most one frame, else the lowest and highest of its frames, with 0).
struct WaveColumn {
    int16_t low;
    int16_t high;
};

// The wave editor's model: the layer `currentLayer` of `currentInstrument` as a waveform, a view of
// it, a selection made with the mouse, zoom and linear fades in place. Widths are the window's
// client width in the caller's pixels (pointer positions and drawing may use different pixel sizes).
// User-interface thread.
class WaveEditor {
public:
    explicit WaveEditor(Song& song) : song_(song) {}

    // Shows the current layer (the numbers name it in the title): the whole layer, no selection. Without
    // a filled layer: no data, "Wave Editor [No Data]". `show` also clamps the selection (the window is
    // then shown and activated).
    void showLayer(int32_t instrument, int32_t layer, bool show);
    // False once the layer shown was emptied or replaced without showLayer (Kill, a new song): the
    // editor then shows no data rather than memory it no longer holds.
    bool hasData() const;
    bool stereo() const { return hasData() && stereo_; }
    int32_t length() const { return hasData() ? length_ : 0; }
    std::string title() const;

    int32_t viewStart() const { return viewStart_; }
    int32_t viewLength() const { return viewLength_; }
    int32_t selectionStart() const { return selectionStart_; }
    int32_t selectionLength() const { return selectionLength_; }
    bool selectionExists() const { return selectionExists_; }
    bool dragging() const { return dragging_; }

    // The frame under pixel column x (x is kept inside 0..width - 1).
    int32_t frameAt(int32_t x, int32_t width) const;
    // The pixel columns the selection covers: [left, right).
    struct Columns {
        int32_t left, right;
    };
    Columns selectionColumns(int32_t width) const;
    // Column x of channel 0 (left or mono) or 1 (right), for a window `width` columns wide.
    WaveColumn column(int32_t channel, int32_t x, int32_t width) const;
    // Above this many frames per column a column shows the range of its frames, so that no peak hides
    // between columns.
    static constexpr int32_t SINGLE_FRAME_COLUMNS = 1;

    // The mouse (left button only; the right button does nothing).
    WaveRedraw leftButtonDown(int32_t x, int32_t width);
    WaveRedraw mouseMove(int32_t x, int32_t width);
    void leftButtonUp() { dragging_ = false; }
    WaveRedraw doubleClick();

    // The menu commands; each is ignored without data.
    WaveRedraw zoomIn();
    WaveRedraw zoomOut();
    WaveRedraw fadeIn();
    WaveRedraw fadeOut();

    void clampSelection();

    // Where its fades are recorded as undo steps (none: not recorded).
    void setHistory(UndoHistory* history) { history_ = history; }

private:
    const int16_t* channelData(int32_t channel) const;
    WaveRedraw fade(bool in);
    Song& song_;
    UndoHistory* history_ = nullptr;
    bool hasData_ = false;
    const int16_t* left_ = nullptr;
    const int16_t* right_ = nullptr;
    bool stereo_ = false;
    int32_t length_ = 0;
    int32_t viewStart_ = 0;
    int32_t viewLength_ = 0;
    int32_t selectionStart_ = 0;
    int32_t selectionLength_ = 0;
    bool selectionExists_ = false;
    bool dragging_ = false;
    int32_t instrument_ = -1;
    int32_t layer_ = -1;
    std::string title_ = "Wave Editor [No Data]";
};

} // namespace vantor
