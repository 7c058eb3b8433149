/*
 * Turns the command table into Qt actions and puts them where the user finds them. Each table
 * entry becomes one action, kept in a map by command id; the menus pick theirs by menu name, and
 * the tool bar looks its own up in the same map. All actions are therefore made before the first
 * menu is filled.
 */
#include "ui/main/main_menu.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <cstring>

#include "editor/main_commands.h"
#include "ui/main/tool_bar_icons.h"

namespace vantor {

namespace {

// The menus of the menu bar in order, with their mnemonic titles; "Keyboard layout" hangs below
// "Configuration".
struct MenuTitle {
    // Compared letter by letter with the menu name in the command table, so the two spellings must
    // agree.
    const char* name;
    const char* title;
};
const MenuTitle MENUS[] = {{"File", "&File"},          {"Edit", "&Edit"},
                           {"View", "&View"},          {"Configuration", "&Configuration"},
                           {"Performance", "&Performance"}, {"Help", "&Help"}};

// "text\nshort name": the status bar shows the text, the tip the short name.
void setTips(QAction& action, const char* tips) {
    if (!tips) return;
    const QString all = QString::fromUtf8(tips);
    // "Open a song\nOpen" is cut at 11: the status bar gets "Open a song", the tip "Open". Without
    // a line break both get the whole text.
    const qsizetype cut = all.indexOf('\n');
    action.setStatusTip(cut < 0 ? all : all.left(cut));
    action.setToolTip(cut < 0 ? all : all.mid(cut + 1));
}

QAction* makeAction(QMainWindow& window, const CommandSpec& spec) {
    auto* action = new QAction(QString::fromUtf8(spec.text), &window);
    action->setData(static_cast<int>(spec.id));
    action->setObjectName(QString("command%1").arg(spec.id));
    if (spec.accelerator) {
        action->setShortcut(QKeySequence(QString::fromUtf8(spec.accelerator), QKeySequence::PortableText));
        action->setShortcutContext(Qt::WindowShortcut);
    }
    setTips(*action, spec.toolTip);
    action->setCheckable(spec.checkable);
    action->setEnabled(spec.state == CommandState::Enabled);
    action->setIcon(toolBarIcon(spec.id));
    action->setIconVisibleInMenu(false);
    // A key works only for an action added to a widget; being the window's child is not enough.
    // Commands without a menu get their key here too.
    window.addAction(action);
    return action;
}

} // namespace

QMap<int32_t, QAction*> buildMainCommands(QMainWindow& window) {
    QMap<int32_t, QAction*> actions;
    for (const CommandSpec& spec : mainCommands()) actions.insert(spec.id, makeAction(window, spec));

    QMenuBar* bar = window.menuBar();
    QMenu* configuration = nullptr;
    for (const MenuTitle& m : MENUS) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(m.title));
        if (std::strcmp(m.name, "Configuration") == 0) configuration = menu;
        // Set once the menu has an entry, so a separator never opens a menu.
        const char* previous = nullptr;
        for (const CommandSpec& spec : mainCommands()) {
            if (!spec.menu || std::strcmp(spec.menu, m.name) != 0) continue;
            // A separator before the song's properties and before Exit, as the file menu groups them.
            if (spec.id == ID_SONG_PROPERTIES || spec.id == ID_APP_EXIT || spec.id == ID_MACHINE_VIEW ||
                spec.id == ID_NEW_MACHINE || spec.id == ID_ABOUT)
                if (previous) menu->addSeparator();
            menu->addAction(actions.value(spec.id));
            previous = spec.menu;
        }
    }
    // Runs after the menu's own entries, so the submenu comes last wherever the table lists its
    // commands.
    if (configuration) {
        QMenu* layouts = configuration->addMenu("Keyboard layout");
        for (const CommandSpec& spec : mainCommands())
            if (spec.menu && std::strcmp(spec.menu, "Keyboard layout") == 0) layouts->addAction(actions.value(spec.id));
    }
    return actions;
}

void fillToolBar(QToolBar& toolBar, const QMap<int32_t, QAction*>& actions) {
    // Id 0 stands for a separator; any other id must be in the map, since value() returns null for
    // a missing one.
    for (int32_t id : toolBarButtons()) {
        if (id == 0)
            toolBar.addSeparator();
        else
            toolBar.addAction(actions.value(id));
    }
}

} // namespace vantor
