// The analysis panel in the real window: F9 shows it beside the chart and the profile keeps it and
// its width; its steps move the chart's selection; a right-click draws a palace's flights and
// Escape clears them; Ctrl+Shift+C copies the chart as text. The test named OnXvfb drives the
// window on a real X server.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/flows.h"
#include "settings/qt/settings_dialog.h"
#include "shell/analysis_dock.h"
#include "shell/main_frame.h"
#include "shell/tarnwickfold_app.h"
#include "support/moments.h"
#include "support/qt/dialog_driving.h"
#include "support/qt/window_start.h"
#include "support/temp_home.h"
#include "view/analysis_overlay.h"
#include "view/analysis_panel_rules.h"
#include "view/qt/analysis_panel.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_view.h"
#include "view/qt/panel_text.h"

namespace twf {
namespace {

using test::ChartTheMan;
using test::OnXvfb;
using test::Today;

void Activate(CMainFrame* frame)
{
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
}

class AnalysisWindowTest : public ::testing::Test {
protected:
    test::TempHome home;
};

TEST_F(AnalysisWindowTest, ThePanelIsHiddenAtFirstAndTheProfileKeepsItShownAndItsWidth)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    int narrowWidth = 0;
    {
        CTarnwickfoldApp app(Today(), 1);
        ASSERT_TRUE(app.InitInstance());
        CMainFrame* frame = app.MainFrame();
        AnalysisDock* dock = app.Analysis();
        ASSERT_NE(dock, nullptr);
        EXPECT_FALSE(dock->isVisible());
        EXPECT_FALSE(dock->Panel()->IsActive());
        narrowWidth = frame->width();
        frame->AnalysisPanelAction()->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(dock->isVisible());
        EXPECT_TRUE(dock->Panel()->IsActive());
        EXPECT_GE(frame->width(), narrowWidth + kDefaultPanelWidth) << "the panel stands beside the chart";
        // Dragging the panel's right edge 100 pixels to the left narrows it by as much.
        QWidget* edge = dock->findChild<QWidget*>(QStringLiteral("analysisEdge"));
        ASSERT_NE(edge, nullptr);
        const int before = frame->width();
        const auto drag = [edge](QEvent::Type type, int x, Qt::MouseButtons buttons) {
            const QPointF local(2, 10);
            QMouseEvent event(type, local, edge->mapToGlobal(local) + QPointF(x, 0),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(edge, &event);
        };
        drag(QEvent::MouseButtonPress, 0, Qt::LeftButton);
        drag(QEvent::MouseMove, -40, Qt::LeftButton);
        drag(QEvent::MouseMove, -100, Qt::LeftButton);
        drag(QEvent::MouseButtonRelease, -100, Qt::NoButton);
        QApplication::processEvents();
        EXPECT_EQ(dock->PanelWidth(), kDefaultPanelWidth - 100);
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->width() == before - 100; }, 1000))
            << frame->width() << " " << dock->width() << " " << frame->sizeHint().width();
        dock->SetPanelWidth(10);
        EXPECT_EQ(dock->PanelWidth(), kMinimumPanelWidth) << "no narrower than its least";
        dock->SetPanelWidth(350);
        frame->close();
    }
    {
        CTarnwickfoldApp app(Today(), 2);
        ASSERT_TRUE(app.InitInstance());
        AnalysisDock* dock = app.Analysis();
        QApplication::processEvents();
        EXPECT_TRUE(app.MainFrame()->AnalysisPanelAction()->isChecked());
        EXPECT_TRUE(dock->isVisible());
        EXPECT_EQ(dock->PanelWidth(), 350);
        auto* scroller = dock->findChild<QScrollArea*>(QStringLiteral("analysisScroller"));
        ASSERT_NE(scroller, nullptr);
        // At factor 2 the kept width would take the window past the 800-pixel screen: the panel
        // gets what the screen leaves beside the chart, and the window stays on the screen.
        const int scale = app.View()->WidgetScale();
        ASSERT_EQ(scale, 2);
        const QRect area = app.MainFrame()->screen()->availableGeometry();
        EXPECT_LT(scroller->width(), 350 * scale);
        EXPECT_GE(scroller->width(), 200);
        EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(app.MainFrame()->frameGeometry()); }, 1000))
            << "within the screen: " << app.MainFrame()->frameGeometry().width() << " of " << area.width();
        app.MainFrame()->AnalysisPanelAction()->trigger();
        EXPECT_FALSE(dock->isVisible());
        app.MainFrame()->close();
    }
    {
        CTarnwickfoldApp app(Today(), 1);
        ASSERT_TRUE(app.InitInstance());
        EXPECT_FALSE(app.Analysis()->isVisible()) << "hidden when last closed hidden";
        EXPECT_EQ(app.MainFrame()->width(), narrowWidth);
        app.MainFrame()->close();
    }
}

