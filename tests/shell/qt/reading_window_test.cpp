// The reading face in the real window: 顯示 → 閱讀命盤 (Ctrl+R) switches between the canvas and the
// reading chart and the profile keeps the choice and the window's size; a click on a decade's ages
// chooses it and the analysis panel follows, and the panel's steps move the reading chart; the
// keys walk the ring and the periods on both faces; a right-click draws a palace's flights and
// Escape clears them; pictures are made of the face shown. The test named OnXvfb drives it on a
// real X server.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

// Before the vocabulary: the object store it brings in names a member Text, which would shadow the
// vocabulary's Text.
#include "view/qt/chart_view_commands.h"

#include "engine/flows.h"
#include "shell/analysis_dock.h"
#include "shell/main_frame.h"
#include "shell/tarnwickfold_app.h"
#include "shell/window_profile.h"
#include "support/moments.h"
#include "support/qt/window_start.h"
#include "support/temp_home.h"
#include "view/chart_geometry.h"
#include "view/qt/analysis_panel.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_image.h"
#include "view/qt/chart_view.h"
#include "view/qt/reading_chart_view.h"
#include "view/qt/reading_face.h"

namespace twf {
namespace {

using test::ChartTheMan;
using test::OnXvfb;
using test::Today;

enum : int { Zi, Chou, Yin, Mao, Chen, Si, Wu, Wei, Shen, You, Xu, Hai };

class ReadingWindowTest : public ::testing::Test {
protected:
    test::TempHome home;

    // The middle of the first box of `role` in palace p on the reading chart, as laid out now.
    static std::optional<QPoint> Where(ReadingChartView* chart, ReadingRole role, int p)
    {
        chart->repaint();  // lays out for the size shown
        for (const ReadingBox& box : chart->DisplayList().Boxes())
            if (box.role == role && box.palace == p) {
                const PointF m = box.box.Middle();
                return QPoint(static_cast<int>(m.x), static_cast<int>(m.y));
            }
        return std::nullopt;
    }

    static void Click(ReadingChartView* chart, ReadingRole role, int p, Qt::MouseButton button = Qt::LeftButton)
    {
        const std::optional<QPoint> at = Where(chart, role, p);
        ASSERT_TRUE(at) << "no box of role " << static_cast<int>(role) << " in palace " << p;
        QTest::mouseClick(chart, button, Qt::NoModifier, *at);
    }

    static int Lines(ReadingChartView* chart, ReadingRole role)
    {
        chart->repaint();
        int n = 0;
        for (const ReadingLine& line : chart->DisplayList().Lines()) n += line.role == role ? 1 : 0;
        return n;
    }

