// The pattern editor on its own (the demo song's first pattern, a block, the playing line, a HiDPI
// screen), its context menu, the pattern properties dialog and the machine atlas.
#include <QApplication>
#include <QMenu>
#include <QPainter>

#include "app/core/long_lived_objects.h"
#include "app/screenshots/screenshot.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "ui/artwork/fixed_text.h"
#include "ui/artwork/machine_atlas.h"
#include "ui/editor_view.h"
#include "ui/pattern/pattern_properties_dlg.h"
#include "ui/pattern/pattern_scene.h"

namespace {

using vantor::CEditorView;
using vantor::screenshots::ShotContext;

// Common ground of the shots that need a whole view: the demo song is in place before the view is
// made over it. The caller owns the view, while the song and the player stay the studio's, so
// changes to those outlive it.
std::unique_ptr<CEditorView> demoView(ShotContext& context) {
    context.loadDemoSong();
    vantor::Studio& s = context.studio();
    auto view = std::make_unique<CEditorView>(s.song(), s.player(), s.configuration(), context.messages());
    view->resize(1000, 560);
    view->showPatternEditor();
    return view;
}

} // namespace

VANTOR_SCREENSHOT(patternEditorDemo, "pattern-editor-demo") {
    auto view = demoView(context);
    view->editor().cursor().setLine(4);
    return vantor::screenshots::grabWindow(*view);
}

VANTOR_SCREENSHOT(patternEditorBlock, "pattern-editor-block") {
    auto view = demoView(context);
    vantor::PatternEditor& editor = view->editor();
    editor.selection().select(4, 11, 1, 2);
    editor.cursor().place(11, 3);
    context.studio().song().cursorTrack = 2;
    context.studio().song().trackMuted[3] = 1;
    return vantor::screenshots::grabWindow(*view);
}

VANTOR_SCREENSHOT(patternEditorPlaying, "pattern-editor-playing") {
    auto view = demoView(context);
    vantor::Player& player = context.studio().player();
    player.playing = true;
    player.position = context.studio().song().editPosition;
    player.line = 9;
    view->editor().cursor().setFollowSong(true);
    view->requestRedraw(vantor::RedrawKind::Full);
    const QImage image = vantor::screenshots::grabWindow(*view);
    player.playing = false;
    return image;
}

VANTOR_SCREENSHOT(patternContextMenu, "pattern-context-menu") {
    auto view = demoView(context);
    view->editor().selection().select(0, 0, 0, 0);
    view->requestRedraw(vantor::RedrawKind::Edit);
    vantor::screenshots::grabWindow(*view);
    view->editor().rightPointerDown(100, 80);
    QMenu* menu = view->contextMenu();
    if (!menu) return {};
    QApplication::processEvents();
    const QImage image = menu->grab().toImage();
    menu->close();
    return image;
}

VANTOR_SCREENSHOT(patternPropertiesDialog, "pattern-properties-dialog") {
    vantor::Studio& s = context.studio();
    vantor::PatternEditor editor(s.song(), s.player(), s.configuration());
    vantor::CPatternPropertiesDlg dialog(editor.operations().patternProperties());
    return vantor::screenshots::grabWindow(dialog);
}

VANTOR_SCREENSHOT(machineAtlas, "machine-atlas") {
    // The atlas four times its size over the machine view's background, to judge the artwork.
    const vantor::MachineAtlas atlas(4.0);
    // The factor 4 must agree with the 4.0 given to the atlas above.
    QImage image(vantor::atlas::WIDTH * 4, vantor::atlas::HEIGHT * 4, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and this format has no transparency, so the background
    // has to be filled before the artwork is drawn over it.
    image.fill(QColor(153, 170, 119));
    QPainter painter(&image);
    painter.drawImage(QRectF(0, 0, image.width(), image.height()), atlas.image());
    return image;
}

VANTOR_SCREENSHOT(patternEditorHiDpi, "pattern-editor-hidpi") {
    // The demo song's first pattern drawn at two device pixels a view pixel, as on a HiDPI screen.
    context.loadDemoSong();
    vantor::Studio& s = context.studio();
    vantor::PatternEditor editor(s.song(), s.player(), s.configuration());
    editor.showPatternEditor();
    editor.cursor().setClientSize(640, 300);
    editor.cursor().prepareRedraw(vantor::RedrawKind::Full);
    vantor::MachineAtlas atlas(2.0);
    vantor::FixedText text;
    vantor::PatternScene scene({s.song(), editor, s.configuration(), atlas, text});
    scene.render(vantor::RedrawKind::Full, QSize(640, 300), 2.0, QPixmap());
    return scene.image();
}
