#include "ui/main/main_frame.h"

#include <QStatusBar>
#include <QToolBar>

#include "editor/studio/main_commands.h"
#include "editor/studio/window_title.h"
#include "engine/song.h"
#include "ui/main/main_menu.h"
#include "ui/main/tool_bar_icons.h"

namespace vantor {

CMainFrame::CMainFrame(StudioContext context, QWidget* parent) : QMainWindow(parent), context_(context) {
    setObjectName("CMainFrame");
    setWindowIcon(studioIcon());

    view_ = new QWidget(this);
    view_->setObjectName("CEditorView");
    view_->setFocusPolicy(Qt::StrongFocus);
    view_->setAutoFillBackground(true);
    setCentralWidget(view_);

    toolBar_ = new QToolBar("Vantor tool bar", this);
    toolBar_->setObjectName("toolBar");
    toolBar_->setIconSize(QSize(17, 17));
    toolBar_->setMovable(false);
    addToolBar(Qt::TopToolBarArea, toolBar_);
    actions_ = buildMainCommands(*this, *toolBar_);

    createStatusBar();
    updateTitle();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::createStatusBar() {
    message_ = new QLabel(this);
    message_->setObjectName("statusMessage");
    statusBar()->addWidget(message_, 1);
    auto pane = [this](const char* text) {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance("SCRL") + 12);
        label->setEnabled(false);
        statusBar()->addPermanentWidget(label);
        return label;
    };
    capsLock_ = pane("CAP");
    numLock_ = pane("NUM");
    scrollLock_ = pane("SCRL");
    setStatusText("Ready");
}

void CMainFrame::updateTitle() { setWindowTitle(QString::fromStdString(mainWindowTitle(context_.song))); }

void CMainFrame::setStatusText(const QString& text) { message_->setText(text); }

QString CMainFrame::statusText() const { return message_->text(); }

} // namespace vantor