    // The chosen label of a level (the filled one) and its palace, -1 for none.
    static int ChosenLabel(ReadingChartView* chart, ReadingRole role)
    {
        chart->repaint();
        for (const ReadingBox& box : chart->DisplayList().Boxes())
            if (box.role == role && box.filled && box.level >= 0) return box.palace;
        return -1;
    }
};

TEST_F(ReadingWindowTest, TheCanvasIsTheDefaultAndTheProfileGainsNothingUntilTheReadingFaceIsChosen)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    {
        CTarnwickfoldApp app(Today(), 1);
        ASSERT_TRUE(app.InitInstance());
        CMainFrame* frame = app.MainFrame();
        EXPECT_EQ(frame->Face(), ChartFace::Canvas);
        EXPECT_EQ(frame->centralWidget(), app.View());
        EXPECT_FALSE(frame->ReadingChartAction()->isChecked());
        EXPECT_FALSE(app.Reading()->isVisible());
        EXPECT_EQ(frame->ReadingChartAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
        frame->close();
    }
    const auto path = WindowProfilePath();
    ASSERT_TRUE(path);
    const QSettings profile(*path, QSettings::IniFormat);
    for (const QString& key : profile.allKeys())
        EXPECT_FALSE(key.startsWith(QStringLiteral("reading"))) << key.toStdString();
    EXPECT_FALSE(LoadWindowProfile().readingShown);
}

TEST_F(ReadingWindowTest, CtrlRSwitchesFacesAndTheProfileKeepsTheChoiceAndTheWindowsSize)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    QSize canvasWindow, readingWindow;
    {
        CTarnwickfoldApp app(Today(), 2);
        ASSERT_TRUE(app.InitInstance());
        ChartTheMan(app);
        CMainFrame* frame = app.MainFrame();
        QApplication::processEvents();
        canvasWindow = frame->size();
        const QImage canvasBefore = app.View()->grab().toImage();

        QTest::keyClick(frame, Qt::Key_R, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(frame->Face(), ChartFace::Reading);
        EXPECT_TRUE(frame->ReadingChartAction()->isChecked());
        EXPECT_EQ(frame->centralWidget(), app.Reading());
        EXPECT_TRUE(app.Reading()->Chart()->isVisible());
        EXPECT_FALSE(app.View()->isVisible());
        // The zoom belongs to the canvas.
        EXPECT_FALSE(frame->ZoomInAction()->isEnabled());
        EXPECT_FALSE(frame->ScaleAction(1)->isEnabled());
        // The window takes any size from the chart's least up.
        EXPECT_NE(frame->layout()->sizeConstraint(), QLayout::SetFixedSize);
        // A size of the user's own, within the 800 × 800 offscreen screen (a larger one is kept
        // within the screen: OnScreenLargeAKeptReadingSizeLargerThanTheScreenOpensWithinIt).
        frame->resize(780, 770);
        QApplication::processEvents();
        EXPECT_EQ(frame->size(), QSize(780, 770));
        EXPECT_GE(app.Reading()->Chart()->width(), kReadingMinimumSide);
        readingWindow = frame->size();
        EXPECT_EQ(app.Reading()->Chart()->DisplayList().width, static_cast<float>(app.Reading()->Chart()->width()));

        // Back: the canvas as it was, pixel for pixel, in its window.
        frame->ReadingChartAction()->trigger();
        QApplication::processEvents();
        EXPECT_EQ(frame->Face(), ChartFace::Canvas);
        EXPECT_EQ(frame->centralWidget(), app.View());
        EXPECT_EQ(frame->size(), canvasWindow);
        EXPECT_EQ(app.View()->grab().toImage(), canvasBefore);
        // Shown again, the reading face has its window's size back.
        frame->ReadingChartAction()->trigger();
        QApplication::processEvents();
        EXPECT_EQ(frame->size(), readingWindow);
        frame->close();
    }
    const WindowProfile profile = LoadWindowProfile();
    EXPECT_EQ(profile.readingShown, true);
    EXPECT_EQ(profile.readingSize, readingWindow);
    {
        CTarnwickfoldApp app(Today(), 2);
        ASSERT_TRUE(app.InitInstance());
        QApplication::processEvents();
        EXPECT_EQ(app.MainFrame()->Face(), ChartFace::Reading);
        EXPECT_EQ(app.MainFrame()->size(), readingWindow);
        app.MainFrame()->ReadingChartAction()->trigger();
        QApplication::processEvents();
        EXPECT_EQ(app.MainFrame()->size(), canvasWindow);
        app.MainFrame()->close();
    }
    EXPECT_EQ(LoadWindowProfile().readingShown, false);
}

TEST_F(ReadingWindowTest, AClickOnADecadeChoosesItAndTheCanvasAndThePanelFollowBothWays)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    ChartTheMan(app);
    CMainFrame* frame = app.MainFrame();
    frame->AnalysisPanelAction()->setChecked(true);
    frame->ReadingChartAction()->trigger();
    QApplication::processEvents();
    ReadingChartView* chart = app.Reading()->Chart();
    AnalysisPanel* panel = app.Analysis()->Panel();

