// A saved or copied picture is the chart alone unless the save dialog was asked to include the
// analysis panel: then the panel's arrows are drawn over the chart and the panel stands beside it.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "shell/analysis_dock.h"
#include "shell/main_frame.h"
#include "shell/tarnwickfold_app.h"
#include "support/moments.h"
#include "support/qt/window_start.h"
#include "support/temp_home.h"
#include "view/qt/analysis_panel.h"
#include "view/qt/chart_image.h"
#include "view/qt/chart_view_commands.h"

namespace twf {
namespace {

using test::ChartTheMan;
using test::OnXvfb;
using test::Today;

class AnalysisPictureTest : public ::testing::Test {
protected:
    test::TempHome home;
};

TEST_F(AnalysisPictureTest, IncludesThePanelOnlyWhenAsked)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    ChartTheMan(app);
    app.MainFrame()->AnalysisPanelAction()->trigger();
    app.Analysis()->Panel()->ChooseFlights(2);
    const std::filesystem::path plainFile = home.Root() / "plain.png";
    const std::filesystem::path fullFile = home.Root() / "full.png";
    std::optional<PictureRequest> answer;
    app.Commands()->SetPictureAsker([&answer](QWidget*, const PictureQuestion&) { return answer; });
    app.Commands()->SetFailureReporter([](QWidget*, const QString& text) { ADD_FAILURE() << text.toStdString(); });
    const QImage chart = RenderChartPicture(app.State(), app.Settings(), 1);

    answer = PictureRequest{QString::fromStdString(plainFile.string()), 1};
    ASSERT_TRUE(app.Commands()->SavePicture());
    EXPECT_TRUE(QImage(QString::fromStdString(plainFile.string())).convertToFormat(QImage::Format_RGB32) == chart);
    ASSERT_TRUE(app.Commands()->CopyPicture());
    EXPECT_TRUE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32) == chart);

    answer = PictureRequest{QString::fromStdString(fullFile.string()), 1, true};
    ASSERT_TRUE(app.Commands()->SavePicture());
    const QImage full = QImage(QString::fromStdString(fullFile.string())).convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(full.width(), chart.width() + kMinimumPanelWidth / 2) << "the panel beside the chart";
    EXPECT_FALSE(full.copy(0, 0, chart.width(), chart.height()) == chart) << "the arrows over it";
    ASSERT_TRUE(app.Commands()->CopyPicture());
    EXPECT_EQ(QGuiApplication::clipboard()->image().width(), full.width()) << "copies follow the choice";

    // Beside the chart stands the panel's content as painted from its rows, not the screen's
    // widgets: the same picture whatever the panel's width on screen or its scroll position.
    const QImage panel = app.Analysis()->Panel()->Picture(1);
    EXPECT_TRUE(full.copy(chart.width(), 0, panel.width(), panel.height()) ==
                panel.convertToFormat(QImage::Format_RGB32));
    app.Analysis()->SetPanelWidth(kMinimumPanelWidth);
    EXPECT_TRUE(app.Analysis()->Panel()->Picture(1) == panel);
    app.MainFrame()->close();
}

TEST_F(AnalysisPictureTest, WhileAPictureIsDrawnAndWrittenTheCursorAndTheStatusBarSaySo)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    const QString file = QString::fromStdString((home.Root() / "busy.png").string());
    bool askedWhileBusy = false;
    app.Commands()->SetPictureAsker([&](QWidget*, const PictureQuestion&) {
        askedWhileBusy = QApplication::overrideCursor() != nullptr;
        return std::optional<PictureRequest>(PictureRequest{file, 4, true});
    });
    std::optional<Qt::CursorShape> cursor;
    QString message;
    app.Commands()->SetPictureExtras([&](const QImage& chart, int) {
        if (const QCursor* shown = QApplication::overrideCursor()) cursor = shown->shape();
        message = app.MainFrame()->statusBar()->currentMessage();
        return chart;
    });
    ASSERT_TRUE(app.Commands()->SavePicture());
    EXPECT_FALSE(askedWhileBusy) << "not while the user chooses";
    EXPECT_EQ(cursor, Qt::WaitCursor);
    EXPECT_EQ(message, QStringLiteral("正在儲存圖片…"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "as before once written";
    EXPECT_TRUE(app.MainFrame()->statusBar()->currentMessage().isEmpty());
    app.MainFrame()->close();
}

}  // namespace
}  // namespace twf
