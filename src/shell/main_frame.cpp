#include "shell/main_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "model/qt/shown_text.h"
#include "platform/qt/bitmaps.h"
#include "shell/birth_moment_label.h"
#include "shell/command_keys.h"
#include "shell/tarnwickfold_doc.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_view.h"

namespace twf {
namespace {

inline constexpr int kCommandAbout = 57664;
inline constexpr int kToolImageSize = 16;

// Until the window manager has framed the window, its title bar and borders are guessed.
inline constexpr int kGuessedDecorationWidth = 10;
inline constexpr int kGuessedDecorationHeight = 40;

// Tool image `index` of the tool-bar bitmap, its light grey ground made transparent as a tool
// bar shows it, enlarged block by block to the view's factor in device pixels.
QIcon ToolImage(const QImage& bitmap, int index, int scale, double devicePixelRatio)
{
    QImage image =
        bitmap.copy(index * kToolImageSize, 0, kToolImageSize, kToolImageSize).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(192, 192, 192)) image.setPixel(x, y, qRgba(0, 0, 0, 0));
    QPixmap pixmap =
        QPixmap::fromImage(image.scaled(image.size() * scale, Qt::KeepAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return QIcon(pixmap);
}

// The font of the menu bar, its menus and the status bar at a widget factor: the usual font, its
// size times the factor (at 1 the bars keep the font they inherit).
QFont BarFont(int widgetScale)
{
    QFont font = QApplication::font();
    if (widgetScale > 1) font.setPixelSize(QFontInfo(font).pixelSize() * widgetScale);
    return font;
}

// The menu bar's and the status bar's line of text in that font.
int BarTextHeight(int widgetScale) { return 2 * QFontMetrics(BarFont(widgetScale)).height(); }

// The tool images: 時 under them, or 时 in simplified characters.
QImage ToolBitmap()
{
    return LoadBitmapResource(ShownScript() == DisplayScript::Simplified ? kToolBarBitmapSimplified : kToolBarBitmap);
}

QAction* AddAction(QMenu* menu, const QString& text, const QString& name, const QString& tip,
                   const QList<QKeySequence>& keys = {})
{
    QAction* action = menu->addAction(QString());
    SetShownText(action, "text", text);
    action->setObjectName(name);
    SetShownText(action, "statusTip", tip);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

}  // namespace

CMainFrame::CMainFrame(CTarnwickfoldDoc& document, CTarnwickfoldView* view, QWidget* parent)
    : QMainWindow(parent), document_(document), view_(view)
{
    SetShownText(this, "windowTitle", u"紫微斗數");
    setCentralWidget(view_);
    if (view_) connect(view_, &CTarnwickfoldView::scaleChanged, this, &CMainFrame::FitToView);
}

bool CMainFrame::Create()
{
    toolBitmap_ = ToolBitmap();
    if (toolBitmap_.width() < 2 * kToolImageSize || toolBitmap_.height() < kToolImageSize) return false;

    // 檔案: a chart (新命盤, then 輸入 and 紀錄 from the form), sharing it, printing it, 設定, and the end.
    QMenu* fileMenu = menuBar()->addMenu(QString());
    SetShownText(fileMenu, "title", u"檔案(&F)");
    newChart_ =
        AddAction(fileMenu, QStringLiteral("新命盤(&N)…"), QStringLiteral("command%1").arg(kCommandNewChart),
                  QStringLiteral("為另一人起盤：出生地及校正取設定的預設，不帶姓名"), CommandKeys(kCommandNewChart));
    QAction* afterCharts = fileMenu->addSeparator();
    savePicture_ = AddAction(fileMenu, QStringLiteral("另存圖片(&S)…"), QStringLiteral("commandSavePicture"),
                             QStringLiteral("將命盤另存為 PNG 圖片"), {QKeySequence(Qt::CTRL | Qt::Key_S)});
    copyPicture_ = AddAction(fileMenu, QStringLiteral("複製圖片(&C)"), QStringLiteral("commandCopyPicture"),
                             QStringLiteral("將命盤圖片複製到剪貼簿"), {QKeySequence(Qt::CTRL | Qt::Key_C)});
    copyText_ = AddAction(fileMenu, QStringLiteral("複製文字(&T)"), QStringLiteral("commandCopyText"),
                          QStringLiteral("將命盤、運限及四化以文字複製到剪貼簿"),
                          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
    fileMenu->addSeparator();
    print_ = AddAction(fileMenu, QStringLiteral("列印(&L)…"), QStringLiteral("commandPrint"),
                       QStringLiteral("列印命盤及運限、四化"), {QKeySequence(Qt::CTRL | Qt::Key_P)});
    printPreview_ = AddAction(fileMenu, QStringLiteral("預覽列印(&V)…"), QStringLiteral("commandPrintPreview"),
                              QStringLiteral("預覽列印的命盤"));
    exportPdf_ = AddAction(fileMenu, QStringLiteral("匯出 PDF(&E)…"), QStringLiteral("commandExportPdf"),
                           QStringLiteral("將命盤及運限、四化匯出為 PDF 文件"),
                           {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)});
    fileMenu->addSeparator();
    QAction* afterSettings = fileMenu->addSeparator();
    quit_ = AddAction(fileMenu, QStringLiteral("結束(&X)"), QStringLiteral("commandQuit"), QStringLiteral("結束程式"),
                      {QKeySequence(Qt::CTRL | Qt::Key_Q)});
    connect(quit_, &QAction::triggered, this, &QWidget::close);

    QMenu* displayMenu = menuBar()->addMenu(QString());
    SetShownText(displayMenu, "title", u"顯示(&V)");
    zoomIn_ =
        AddAction(displayMenu, QStringLiteral("放大(&I)"), QStringLiteral("commandZoomIn"), QStringLiteral("放大命盤"),
                  {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomOut_ = AddAction(displayMenu, QStringLiteral("縮小(&O)"), QStringLiteral("commandZoomOut"),
                         QStringLiteral("縮小命盤"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    displayMenu->addSeparator();
    scaleGroup_ = new QActionGroup(this);
    scaleGroup_->setExclusive(true);
    for (int scale = kMinDisplayScale; scale <= kMaxDisplayScale; ++scale) {
        QAction* action =
            AddAction(displayMenu, QStringLiteral("%1×(&%1)").arg(scale), QStringLiteral("commandScale%1").arg(scale),
                      QStringLiteral("以 %1 倍大小顯示命盤").arg(scale),
                      {QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + scale))});
        action->setCheckable(true);
        action->setData(scale);
        scaleGroup_->addAction(action);
        scaleActions_[static_cast<std::size_t>(scale - kMinDisplayScale)] = action;
        connect(action, &QAction::triggered, this, [this, scale] { Zoom(scale); });
    }
    if (view_) {
        connect(zoomIn_, &QAction::triggered, this, [this] { Zoom(SteppedDisplayScale(view_->Scale(), +1)); });
        connect(zoomOut_, &QAction::triggered, this, [this] { Zoom(SteppedDisplayScale(view_->Scale(), -1)); });
    }
    displayMenu->addSeparator();
    analysisPanel_ =
        AddAction(displayMenu, QStringLiteral("分析面板(&A)"), QStringLiteral("commandAnalysisPanel"),
                  QStringLiteral("在命盤旁顯示運限、飛化、三方四正及命盤設定"), {QKeySequence(Qt::Key_F9)});
    analysisPanel_->setCheckable(true);
    readingChart_ = AddAction(displayMenu, QStringLiteral("閱讀命盤(&R)"), QStringLiteral("commandReadingChart"),
                              QStringLiteral("以全尺寸的閱讀命盤顯示，疊宮、四化及流曜一併畫出；再選一次回到原命盤"),
                              {QKeySequence(Qt::CTRL | Qt::Key_R)});
    readingChart_->setCheckable(true);
    connect(readingChart_, &QAction::toggled, this,
            [this](bool reading) { SetFace(reading ? ChartFace::Reading : ChartFace::Canvas); });
    brightnessSymbols_ =
        AddAction(displayMenu, QStringLiteral("亮度符號(&S)"), QStringLiteral("commandBrightnessSymbols"),
                  QStringLiteral("閱讀命盤的廟旺以符號代替文字"));
    brightnessSymbols_->setCheckable(true);
    // The screen may have changed since the last change of factor.
    connect(displayMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateScaleCommands);

    QMenu* aboutMenu = menuBar()->addMenu(QString());
    SetShownText(aboutMenu, "title", u"關於(&H)");
    menus_ = {fileMenu, displayMenu, aboutMenu};
    QAction* beforeAbout = aboutMenu->addSeparator();  // 說明 goes above it
    about_ = aboutMenu->addAction(QString());
    SetShownText(about_, "text", u"關於紫微斗數");
    about_->setObjectName(QStringLiteral("command%1").arg(kCommandAbout));
    about_->setData(kCommandAbout);
    SetShownText(about_, "statusTip", u"顯示軟體資訊及版本");
    about_->setMenuRole(QAction::AboutRole);

    commandBar_ = addToolBar(QString());
    SetShownText(commandBar_, "windowTitle", u"紫微斗數");
    commandBar_->setObjectName(QStringLiteral("commandBar"));
    commandBar_->setMovable(false);
    commandBar_->setFloatable(false);
    commandBar_->toggleViewAction()->setVisible(false);
    hourStepBack_ = commandBar_->addAction(QString());
    SetShownText(hourStepBack_, "text", u"前一時辰");
    hourStepBack_->setObjectName(QStringLiteral("command%1").arg(kCommandHourStepBack));
    hourStepBack_->setData(kCommandHourStepBack);
    hourStepForward_ = commandBar_->addAction(QString());
    SetShownText(hourStepForward_, "text", u"後一時辰");
    hourStepForward_->setObjectName(QStringLiteral("command%1").arg(kCommandHourStepForward));
    hourStepForward_->setData(kCommandHourStepForward);
    if (view_) {
        connect(hourStepBack_, &QAction::triggered, view_, [this] { view_->IssueCommand(kCommandHourStepBack); });
        connect(hourStepForward_, &QAction::triggered, view_, [this] { view_->IssueCommand(kCommandHourStepForward); });
    }

    // The shortcuts work whether or not the menu bar is shown in the window.
    addActions({newChart_, savePicture_, copyPicture_, copyText_, print_, printPreview_, exportPdf_, analysisPanel_,
                readingChart_, quit_, zoomIn_, zoomOut_});
    addActions(scaleGroup_->actions());
    if (view_) {
        connect(newChart_, &QAction::triggered, view_, [this] { view_->IssueCommand(kCommandNewChart); });
        AddCommandKeys(*this, *view_, *hourStepBack_, *hourStepForward_);
        // The form's 輸入, 紀錄, 設定 and 說明 stand in the menus too, with the same keys.
        const auto formAction = [this](int commandId) {
            return findChild<QAction*>(QStringLiteral("key%1").arg(commandId), Qt::FindDirectChildrenOnly);
        };
        for (int id : {kCommandInput, kCommandRecords})
            if (QAction* action = formAction(id)) fileMenu->insertAction(afterCharts, action);
        if (QAction* action = formAction(kCommandSettings)) fileMenu->insertAction(afterSettings, action);
        if (QAction* action = formAction(kCommandHelp)) aboutMenu->insertAction(beforeAbout, action);
        // The chart holds the focus at the start, so no button shows its focus frame until Tab
        // moves there.
        view_->setFocusPolicy(Qt::StrongFocus);
        view_->setFocus(Qt::OtherFocusReason);
    }

    statusBar()->setSizeGripEnabled(false);  // shows the menu item's prompt
    if (view_) statusBar()->addPermanentWidget(new BirthMomentLabel(*view_, statusBar()));
    setContextMenuPolicy(Qt::NoContextMenu);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    FitToView();
    return true;
}

QAction* CMainFrame::ScaleAction(int scale) const
{
    if (scale < kMinDisplayScale || scale > kMaxDisplayScale) return nullptr;
    return scaleActions_[static_cast<std::size_t>(scale - kMinDisplayScale)];
}

void CMainFrame::SetScale(int scale)
{
    const int before = view_ ? view_->Scale() : 1;
    if (view_) view_->SetScale(scale);
    FitToView();  // also when the factor stayed, so the menu shows the one in force
    if (view_ && view_->Scale() != before) KeepOnScreen();
}

void CMainFrame::KeepOnScreen()
{
    // A zoom that makes the window reach past its screen's edge moves it back, so none of the
    // chart is left off the screen.
    const QScreen* on = windowHandle() ? windowHandle()->screen() : nullptr;
    if (!isVisible() || !on) return;
    const QRect area = on->availableGeometry();
    const QSize outer = frameGeometry().size();
    const PixelPoint at = KeepWindowOn({pos().x(), pos().y()}, {outer.width(), outer.height()},
                                       {area.x(), area.y(), area.width(), area.height()});
    if (QPoint(at.x, at.y) != pos()) move(at.x, at.y);
}

void CMainFrame::Zoom(int scale)
{
    if (face_ != ChartFace::Canvas) return;
    if (view_ && scale > view_->Scale() && scale > FittingScale()) {
        UpdateScaleCommands();  // it no longer fits: the menu says so
        return;
    }
    SetScale(scale);
}

int CMainFrame::FittingScale() const
{
    const QScreen* on = windowHandle() ? windowHandle()->screen() : screen();
    if (!on) return kMaxDisplayScale;
    const QRect available = on->availableGeometry();
    return FitDisplayScale({available.width(), available.height()}, UsableDevicePixelRatio(on->devicePixelRatio()),
                           Chrome());
}

void CMainFrame::UpdateScaleCommands()
{
    const int scale = view_ ? view_->Scale() : 1;
    const int fitting = FittingScale();
    // The factor is the canvas's; the reading face takes the window's size instead.
    const bool canvas = face_ == ChartFace::Canvas;
    for (int s = kMinDisplayScale; s <= kMaxDisplayScale; ++s)
        if (QAction* action = ScaleAction(s)) action->setEnabled(canvas && (s <= fitting || s == scale));
    if (zoomIn_) zoomIn_->setEnabled(canvas && scale < std::min(fitting, kMaxDisplayScale));
    if (zoomOut_) zoomOut_->setEnabled(canvas && scale > kMinDisplayScale);
}

void CMainFrame::FitToView()
{
    const double ratio = view_ ? view_->DevicePixelRatio() : 1.0;
    // The bars grow with the canvas's factor; beside the reading face they keep the usual size.
    const bool canvas = face_ == ChartFace::Canvas;
    const int scale = !canvas ? std::max(1, static_cast<int>(std::lround(ratio))) : (view_ ? view_->Scale() : 1);
    if (commandBar_) {
        const int side = ToolImageSizeAt(scale, ratio, kToolImageSize);
        commandBar_->setIconSize(QSize(side, side));
        hourStepBack_->setIcon(ToolImage(toolBitmap_, 0, scale, ratio));
        hourStepForward_->setIcon(ToolImage(toolBitmap_, 1, scale, ratio));
    }
    if (QAction* action = ScaleAction(view_ ? view_->Scale() : 1)) action->setChecked(true);
    const int widgetScale = canvas ? WidgetScaleAt(scale, ratio) : 1;
    const QFont barFont = widgetScale > 1 ? BarFont(widgetScale) : QFont();
    menuBar()->setFont(barFont);
    for (QMenu* menu : menus_)
        if (menu) menu->setFont(barFont);
    statusBar()->setFont(barFont);
    QEvent relayout(QEvent::LayoutRequest);  // the status bar takes its height from its font only then
    QCoreApplication::sendEvent(statusBar(), &relayout);
    UpdateScaleCommands();
    // The fixed-size layout takes the window to its new size now, not at the next event.
    if (QLayout* frameLayout = layout()) {
        frameLayout->invalidate();
        frameLayout->activate();
    }
}

void CMainFrame::SetReadingFace(QWidget* face)
{
    readingFace_ = face;
    if (face && face_ == ChartFace::Canvas) {
        face->setParent(this);
        face->hide();
    }
}

QSize CMainFrame::ReadingSize() const { return face_ == ChartFace::Reading ? size() : readingSize_; }

void CMainFrame::SetFace(ChartFace face, std::optional<QSize> readingSize)
{
    if (face == ChartFace::Reading && !readingFace_) face = ChartFace::Canvas;
    if (readingChart_) {
        const QSignalBlocker quiet(readingChart_);
        readingChart_->setChecked(face == ChartFace::Reading);
    }
    if (face == face_) {
        if (face == ChartFace::Reading && readingSize) resize(WithinScreen(*readingSize));
        return;
    }
    QWidget* shown = face == ChartFace::Reading ? readingFace_ : static_cast<QWidget*>(view_);
    if (face_ == ChartFace::Reading) readingSize_ = size();
    // The face that leaves stays the frame's child, hidden, until it is shown again.
    if (QWidget* leaving = takeCentralWidget()) {
        leaving->setParent(this);
        leaving->hide();
    }
    face_ = face;
    setCentralWidget(shown);
    shown->show();
    // Whatever lies beside the chart takes its size for this face before the window takes its own.
    emit faceChanged(face_);
    if (face == ChartFace::Reading) {
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        FitToView();
        resize(readingSize              ? WithinScreen(*readingSize)
               : readingSize_.isValid() ? WithinScreen(readingSize_)
                                        : FittingReadingSize());
    } else {
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        FitToView();
    }
    shown->setFocus(Qt::OtherFocusReason);
    KeepOnScreen();
}

// A window for the reading face as large as its preferred chart, within the screen's available area.
QSize CMainFrame::FittingReadingSize() const { return WithinScreen(sizeHint()); }

// A window of the reading face no larger than the screen's available area leaves for it (a size
// kept from a larger screen shrinks), and no smaller than its contents' least.
QSize CMainFrame::WithinScreen(QSize wanted) const
{
    const QScreen* on = windowHandle() ? windowHandle()->screen() : screen();
    if (!on) return wanted;
    const QSize decorations =
        isVisible() ? frameGeometry().size() - size() : QSize(kGuessedDecorationWidth, kGuessedDecorationHeight);
    return wanted.boundedTo(on->availableGeometry().size() - decorations).expandedTo(minimumSizeHint());
}

FrameChrome CMainFrame::Chrome() const
{
    FrameChrome chrome;
    chrome.toolImageSide = kToolImageSize;
    const QSize inner = size();
    QSize decorations(kGuessedDecorationWidth, kGuessedDecorationHeight);
    if (isVisible() && frameGeometry().size() != geometry().size())
        decorations = frameGeometry().size() - geometry().size();
    else if (isVisible())
        decorations = QSize(0, 0);
    const int scale = view_ ? view_->Scale() : 1;
    const double ratio = view_ ? view_->DevicePixelRatio() : 1.0;
    const QSize viewSize = view_ ? view_->size() : QSize(0, 0);
    chrome.width = inner.width() - viewSize.width() + decorations.width();
    chrome.height = inner.height() - viewSize.height() - ToolImageSizeAt(scale, ratio, kToolImageSize) -
                    BarTextHeight(WidgetScaleAt(scale, ratio)) + decorations.height();
    for (int s = kMinDisplayScale; s <= kMaxDisplayScale; ++s)
        chrome.barTextHeight[static_cast<std::size_t>(s - kMinDisplayScale)] = BarTextHeight(WidgetScaleAt(s, ratio));
    return chrome;
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window moved to a screen of another device pixel ratio is laid out again for it.
    if (QWindow* window = windowHandle(); window && view_ && !screenWatched_) {
        screenWatched_ = true;
        connect(window, &QWindow::screenChanged, view_, [this] { view_->RefreshDevicePixelRatio(); });
    }
}

// A change of display script: the tool images of its characters.
void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || !commandBar_) return;
    const QImage bitmap = ToolBitmap();
    if (bitmap.width() < 2 * kToolImageSize || bitmap.height() < kToolImageSize) return;
    toolBitmap_ = bitmap;
    FitToView();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

}  // namespace twf