    // 36–45 at 巳: the decade, on the chart and in the panel; the panel's flow moves into it.
    Click(chart, ReadingRole::DecadeRange, Si);
    EXPECT_EQ(app.State().periodLevel, 1);
    EXPECT_EQ(app.State().selectedDecade, Si);
    EXPECT_EQ(panel->CurrentFlow().Level(FlowLevel::Decade).palace, Si);
    EXPECT_EQ(ChosenLabel(chart, ReadingRole::DecadeRange), Si);
    // Its year of 2026 at 午, then the panel's step to the next year: the chart follows.
    Click(chart, ReadingRole::YearLabel, Wu);
    EXPECT_EQ(app.State().periodLevel, 2);
    EXPECT_EQ(panel->CurrentFlow().lunar.year, 2026);
    // The panel puts the chart on its flow down to the month.
    ASSERT_TRUE(panel->Step(FlowLevel::Year, true));
    QApplication::processEvents();
    EXPECT_EQ(app.State().periodLevel, 3);
    EXPECT_EQ(app.State().selectedYear, Wei);
    EXPECT_EQ(ChosenLabel(chart, ReadingRole::YearLabel), Wei);
    EXPECT_EQ(ChosenLabel(chart, ReadingRole::MonthLabel), panel->CurrentFlow().Level(FlowLevel::Month).palace);
    // The day's and hour's 四化 of the panel's flow are on the chart while the panel is shown.
    const auto badgesOf = [&](ReadingLevel level) {
        chart->repaint();
        int n = 0;
        for (const ReadingText& run : chart->DisplayList().Texts())
            n += run.role == ReadingRole::Badge && run.level == static_cast<int>(level) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(badgesOf(ReadingLevel::Day), 4);
    EXPECT_EQ(badgesOf(ReadingLevel::Hour), 4);
    frame->AnalysisPanelAction()->setChecked(false);
    QApplication::processEvents();
    EXPECT_EQ(badgesOf(ReadingLevel::Day), 0);

    // The canvas shows the same selection: the tap rules on the canvas step it back.
    frame->ReadingChartAction()->trigger();
    QApplication::processEvents();
    QTest::mouseClick(app.View(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 150));  // the centre
    EXPECT_EQ(app.State().periodLevel, 2);
    frame->ReadingChartAction()->trigger();
    QApplication::processEvents();
    EXPECT_EQ(ChosenLabel(chart, ReadingRole::MonthLabel), -1);
    EXPECT_EQ(ChosenLabel(chart, ReadingRole::YearLabel), Wei);
    EXPECT_EQ(ChosenLabel(chart, ReadingRole::DecadeRange), Si);
    frame->close();
}

TEST_F(ReadingWindowTest, TheKeysWalkTheRingAndThePeriodsOnBothFaces)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    ChartTheMan(app);
    CMainFrame* frame = app.MainFrame();
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    ChartState& state = app.State();
    // The canvas: the first arrow highlights 命宮 (寅), Up moves to 卯, Enter takes its decade.
    app.View()->setFocus();
    QTest::keyClick(app.View(), Qt::Key_Left);
    EXPECT_EQ(state.highlightPalace, Yin);
    QTest::keyClick(app.View(), Qt::Key_Up);
    EXPECT_EQ(state.highlightPalace, Mao);
    QTest::keyClick(app.View(), Qt::Key_Return);
    EXPECT_EQ(state.periodLevel, 1);
    EXPECT_EQ(state.selectedDecade, Mao);
    QTest::keyClick(app.View(), Qt::Key_Backspace);
    EXPECT_EQ(state.periodLevel, 0);
    // Alt with an arrow is still the hour step (which casts the chart anew: no highlight, no period).
    const uint16_t hour = state.birthTime.hour;
    QTest::keyClick(frame, Qt::Key_Right, Qt::AltModifier);
    EXPECT_NE(state.birthTime.hour, hour);
    EXPECT_EQ(state.highlightPalace, -1);
    QTest::keyClick(frame, Qt::Key_Left, Qt::AltModifier);
    ASSERT_EQ(state.birthTime.hour, hour);

