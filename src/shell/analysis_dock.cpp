#include "shell/analysis_dock.h"

#include <QAction>
#include <QMainWindow>
#include <QScrollArea>

#include <algorithm>

#include "view/qt/analysis_panel.h"
#include "view/qt/chart_view.h"

namespace twf {

AnalysisDock::AnalysisDock(CTarnwickfoldView& view, QWidget* parent)
    : QDockWidget(QStringLiteral("分析面板"), parent), view_(view)
{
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
    setWidget(scroller_);
    hide();
    FitToView();
}

void AnalysisDock::SetShown(bool shown)
{
    shown_ = shown;
    panel_->SetActive(shown);
    setVisible(shown);
    if (shown) FitToView();
}

int AnalysisDock::PanelWidth() const { return width_; }

void AnalysisDock::SetPanelWidth(int width)
{
    width_ = std::max(kMinimumPanelWidth, width);
    FitToView();
}

void AnalysisDock::FitToView()
{
    const int scale = std::max(1, view_.WidgetScale());
    panel_->SetWidgetScale(scale);
    scroller_->setFixedWidth(width_ * scale);
    scroller_->setMinimumHeight(0);
}

void AnalysisDock::FollowChart() { panel_->FollowChart(); }

void AnalysisDock::ClearFlights() { panel_->ClearFlights(); }

QString AnalysisDock::CopyText() const { return panel_->CopyText(); }

QImage AnalysisDock::AddToPicture(const QImage& chart, int scale) const
{
    return ComposeAnalysisPicture(chart, scale, panel_->Overlay(), shown_ ? panel_->grab().toImage() : QImage());
}

}  // namespace twf
