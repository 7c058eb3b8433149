// The pattern editor's drawing at 1920 x 1080 with 32 tracks, every cell filled, on the offscreen
// platform: the scene's redraw kinds, the widget's repaint of a playing-line move, and a key press
// in the main window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <memory>

#include "app/core/long_lived_objects.h"
#include "config/memory_settings.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "ui/artwork/fixed_text.h"
#include "ui/artwork/machine_atlas.h"
#include "ui/editor_view.h"
#include "ui/main/main_frame.h"
#include "ui/pattern/pattern_painter.h"
#include "ui/pattern/pattern_scene.h"

using namespace vantor;

namespace {

constexpr QSize CLIENT(1920, 1080);

// A studio whose pattern 0 has 64 lines of 32 filled tracks. The messages are declared before the
// studio because its constructor takes them.
struct Bench {
    Bench() : studio(messages, std::make_unique<MemorySettings>()) {
        Song& song = studio.song();
        song.tracks = 32;
        for (int32_t line = 0; line < 64; ++line)
            for (int32_t track = 0; track < 32; ++track) {
                PatternEntry& cell = song.cell(0, line, track);
                cell.note = static_cast<uint8_t>((line * 7 + track) % 120);
                cell.instrument = static_cast<uint8_t>(track);
                cell.machine = 0;
                cell.command = static_cast<uint8_t>(line);
                cell.parameter = static_cast<uint8_t>(track * 3);
            }
        song.cursorTrack = 16;
    }
    // Sets the player's fields directly, so a playing line can be shown with no audio running. The
    // position follows the edited one, which puts the playing line in the pattern on view.
    void play(int32_t line) {
        studio.player().playing = true;
        studio.player().position = studio.song().editPosition;
        studio.player().line = line;
    }
    SilentMessages messages;
    Studio studio;
};

void sceneRedraw(benchmark::State& state, RedrawKind kind, qreal ratio) {
    Bench bench;
    PatternEditor editor(bench.studio.song(), bench.studio.player(), bench.studio.configuration());
    editor.showPatternEditor();
    editor.cursor().setClientSize(CLIENT.width(), CLIENT.height());
    MachineAtlas atlas(ratio);
    FixedText text;
    PatternScene scene({bench.studio.song(), editor, bench.studio.configuration(), atlas, text});
    scene.render(RedrawKind::Full, CLIENT, ratio, QPixmap());
    int32_t line = 0;
    for (auto _ : state) {
        bench.play(line = (line + 1) % 60);
        benchmark::DoNotOptimize(scene.render(kind, CLIENT, ratio, QPixmap()));
    }
    state.counters["tracks shown"] = editor.cursor().visibleTracks();
    state.counters["rows shown"] = editor.cursor().visibleLines();
}

void BM_FullRedraw(benchmark::State& state) { sceneRedraw(state, RedrawKind::Full, 1.0); }
// The same client at twice the ratio has four times the pixels to fill.
void BM_FullRedrawHiDpi(benchmark::State& state) { sceneRedraw(state, RedrawKind::Full, 2.0); }
void BM_EditRedraw(benchmark::State& state) { sceneRedraw(state, RedrawKind::Edit, 1.0); }
void BM_PlayingLineRedraw(benchmark::State& state) { sceneRedraw(state, RedrawKind::PlayingLine, 1.0); }

// The whole way of a playing-line move through the widget: the request, the scene's line
// numbers, and the repaint of that strip from the scene.
void BM_PlayingLineRepaint(benchmark::State& state) {
    Bench bench;
    CEditorView view(bench.studio.song(), bench.studio.player(), bench.studio.configuration(), bench.messages);
    view.resize(CLIENT);
    view.show();
    view.showPatternEditor();
    // Lets the pending show and resize events be handled; the repaint after it then gets the first
    // whole paint done before timing.
    QApplication::processEvents();
    view.repaint();
    int32_t line = 0;
    for (auto _ : state) {
        bench.play(line = (line + 1) % 60);
        view.redrawPlayingLine();
        // Unlike update(), repaint() paints before it returns, so the painting falls inside the
        // timed iteration.
        view.repaint(PatternPainter::lineNumberArea(CLIENT));
    }
}

// A cursor key's press and release in the main window's pattern editor, menus and tool bars
// built: the shortcut lookup, the model's move and the redraw request (the paint is not run).
void BM_KeyPressInMainWindow(benchmark::State& state) {
    Bench bench;
    CMainFrame frame({bench.studio.song(), bench.studio.player(), bench.studio.configuration(), bench.messages});
    frame.resize(CLIENT);
    frame.show();
    frame.showPatternEditor();
    QApplication::processEvents();
    CEditorView& view = *frame.view();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    for (auto _ : state) {
        QApplication::sendEvent(&view, &press);
        QApplication::sendEvent(&view, &release);
    }
    QApplication::processEvents();
}

BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRedrawHiDpi)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayingLineRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayingLineRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyPressInMainWindow)->Unit(benchmark::kMicrosecond);

} // namespace