TEST_F(AnalysisWindowTest, ThePanelFitsItsWidthAndTheFlightTableShowsEveryPalaceAndColumn)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    for (int factor : {1, 2}) {
        CTarnwickfoldApp app(Today(), factor);
        ASSERT_TRUE(app.InitInstance());
        app.MainFrame()->AnalysisPanelAction()->setChecked(true);
        QApplication::processEvents();
        auto* table = app.Analysis()->Panel()->findChild<QTableView*>(QStringLiteral("flightTable"));
        ASSERT_NE(table, nullptr);
        // At factor 1 the panel fits the width it has, at the kept width with its two columns
        // and at the least width with one, so nothing needs scrolling sideways. (At factor 2 the
        // test's 800-pixel screen leaves too little room for either.)
        auto* scroller = app.Analysis()->findChild<QScrollArea*>(QStringLiteral("analysisScroller"));
        ASSERT_NE(scroller, nullptr);
        if (factor == 1) {
            for (int width : {kDefaultPanelWidth, kMinimumPanelWidth}) {
                app.Analysis()->SetPanelWidth(width);
                QApplication::processEvents();
                EXPECT_LE(app.Analysis()->Panel()->width(), scroller->viewport()->width()) << "width " << width;
            }
            app.Analysis()->SetPanelWidth(kDefaultPanelWidth);
            QApplication::processEvents();
        }
        // Every cell lies whole in the table's own view: the panel scrolls, the table does not.
        const QRect shown = table->viewport()->rect();
        ASSERT_EQ(table->model()->rowCount(), 12);
        ASSERT_EQ(table->model()->columnCount(), 7);
        for (int r = 0; r < table->model()->rowCount(); ++r)
            for (int c = 0; c < table->model()->columnCount(); ++c) {
                const QRect cell = table->visualRect(table->model()->index(r, c));
                EXPECT_TRUE(shown.contains(cell))
                    << "factor " << factor << " row " << r << " column " << c << ": " << cell.right() << ","
                    << cell.bottom() << " outside " << shown.width() << "x" << shown.height();
            }
        app.MainFrame()->close();
    }
}

