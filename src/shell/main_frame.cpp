#include "shell/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>

#include "platform/qt/bitmaps.h"
#include "shell/tarnwickfold_doc.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_view.h"

namespace twf {
namespace {

inline constexpr int kCommandAbout = 57664;
inline constexpr int kToolImageSize = 16;

// Tool image `index` of the tool-bar bitmap, its light grey ground made transparent as a tool
// bar shows it, enlarged by the scale factor.
QIcon ToolImage(const QImage& bitmap, int index, int scale)
{
    QImage image = bitmap.copy(index * kToolImageSize, 0, kToolImageSize, kToolImageSize)
                       .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(192, 192, 192)) image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return QIcon(QPixmap::fromImage(image.scaled(image.size() * scale, Qt::KeepAspectRatio, Qt::FastTransformation)));
}

}  // namespace

CMainFrame::CMainFrame(CTarnwickfoldDoc& document, CTarnwickfoldView* view, QWidget* parent)
    : QMainWindow(parent), document_(document), view_(view)
{
    setWindowTitle(QStringLiteral("紫微斗數"));
    setCentralWidget(view_);
}

bool CMainFrame::Create()
{
    const QImage toolBitmap = LoadBitmapResource(kToolBarBitmap);
    if (toolBitmap.width() < 2 * kToolImageSize || toolBitmap.height() < kToolImageSize) return false;
    const int scale = view_ ? view_->Scale() : 1;

    QMenu* aboutMenu = menuBar()->addMenu(QStringLiteral("關於"));
    about_ = aboutMenu->addAction(QStringLiteral("關於紫微斗數"));
    about_->setObjectName(QStringLiteral("command%1").arg(kCommandAbout));
    about_->setData(kCommandAbout);
    about_->setStatusTip(QStringLiteral("顯示軟體資訊及版本"));
    about_->setMenuRole(QAction::AboutRole);

    commandBar_ = addToolBar(QStringLiteral("紫微斗數"));
    commandBar_->setObjectName(QStringLiteral("commandBar"));
    commandBar_->setMovable(false);
    commandBar_->setFloatable(false);
    commandBar_->toggleViewAction()->setVisible(false);
    commandBar_->setIconSize(QSize(kToolImageSize, kToolImageSize) * scale);
    hourStepBack_ = commandBar_->addAction(ToolImage(toolBitmap, 0, scale), QStringLiteral("前一時辰"));
    hourStepBack_->setObjectName(QStringLiteral("command%1").arg(kCommandHourStepBack));
    hourStepBack_->setData(kCommandHourStepBack);
    hourStepForward_ = commandBar_->addAction(ToolImage(toolBitmap, 1, scale), QStringLiteral("後一時辰"));
    hourStepForward_->setObjectName(QStringLiteral("command%1").arg(kCommandHourStepForward));
    hourStepForward_->setData(kCommandHourStepForward);
    if (view_) {
        connect(hourStepBack_, &QAction::triggered, view_, [this] { view_->IssueCommand(kCommandHourStepBack); });
        connect(hourStepForward_, &QAction::triggered, view_,
                [this] { view_->IssueCommand(kCommandHourStepForward); });
    }

    quit_ = new QAction(QStringLiteral("結束"), this);
    quit_->setObjectName(QStringLiteral("commandQuit"));
    quit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit_->setShortcutContext(Qt::WindowShortcut);
    addAction(quit_);
    connect(quit_, &QAction::triggered, this, &QWidget::close);

    statusBar()->setSizeGripEnabled(false);  // shows the menu item's prompt
    setContextMenuPolicy(Qt::NoContextMenu);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

}  // namespace twf
