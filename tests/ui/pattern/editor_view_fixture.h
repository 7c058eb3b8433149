/*
 * Gives the pattern editor's tests a view to drive with synthetic input and a model to check
 * afterwards. Key and mouse events go straight to the view through sendEvent, which returns once
 * they are handled, so a test can look at the song or the cursor on its next line.
 */
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>

#include "app/core/long_lived_objects.h"
#include "config/configuration.h"
#include "config/memory_settings.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "ui/editor_view.h"

namespace vantor::test {

// A studio with its settings in memory and a shown, focused CEditorView in the pattern editor.
class EditorViewTest : public ::testing::Test {
protected:
    EditorViewTest() : studio(messages, std::make_unique<MemorySettings>()) {
        view = std::make_unique<CEditorView>(song(), studio.player(), configuration(), messages);
        view->resize(800, 400);
        view->show();
        view->activateWindow();
        view->setFocus();
        view->showPatternEditor();
        // Handles the events that showing and focusing have queued, then paints at once instead of
        // waiting for the event loop, so a test's first input meets a view already drawn.
        QApplication::processEvents();
        view->repaint();
    }

    Song& song() { return studio.song(); }
    Configuration& configuration() { return studio.configuration(); }
    PatternEditor& editor() { return view->editor(); }
    const PatternEntry& cell(int32_t line, int32_t track) { return song().cell(editor().currentPattern(), line, track); }

    // A key press and release as X delivers them: with its keycode, and Shift or Ctrl if given.
    void press(Qt::Key key, quint32 scanCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               bool autoRepeat = false) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, QString(), autoRepeat);
        QApplication::sendEvent(view.get(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0, QString(), autoRepeat);
        QApplication::sendEvent(view.get(), &up);
    }
    // `held` is the state after the event: it includes `button` for a press and leaves it out for
    // a release, while a move has no `button` of its own.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
    }
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        mouse(QEvent::MouseButtonPress, at, button, button);
        mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }

    // The view is declared last and so destroyed first, before the studio and the messages it was
    // built with.
    SilentMessages messages;
    Studio studio;
    std::unique_ptr<CEditorView> view;
};

} // namespace vantor::test