// 設定 → 確定 with the panel open: the panel's flow is the new chart's at the same moment, its
// rows and marks with it, and the chart shows the new flow's periods again.
TEST_F(AnalysisWindowTest, AfterTheSettingsThePanelAndTheChartFollowTheChartCastAgain)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    ChartTheMan(app);
    app.MainFrame()->AnalysisPanelAction()->setChecked(true);
    AnalysisPanel* panel = app.Analysis()->Panel();
    const SystemTime moment = test::Moment(2025, 8, 9, 10, 0);  // 閏六月: the leap rule decides its month
    ASSERT_TRUE(panel->SetMoment(moment));
    ASSERT_EQ(app.State().periodLevel, 3);
    const Flow before = panel->CurrentFlow();

    const auto changeSettings = [&app] {
        test::DialogAnswers answers;
        answers.Then<CSettingsDialog>([](CSettingsDialog& d) {
            for (const auto& [id, item] : {std::pair{1143, 1}, std::pair{1136, 0}}) {  // 大限 鄰宮起始, 閏月 計上月
                auto* combo = qobject_cast<QComboBox*>(d.Control(id));
                ASSERT_NE(combo, nullptr);
                combo->setCurrentIndex(item);
                emit combo->activated(item);
            }
            QTest::mouseClick(qobject_cast<QAbstractButton*>(d.Control(1)), Qt::LeftButton);
        });
        app.View()->IssueCommand(kCommandSettings);
    };
    changeSettings();
    EXPECT_EQ(app.Settings().decadeStartRule, 1);
    Flow expected;
    ASSERT_TRUE(ComputeFlow(app.State(), app.Settings(), moment, expected));
    const Flow& after = panel->CurrentFlow();
    EXPECT_EQ(
        test::Moment(after.moment.year, after.moment.month, after.moment.day, after.moment.hour, after.moment.minute),
        moment)
        << "the same moment";
    for (int k = 0; k < kFlowLevelCount; ++k) {
        EXPECT_EQ(after.levels[static_cast<std::size_t>(k)].palace, expected.levels[static_cast<std::size_t>(k)].palace)
            << k;
        EXPECT_EQ(after.levels[static_cast<std::size_t>(k)].stars, expected.levels[static_cast<std::size_t>(k)].stars)
            << k;
    }
    EXPECT_NE(after.Level(FlowLevel::Decade).palace, before.Level(FlowLevel::Decade).palace) << "a new chart";
    // Its rows and conventions as the rules give them for the new chart.
    const FlowRows rows = BuildFlowRows(app.State(), expected);
    for (int k = 0; k < kFlowLevelCount; ++k) {
        auto* value = panel->findChild<PanelText*>(QStringLiteral("flowValue%1").arg(k));
        auto* palace = panel->findChild<PanelText*>(QStringLiteral("flowPalace%1").arg(k));
        ASSERT_TRUE(value && palace);
        EXPECT_EQ(value->text().toStdU16String(), rows[static_cast<std::size_t>(k)].value) << k;
        EXPECT_EQ(palace->text().toStdU16String(), rows[static_cast<std::size_t>(k)].palace) << k;
    }
    auto* line = panel->findChild<PanelText*>(QStringLiteral("settingsLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().contains(QStringLiteral("大限 鄰宮起始"))) << line->text().toStdString();
    // The marks stand on the new flow's day and hour, and the chart shows its periods again.
    ASSERT_NE(panel->Overlay().flow, nullptr);
    EXPECT_EQ(panel->Overlay().flow->Level(FlowLevel::Day).palace, expected.Level(FlowLevel::Day).palace);
    ChartState selected = app.State();
    ASSERT_TRUE(SelectFlowPeriods(selected, expected));
    EXPECT_EQ(app.State().periodLevel, 3);
    EXPECT_EQ(app.State().selectedDecade, selected.selectedDecade);
    EXPECT_EQ(app.State().selectedYear, selected.selectedYear);
    EXPECT_EQ(app.State().selectedMonth, selected.selectedMonth);

    // Back at the natal level by a tap on the centre, the chart stays there through 設定.
    QTest::mouseClick(app.View(), Qt::LeftButton, {}, QPoint(120, 150));
    QTest::mouseClick(app.View(), Qt::LeftButton, {}, QPoint(120, 150));
    QTest::mouseClick(app.View(), Qt::LeftButton, {}, QPoint(120, 150));
    ASSERT_EQ(app.State().periodLevel, 0);
    changeSettings();
    EXPECT_EQ(app.State().periodLevel, 0);
    app.MainFrame()->close();
}

TEST_F(AnalysisWindowTest, OnXvfbF9AStepARightClickEscapeAndTheTextCopy)
{
    if (!OnXvfb()) GTEST_SKIP() << "runs under Xvfb";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    CTarnwickfoldView* view = app.View();
    Activate(frame);
    ChartTheMan(app);
    AnalysisPanel* panel = app.Analysis()->Panel();

    QTest::keyClick(frame, Qt::Key_F9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.Analysis()->isVisible(); }));
    EXPECT_TRUE(frame->AnalysisPanelAction()->isChecked());
    EXPECT_TRUE(panel->IsActive());

    // ▶ of 流年: the chart's own selection goes to the next year's decade, year and month.
    auto* nextYear = panel->findChild<QPushButton*>(QStringLiteral("flowForward2"));
    ASSERT_NE(nextYear, nullptr);
    QTest::mouseClick(nextYear, Qt::LeftButton);
    const Flow& flow = panel->CurrentFlow();
    EXPECT_EQ(flow.lunar.year, 2027);
    EXPECT_EQ(app.State().periodLevel, 3);
    EXPECT_EQ(app.State().decadeYear[static_cast<std::size_t>(app.State().selectedYear)], 2027);

    // A right-click on the life palace (寅) draws its flights over the chart; Escape clears them.
    const QImage before = view->grab().toImage();
    const Point life = PalaceCentre(2);
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(life.x, life.y));
    EXPECT_EQ(panel->ChosenPalace(), 2);
    const QImage drawn = view->grab().toImage();
    const FlightArrow lu = ArrowsOfFlights(FlightsOfPalace(app.State(), app.Settings(), 2))[0];
    const QRgb colour = qRgb(FlightColours[0].r, FlightColours[0].g, FlightColours[0].b);
    int head = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            if (drawn.pixel(lu.to.x + dx, lu.to.y + dy) == colour) ++head;
    EXPECT_GE(head, 3) << "the 化祿 arrow ends in 午";
    QTest::keyClick(frame, Qt::Key_Escape);
    EXPECT_EQ(panel->ChosenPalace(), -1);
    EXPECT_TRUE(view->grab().toImage() == before);

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(frame, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_EQ(text.toStdString(), ChartCopyText(app.State(), app.Settings(), flow));
    EXPECT_TRUE(text.contains(QStringLiteral("流年：2027年")));
    EXPECT_TRUE(text.contains(QStringLiteral("命盤設定：四化 中州預設")));

    QTest::keyClick(frame, Qt::Key_F9);
    EXPECT_FALSE(app.Analysis()->isVisible());
    EXPECT_FALSE(panel->IsActive());
    frame->close();
}

}  // namespace
}  // namespace twf