    // The reading face: the same rules. 寅 first, up the left column to 巳, right to 午.
    frame->ReadingChartAction()->trigger();
    QApplication::processEvents();
    ReadingChartView* chart = app.Reading()->Chart();
    ASSERT_TRUE(chart->hasFocus());
    QTest::keyClick(chart, Qt::Key_Right);
    EXPECT_EQ(state.highlightPalace, Yin);
    for (int k = 0; k < 3; ++k) QTest::keyClick(chart, Qt::Key_Up);
    QTest::keyClick(chart, Qt::Key_Right);
    EXPECT_EQ(state.highlightPalace, Wu);
    QTest::keyClick(chart, Qt::Key_Enter);  // 46–55: the years 2029 (酉) to 2038 (午)
    EXPECT_EQ(state.selectedDecade, Wu);
    QTest::keyClick(chart, Qt::Key_Right);  // 未 holds none of them: Enter does nothing there
    QTest::keyClick(chart, Qt::Key_Enter);
    EXPECT_EQ(state.periodLevel, 1);
    QTest::keyClick(chart, Qt::Key_Left);
    QTest::keyClick(chart, Qt::Key_Left);  // 巳, 2037
    QTest::keyClick(chart, Qt::Key_Enter);
    EXPECT_EQ(state.periodLevel, 2);
    EXPECT_EQ(state.selectedYear, Si);
    EXPECT_EQ(state.decadeYear[Si], 2037);
    QTest::keyClick(chart, Qt::Key_Enter);
    EXPECT_EQ(state.periodLevel, 3);
    EXPECT_EQ(state.selectedMonth, Si);
    for (int level = 2; level >= 0; --level) {
        QTest::keyClick(chart, Qt::Key_Backspace);
        EXPECT_EQ(state.periodLevel, level);
    }
    // The highlighted palace has its 三方四正 drawn.
    EXPECT_EQ(Lines(chart, ReadingRole::TrineLine), 4);
    QTest::keyClick(chart, Qt::Key_Backspace);
    EXPECT_EQ(state.highlightPalace, -1);
    EXPECT_EQ(Lines(chart, ReadingRole::TrineLine), 0);
    frame->close();
}

TEST_F(ReadingWindowTest, ARightClickDrawsAPalacesFlightsAndEscapeClearsThem)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    ChartTheMan(app);
    CMainFrame* frame = app.MainFrame();
    frame->ReadingChartAction()->trigger();
    QApplication::processEvents();
    ReadingChartView* chart = app.Reading()->Chart();
    Click(chart, ReadingRole::Palace, Wu, Qt::RightButton);
    EXPECT_EQ(chart->FlightsPalace(), Wu);
    EXPECT_EQ(Lines(chart, ReadingRole::FlightArrow), 4);
    QTest::keyClick(frame, Qt::Key_Escape);
    EXPECT_EQ(chart->FlightsPalace(), -1);
    EXPECT_EQ(Lines(chart, ReadingRole::FlightArrow), 0);
    // With the panel shown, the choice is the panel's, as on the canvas.
    frame->AnalysisPanelAction()->setChecked(true);
    QApplication::processEvents();
    Click(chart, ReadingRole::Palace, Hai, Qt::RightButton);
    EXPECT_EQ(app.Analysis()->Panel()->ChosenPalace(), Hai);
    EXPECT_EQ(chart->FlightsPalace(), Hai);
    QTest::keyClick(frame, Qt::Key_Escape);
    EXPECT_EQ(app.Analysis()->Panel()->ChosenPalace(), -1);
    EXPECT_EQ(Lines(chart, ReadingRole::FlightArrow), 0);
    frame->close();
}

TEST_F(ReadingWindowTest, PicturesAreOfTheFaceShownAtTheSizeAsked)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    ChartTheMan(app);
    CMainFrame* frame = app.MainFrame();
    ChartViewCommands* commands = app.Commands();
    std::optional<QSize> asked;
    const QString path = QString::fromStdString((home.Root() / "reading.png").string());
    bool canvasAsked = false;
    commands->SetPictureAsker([&](QWidget*, const PictureQuestion& question) -> std::optional<PictureRequest> {
        canvasAsked = true;
        return PictureRequest{path, question.scale, false};
    });
    commands->SetReadingPictureAsker(
        [&](QWidget*, const PictureQuestion&, QSize shown) -> std::optional<ReadingPictureRequest> {
            asked = shown;
            return ReadingPictureRequest{path, QSize(1200, 1200), false};
        });
    // The canvas: its own question, the canvas picture saved.
    ASSERT_TRUE(commands->SavePicture());
    EXPECT_TRUE(canvasAsked);
    EXPECT_FALSE(asked);
    EXPECT_EQ(QImage(path), RenderChartPicture(app.State(), app.Settings(), 1));

    frame->ReadingChartAction()->trigger();
    QApplication::processEvents();
    ReadingChartView* chart = app.Reading()->Chart();
    ASSERT_TRUE(commands->SavePicture());
    EXPECT_EQ(asked, chart->size());
    EXPECT_EQ(QImage(path).size(), QSize(1200, 1200));
    ASSERT_TRUE(commands->CopyPicture());
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), chart->size() * chart->devicePixelRatioF());
    frame->close();
}

