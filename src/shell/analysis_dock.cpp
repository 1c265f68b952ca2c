#include "shell/analysis_dock.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "model/qt/shown_text.h"
#include "view/qt/analysis_panel.h"
#include "view/qt/chart_view.h"

namespace twf {

// The panel's right edge: dragged, it makes the panel (and the window with it) wider or narrower.
// The window keeps the size its contents ask for, so the edge is how the width changes.
class AnalysisDock::Edge : public QWidget {
public:
    explicit Edge(AnalysisDock& dock) : QWidget(&dock), dock_(dock)
    {
        setObjectName(QStringLiteral("analysisEdge"));
        setCursor(Qt::SizeHorCursor);
        SetShownText(this, "toolTip", u"拖曳以調整分析面板的寬度");
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) return;
        dragFrom_ = event->globalPosition().x();
        widthFrom_ = dock_.PanelWidth();
        dragging_ = true;
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!dragging_) return;
        const int scale = dock_.Scale();
        dock_.SetPanelWidth(widthFrom_ + static_cast<int>((event->globalPosition().x() - dragFrom_) / scale));
    }
    void mouseReleaseEvent(QMouseEvent*) override { dragging_ = false; }

private:
    AnalysisDock& dock_;
    double dragFrom_ = 0;
    int widthFrom_ = 0;
    bool dragging_ = false;
};

AnalysisDock::AnalysisDock(CTarnwickfoldView& view, QWidget* parent) : QDockWidget(parent), view_(view)
{
    SetShownText(this, "windowTitle", u"分析面板");
    setObjectName(QStringLiteral("analysisDock"));
    // 顯示 → 分析面板 shows and hides it; it stays beside the chart.
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setAllowedAreas(Qt::RightDockWidgetArea);
    toggleViewAction()->setVisible(false);
    setTitleBarWidget(new QWidget(this));  // the menu names it; no title bar
    panel_ = new AnalysisPanel(view_, this);
    // The panel scrolls within the chart's height and the width kept for it.
    scroller_ = new QScrollArea(this);
    scroller_->setObjectName(QStringLiteral("analysisScroller"));
    scroller_->setWidgetResizable(true);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setWidget(panel_);
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(scroller_);
    edge_ = new Edge(*this);
    row->addWidget(edge_);
    setWidget(holder);
    hide();
    FitToView();
}

void AnalysisDock::SetShown(bool shown)
{
    const int chart = ChartWidth();
    shown_ = shown;
    panel_->SetActive(shown);
    if (shown) FitToView();  // its width before it is first laid out beside the chart
    setVisible(shown);
    if (shown) FitToView();  // and the window takes it now
    KeepChartWidth(chart);
}

// The canvas's factor beside the canvas; beside the reading face, whose window the user sizes, the
// bars' usual size.
int AnalysisDock::Scale() const
{
    const auto* frame = qobject_cast<QMainWindow*>(parentWidget());
    const QWidget* chart = frame ? frame->centralWidget() : nullptr;
    return chart == nullptr || chart == &view_ ? std::max(1, view_.WidgetScale()) : 1;
}

int AnalysisDock::ChartWidth() const
{
    const auto* frame = qobject_cast<QMainWindow*>(parentWidget());
    const QWidget* chart = frame ? frame->centralWidget() : nullptr;
    return chart ? chart->width() : 0;
}

// A window of fixed size takes the panel's width by itself; one the user sizes grows or shrinks by
// as much as the panel took or gave back, within its screen, so the chart keeps its width.
void AnalysisDock::KeepChartWidth(int chartWidth)
{
    auto* frame = qobject_cast<QMainWindow*>(parentWidget());
    QWidget* chart = frame ? frame->centralWidget() : nullptr;
    if (!chart || !frame->layout() || frame->layout()->sizeConstraint() == QLayout::SetFixedSize) return;
    frame->layout()->activate();
    int width = frame->width() + chartWidth - chart->width();
    if (const QScreen* screen = frame->screen())
        width =
            std::min(width, screen->availableGeometry().width() - (frame->frameGeometry().width() - frame->width()));
    if (width != frame->width()) frame->resize(std::max(width, frame->minimumWidth()), frame->height());
}

int AnalysisDock::PanelWidth() const { return width_; }

void AnalysisDock::SetPanelWidth(int width)
{
    const int chart = ChartWidth();
    width_ = std::clamp(width, kMinimumPanelWidth, kMaximumPanelWidth);
    FitToView();
    if (shown_) KeepChartWidth(chart);
}

void AnalysisDock::FitToView()
{
    const int scale = Scale();
    panel_->SetWidgetScale(scale);
    edge_->setFixedWidth(kEdgeWidth * scale);
    // The kept width at the factor, narrowed to what the screen leaves beside the chart, so the
    // window stays within its screen's width; the panel scrolls within what it gets, and the kept
    // width comes back on a larger screen.
    int shownWidth = width_ * scale;
    const auto* frame = qobject_cast<QMainWindow*>(parentWidget());
    const QWidget* chart = frame ? frame->centralWidget() : nullptr;
    if (const QScreen* screen = frame ? frame->screen() : nullptr; screen && chart && shown_) {
        const int decoration = frame->frameGeometry().width() - frame->width();  // 0 until first shown
        const int separator = frame->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, frame);
        const int room = screen->availableGeometry().width() - decoration - chart->width() - separator - edge_->width();
        shownWidth = std::max(0, std::min(shownWidth, room));
    }
    scroller_->setFixedWidth(shownWidth);
    panel_->FitWidth(shownWidth - scroller_->verticalScrollBar()->sizeHint().width());
    // The frame keeps the size its contents ask for: it takes the new width now.
    if (QWidget* window = parentWidget(); window && window->layout() && shown_) {
        window->layout()->invalidate();
        window->layout()->activate();
    }
    scroller_->setMinimumHeight(0);
}

void AnalysisDock::FollowChart() { panel_->FollowChart(); }

void AnalysisDock::FollowSettings() { panel_->FollowSettings(); }

void AnalysisDock::ClearFlights() { panel_->ClearFlights(); }

QString AnalysisDock::CopyText() const { return panel_->CopyText(); }

QImage AnalysisDock::AddToPicture(const QImage& chart, int scale) const
{
    return ComposeAnalysisPicture(chart, scale, panel_->Overlay(), shown_ ? panel_->Picture(scale) : QImage());
}

}  // namespace twf