// The keyboard path leaves the canvas as the taps leave it: the same selection, pixel for pixel.
TEST_F(ReadingWindowTest, TheCanvasReachedByKeysIsTheCanvasReachedByTaps)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    CTarnwickfoldApp app(Today(), 2);
    ASSERT_TRUE(app.InitInstance());
    ChartTheMan(app);
    CTarnwickfoldView* view = app.View();
    const auto column = [&](int p) {  // a palace's stem and branch, in the view's logical pixels
        const Point o = cellOrigin[static_cast<std::size_t>(p)];
        return QPoint((o.x + 50) * 2, (o.y + 40) * 2);
    };
    // Taps: the decade at 午, its year at 巳, the month at 巳, then 午 highlighted.
    for (const int p : {Wu, Si, Si}) QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, column(p));
    const Point upper = cellOrigin[Wu];
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint((upper.x + 20) * 2, (upper.y + 10) * 2));
    ASSERT_EQ(app.State().periodLevel, 3);
    const QImage tapped = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Back to the natal chart through the name corner, then the same by keys.
    const Point corner = cellOrigin[Zi];
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint((corner.x + 5) * 2, (corner.y + 50) * 2));
    ASSERT_EQ(app.State().periodLevel, 0);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Up);  // 寅, the life palace
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Right}) QTest::keyClick(view, key);
    QTest::keyClick(view, Qt::Key_Return);  // the decade at 午
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Return);  // its year at 巳
    QTest::keyClick(view, Qt::Key_Return);  // the month at 巳
    QTest::keyClick(view, Qt::Key_Right);   // 午 highlighted
    ASSERT_EQ(app.State().periodLevel, 3);
    ASSERT_EQ(app.State().highlightPalace, Wu);
    EXPECT_EQ(view->grab().toImage().convertToFormat(QImage::Format_RGB32), tapped);
    // And as the painter paints the chart alone (the margins it leaves keep whatever the screen had).
    const QRect painted(1 * 2, 22 * 2, (237 - 1) * 2, (266 - 22) * 2);
    EXPECT_EQ(RenderChartImage(app.State(), app.Settings(), 2).copy(painted), tapped.copy(painted));
    // Not the natal chart's picture: the keys reached the month as the taps did.
    ChartState natal = app.State();
    natal.periodLevel = 0;
    natal.highlightPalace = -1;
    EXPECT_NE(RenderChartImage(natal, app.Settings(), 2).copy(painted), tapped.copy(painted));
    app.MainFrame()->close();
}

// --- Under a real X server ---------------------------------------------------------------

// On a 1920 × 1200 screen the canvas opens at factor 3 and its panel is three times as wide. Beside
// the reading face, whose window the user sizes, the panel has the bars' usual size: the window stays
// on its screen, and showing or hiding the panel leaves the chart as large as it was.
TEST_F(ReadingWindowTest, OnScreenLargeThePanelBesideTheReadingFaceHasTheBarsSizeAndTheWindowStaysOnItsScreen)
{
    const char* screen = std::getenv("TWF_TEST_SCREEN");
    if (screen == nullptr || std::string(screen) != "large") GTEST_SKIP() << "runs on the 1920 × 1200 screen";
    CTarnwickfoldApp app(Today());
    ASSERT_TRUE(app.InitInstance());
    ChartTheMan(app);
    CMainFrame* frame = app.MainFrame();
    QApplication::processEvents();
    ASSERT_EQ(app.View()->Scale(), 3);
    const int screenWidth = frame->screen()->availableGeometry().width();
    const auto onScreen = [&] {
        return frame->frameGeometry().right() < screenWidth && frame->frameGeometry().left() >= 0;
    };
    AnalysisDock* dock = app.Analysis();
    const int panelAtOne = dock->PanelWidth() + kEdgeWidth;

    frame->ReadingChartAction()->trigger();
    QApplication::processEvents();
    const QSize chart = app.Reading()->Chart()->size();
    frame->AnalysisPanelAction()->setChecked(true);
    QApplication::processEvents();
    EXPECT_TRUE(onScreen()) << frame->frameGeometry().right();
    EXPECT_LE(dock->width(), panelAtOne + 20) << "the panel at the bars' size";
    EXPECT_EQ(app.Reading()->Chart()->size(), chart);
    frame->AnalysisPanelAction()->setChecked(false);
    QApplication::processEvents();
    EXPECT_EQ(app.Reading()->Chart()->size(), chart);

    // Shown on the canvas at its factor, and kept so across the faces.
    frame->ReadingChartAction()->trigger();
    frame->AnalysisPanelAction()->setChecked(true);
    QApplication::processEvents();
    EXPECT_GT(dock->width(), 2 * panelAtOne) << "the panel at the canvas's factor";
    EXPECT_TRUE(onScreen()) << frame->frameGeometry().left() << "–" << frame->frameGeometry().right();
    frame->ReadingChartAction()->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(onScreen()) << frame->frameGeometry().right();
    EXPECT_LE(dock->width(), panelAtOne + 20);
    EXPECT_GE(app.Reading()->Chart()->width(), kReadingMinimumSide);
    frame->ReadingChartAction()->trigger();
    QApplication::processEvents();
    EXPECT_GT(dock->width(), 2 * panelAtOne);
    EXPECT_TRUE(onScreen());
    frame->close();
}

// A size kept from a larger screen (or from a window that once reached past this one) opens within
// the screen.
TEST_F(ReadingWindowTest, OnScreenLargeAKeptReadingSizeLargerThanTheScreenOpensWithinIt)
{
    const char* screen = std::getenv("TWF_TEST_SCREEN");
    if (screen == nullptr || std::string(screen) != "large") GTEST_SKIP() << "runs on the 1920 × 1200 screen";
    ASSERT_TRUE(SaveReadingFace(true, QSize(2800, 1900), false));
    CTarnwickfoldApp app(Today());
    ASSERT_TRUE(app.InitInstance());
    QApplication::processEvents();
    CMainFrame* frame = app.MainFrame();
    ASSERT_EQ(frame->Face(), ChartFace::Reading);
    const QRect available = frame->screen()->availableGeometry();
    EXPECT_LE(frame->frameGeometry().width(), available.width());
    EXPECT_LE(frame->frameGeometry().height(), available.height());
    EXPECT_TRUE(available.contains(frame->frameGeometry()))
        << frame->frameGeometry().right() << " " << frame->frameGeometry().bottom();
    frame->close();
}

TEST_F(ReadingWindowTest, OnXvfbCtrlRAClickOnADecadeTheKeysARightClickAndBack)
{
    if (!OnXvfb()) GTEST_SKIP() << "runs under Xvfb";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    ChartTheMan(app);
    CMainFrame* frame = app.MainFrame();
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    const QSize canvasWindow = frame->size();

    QTest::keyClick(frame, Qt::Key_R, Qt::ControlModifier);
    QTest::qWait(100);
    ASSERT_EQ(frame->Face(), ChartFace::Reading);
    ReadingChartView* chart = app.Reading()->Chart();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(frame->frameGeometry())) << "the reading face's window stays on its screen";
    EXPECT_GE(chart->width(), kReadingMinimumSide);

    Click(chart, ReadingRole::DecadeRange, Si);
    EXPECT_EQ(app.State().selectedDecade, Si);
    QTest::qWait(50);
    // The window shows the chosen decade: its label is filled in the decade's colour.
    const QImage shown = chart->grab().toImage();
    const double ratio = shown.devicePixelRatio();
    bool filled = false;
    for (const ReadingBox& box : chart->DisplayList().Boxes()) {
        if (box.role != ReadingRole::DecadeRange || box.palace != Si) continue;
        const QColor at = shown.pixelColor(static_cast<int>((box.box.left + 1.5f) * ratio),
                                           static_cast<int>((box.box.top + box.box.bottom) / 2 * ratio));
        filled = std::abs(at.red() - 25) + std::abs(at.green() - 85) + std::abs(at.blue() - 190) < 24;
    }
    EXPECT_TRUE(filled);

    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_Down);  // the first arrow: 命宮 寅
    EXPECT_EQ(app.State().highlightPalace, Yin);
    QTest::keyClick(chart, Qt::Key_Backspace);
    EXPECT_EQ(app.State().periodLevel, 0);
    Click(chart, ReadingRole::Palace, Wu, Qt::RightButton);
    EXPECT_EQ(Lines(chart, ReadingRole::FlightArrow), 4);
    QTest::keyClick(frame, Qt::Key_Escape);
    EXPECT_EQ(Lines(chart, ReadingRole::FlightArrow), 0);

    QTest::keyClick(frame, Qt::Key_R, Qt::ControlModifier);
    QTest::qWait(100);
    EXPECT_EQ(frame->Face(), ChartFace::Canvas);
    EXPECT_EQ(frame->size(), canvasWindow);
    frame->close();
}

}  // namespace
}  // namespace twf
