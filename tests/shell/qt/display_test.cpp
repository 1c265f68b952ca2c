// The window on a desktop: the display factor from the keys and the menu, the window profile, and
// sharing the chart as a picture. The default offscreen screen is 800 × 800 pixels; the tests
// named OnScreen run again on other offscreen screens (tests/CMakeLists.txt), and
// TWF_TEST_SCREEN names which one.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/qt/dialog_units.h"
#include "shell/main_frame.h"
#include "shell/tarnwickfold_app.h"
#include "shell/window_profile.h"
#include "support/moments.h"
#include "support/temp_home.h"
#include "view/qt/chart_image.h"
#include "view/qt/chart_view.h"
#include "view/qt/chart_view_commands.h"

namespace twf {
namespace {

std::unique_ptr<Clock> Today() { return std::make_unique<FixedClock>(test::Moment(2026, 12, 18, 9, 30)); }

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

QImage Rgb32(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

void Activate(CMainFrame* frame)
{
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
}

// The view, its buttons, their font, the tool images and the frame all follow the factor.
void ExpectLaidOutAt(CTarnwickfoldApp& app, int scale)
{
    SCOPED_TRACE(testing::Message() << "factor " << scale);
    CTarnwickfoldView* view = app.View();
    CMainFrame* frame = app.MainFrame();
    EXPECT_EQ(view->Scale(), scale);
    EXPECT_EQ(view->size(), QSize(240 * scale, 320 * scale));
    EXPECT_EQ(view->Button(1005)->geometry(), DluRect(15, 1, 18, 11, scale));
    EXPECT_EQ(view->Button(1105)->geometry(), DluRect(117, 1, 18, 11, scale));
    EXPECT_EQ(view->Button(1005)->font().pixelSize(), 12 * scale);
    const QToolBar* bar = frame->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->iconSize(), QSize(16 * scale, 16 * scale));
    EXPECT_EQ(frame->HourStepBackAction()->icon().availableSizes().value(0), QSize(16 * scale, 16 * scale));
    // The frame fits around the view now, not at some later event.
    EXPECT_GE(frame->width(), 240 * scale);
    EXPECT_LT(frame->width(), 240 * scale + 40);
    EXPECT_GE(frame->height(), 320 * scale + 16 * scale);
    EXPECT_LT(frame->height(), 320 * scale + 16 * scale + 150);
    // Only the factors that fit the screen are offered, and the one in force.
    const int fitting = frame->FittingScale();
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(frame->ScaleAction(s)->isChecked(), s == scale) << s;
        EXPECT_EQ(frame->ScaleAction(s)->isEnabled(), s <= fitting || s == scale) << s;
    }
    EXPECT_EQ(frame->ZoomInAction()->isEnabled(), scale < fitting);
    EXPECT_EQ(frame->ZoomOutAction()->isEnabled(), scale > 1);
}

struct ZoomStep {
    Qt::Key key;  // or Qt::Key_unknown: the menu item of `item`
    int item;
    int expected;
};

void RunZoomSteps(CTarnwickfoldApp& app, const std::vector<ZoomStep>& steps)
{
    CMainFrame* frame = app.MainFrame();
    for (const ZoomStep& step : steps) {
        if (step.key == Qt::Key_unknown)
            frame->ScaleAction(step.item)->trigger();
        else
            QTest::keyClick(frame, step.key, Qt::ControlModifier);
        ExpectLaidOutAt(app, step.expected);
    }
}

// The window at the fitting factor lies on the screen's available area; one factor more would not.
void ExpectFittingReallyFits(CTarnwickfoldApp& app)
{
    CMainFrame* frame = app.MainFrame();
    const QRect available = frame->screen()->availableGeometry();
    const int fitting = frame->FittingScale();
    frame->SetScale(fitting);
    frame->move(available.topLeft());
    QCoreApplication::processEvents();
    EXPECT_LE(frame->frameGeometry().height(), available.height()) << "at " << fitting;
    EXPECT_LE(frame->frameGeometry().width(), available.width()) << "at " << fitting;
    if (fitting < 4) {
        frame->SetScale(fitting + 1);
        EXPECT_GT(frame->frameGeometry().height(), available.height()) << "at " << fitting + 1;
    }
}

class DisplayTest : public ::testing::Test {
protected:
    test::TempHome home;
    std::filesystem::path ProfileFile() const { return home.ConfigDir() / "Tarnwickfold" / "Tarnwickfold.conf"; }
    std::filesystem::path RegistryFile() const { return home.ConfigDir() / "tarnwickfold" / "registry.reg"; }
};

TEST_F(DisplayTest, TheMenusOfferTheFactorsAndTheChartsPicture)
{
    CTarnwickfoldApp app(Today());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    const QList<QAction*> menus = frame->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    struct Item {
        QString text;
        QList<QKeySequence> keys;
    };
    const auto expectItems = [](const QMenu* menu, const std::vector<Item>& expected) {
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(expected.size())) << menu->title().toStdString();
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const QAction* action = actions[static_cast<qsizetype>(i)];
            if (expected[i].text.isEmpty()) {
                EXPECT_TRUE(action->isSeparator()) << i;
                continue;
            }
            EXPECT_EQ(action->text(), expected[i].text) << i;
            EXPECT_EQ(action->shortcuts(), expected[i].keys) << action->text().toStdString();
            EXPECT_FALSE(action->statusTip().isEmpty()) << action->text().toStdString();
        }
    };
    const auto ctrl = [](int key) { return QKeySequence(Qt::CTRL | key); };
    EXPECT_EQ(menus[0]->text(), QStringLiteral("檔案(&F)"));
    expectItems(menus[0]->menu(), {{QStringLiteral("新命盤(&N)…"), {ctrl(Qt::Key_N)}},
                                   {QStringLiteral("輸入(&I)…"), {QKeySequence(Qt::Key_F2)}},
                                   {QStringLiteral("紀錄(&R)…"), {ctrl(Qt::Key_O)}},
                                   {QString(), {}},
                                   {QStringLiteral("另存圖片(&S)…"), {ctrl(Qt::Key_S)}},
                                   {QStringLiteral("複製圖片(&C)"), {ctrl(Qt::Key_C)}},
                                   {QStringLiteral("複製文字(&T)"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}},
                                   {QString(), {}},
                                   {QStringLiteral("列印(&L)…"), {ctrl(Qt::Key_P)}},
                                   {QStringLiteral("預覽列印(&V)…"), {}},
                                   {QStringLiteral("匯出 PDF(&E)…"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)}},
                                   {QString(), {}},
                                   {QStringLiteral("設定(&P)…"), {ctrl(Qt::Key_Comma)}},
                                   {QString(), {}},
                                   {QStringLiteral("結束(&X)"), {ctrl(Qt::Key_Q)}}});
    EXPECT_EQ(menus[1]->text(), QStringLiteral("顯示(&V)"));
    expectItems(menus[1]->menu(), {{QStringLiteral("放大(&I)"), {ctrl(Qt::Key_Plus), ctrl(Qt::Key_Equal)}},
                                   {QStringLiteral("縮小(&O)"), {ctrl(Qt::Key_Minus)}},
                                   {QString(), {}},
                                   {QStringLiteral("1×(&1)"), {ctrl(Qt::Key_1)}},
                                   {QStringLiteral("2×(&2)"), {ctrl(Qt::Key_2)}},
                                   {QStringLiteral("3×(&3)"), {ctrl(Qt::Key_3)}},
                                   {QStringLiteral("4×(&4)"), {ctrl(Qt::Key_4)}},
                                   {QString(), {}},
                                   {QStringLiteral("分析面板(&A)"), {QKeySequence(Qt::Key_F9)}},
                                   {QStringLiteral("閱讀命盤(&R)"), {ctrl(Qt::Key_R)}},
                                   {QStringLiteral("亮度符號(&S)"), {}}});
    // Every item of 顯示 has its own underlined letter.
    std::set<QChar> letters;
    for (const QAction* action : menus[1]->menu()->actions()) {
        if (action->isSeparator()) continue;
        const qsizetype amp = action->text().indexOf(QLatin1Char('&'));
        ASSERT_GE(amp, 0) << action->text().toStdString();
        EXPECT_TRUE(letters.insert(action->text().at(amp + 1).toUpper()).second) << action->text().toStdString();
    }
    EXPECT_EQ(menus[0]->menu()->actions()[0], frame->NewChartAction());
    EXPECT_EQ(menus[0]->menu()->actions()[4], frame->SavePictureAction());
    EXPECT_EQ(menus[1]->menu()->actions()[3], frame->ScaleAction(1));
    EXPECT_EQ(menus[0]->menu()->actions()[6], frame->CopyTextAction());
    EXPECT_EQ(menus[1]->menu()->actions()[8], frame->AnalysisPanelAction());
    EXPECT_TRUE(frame->AnalysisPanelAction()->isCheckable());
    EXPECT_FALSE(frame->AnalysisPanelAction()->isChecked()) << "the panel is hidden at first";
    EXPECT_EQ(menus[1]->menu()->actions()[9], frame->ReadingChartAction());
    EXPECT_FALSE(frame->ReadingChartAction()->isChecked()) << "the canvas is the face at first";
    frame->close();
}

TEST_F(DisplayTest, KeysAndMenuItemsChangeTheFactorAndResizeEverythingAtOnce)
{
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    Activate(frame);
    ExpectLaidOutAt(app, 1);

    // The 800 × 800 screen takes factor 2 at most (kFitsOffscreen); a larger one is shown only
    // when asked for outright (the command line's factor), and then the keys only go down.
    ASSERT_EQ(frame->FittingScale(), 2);
    RunZoomSteps(app, {
                          {Qt::Key_Equal, 0, 2},    // Ctrl+=, the plus key without shift
                          {Qt::Key_Plus, 0, 2},     // Ctrl++: 3 does not fit
                          {Qt::Key_unknown, 4, 2},  // nor does 4
                          {Qt::Key_Minus, 0, 1},    // Ctrl+−
                          {Qt::Key_unknown, 1, 1},
                          {Qt::Key_Minus, 0, 1},  // no smaller than 1
                          {Qt::Key_unknown, 3, 1},
                          {Qt::Key_Plus, 0, 2},
                      });
    frame->SetScale(4);
    ExpectLaidOutAt(app, 4);
    RunZoomSteps(app, {{Qt::Key_Plus, 0, 4}, {Qt::Key_Minus, 0, 3}, {Qt::Key_Plus, 0, 3}, {Qt::Key_Minus, 0, 2}});
    // The repaint shows the chart at the new factor, block for block what the painter paints.
    const QImage shown = Rgb32(app.View()->grab().toImage());
    EXPECT_EQ(shown.size(), QSize(480, 640));
    EXPECT_TRUE(app.View()->Screen() == RenderChartImage(app.State(), app.Settings(), 2));
    frame->close();
}

// The offscreen screen is 800 × 800: factor 2 fits there with the bars and a title bar, 3 does not.
constexpr int kFitsOffscreen = 2;

TEST_F(DisplayTest, TheFittingFactorsWindowFitsTheScreenAndTheNextDoesNot)
{
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.MainFrame()->FittingScale(), kFitsOffscreen);
    ExpectFittingReallyFits(app);
    app.MainFrame()->close();
}

TEST_F(DisplayTest, TheMenuBarAndTheStatusBarGrowWithTheFactor)
{
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    const QFont usual = frame->menuBar()->font();
    const int menuHeight = frame->menuBar()->height(), statusHeight = frame->statusBar()->height();
    const int pixels = QFontInfo(usual).pixelSize();
    frame->SetScale(2);
    EXPECT_EQ(QFontInfo(frame->menuBar()->font()).pixelSize(), 2 * pixels);
    EXPECT_EQ(QFontInfo(frame->statusBar()->font()).pixelSize(), 2 * pixels);
    for (QAction* menu : frame->menuBar()->actions())
        EXPECT_EQ(QFontInfo(menu->menu()->font()).pixelSize(), 2 * pixels) << menu->text().toStdString();
    EXPECT_GE(frame->menuBar()->height(), menuHeight + pixels - 2);
    EXPECT_GE(frame->statusBar()->height(), statusHeight + pixels - 2);
    // Back at factor 1 they are as they were.
    frame->SetScale(1);
    EXPECT_EQ(frame->menuBar()->font(), usual);
    EXPECT_EQ(frame->menuBar()->height(), menuHeight);
    EXPECT_EQ(frame->statusBar()->height(), statusHeight);
    frame->close();
}

TEST_F(DisplayTest, TheFactorAndPositionAreKeptInTheWindowProfileNotTheRegistry)
{
    struct Case {
        int closedAt;
        QPoint at;
        int opensAt;
    };
    const Case cases[] = {
        {1, QPoint(30, 40), 1},  // a smaller factor than fits is kept
        {kFitsOffscreen, QPoint(50, 0), kFitsOffscreen},
        {4, QPoint(0, 10), kFitsOffscreen},  // one that no longer fits is corrected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closedAt);
        {
            CTarnwickfoldApp app(Today());
            ASSERT_TRUE(app.InitInstance());
            app.MainFrame()->SetScale(c.closedAt);
            app.MainFrame()->move(c.at);
            app.MainFrame()->close();
        }
        const auto path = WindowProfilePath();
        ASSERT_TRUE(path);
        EXPECT_EQ(*path, Q(ProfileFile()));
        ASSERT_TRUE(std::filesystem::exists(ProfileFile()));
        const WindowProfile saved = LoadWindowProfile();
        EXPECT_EQ(saved.scale, c.closedAt);
        EXPECT_EQ(saved.position, c.at);
        const std::string registry = ReadFile(RegistryFile());
        EXPECT_NE(registry.find("ZYear"), std::string::npos);
        EXPECT_EQ(registry.find("scale"), std::string::npos);
        EXPECT_EQ(registry.find("position"), std::string::npos);

        CTarnwickfoldApp next(Today());
        ASSERT_TRUE(next.InitInstance());
        EXPECT_EQ(next.View()->Scale(), c.opensAt);
        EXPECT_EQ(next.MainFrame()->pos(), c.at);
        next.MainFrame()->close();
        EXPECT_EQ(LoadWindowProfile().scale, c.opensAt);
    }
}

TEST_F(DisplayTest, APlaceOffEveryScreenOrAnUnreadableProfileIsCorrected)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QString text;
        int opensAt;
    };
    const Case cases[] = {
        {"off every screen", QStringLiteral("[window]\nscale=1\nposition=@Point(5000 -3000)\n"), 1},
        {"title bar above the screen", QStringLiteral("[window]\nscale=1\nposition=@Point(20 -30)\n"), 1},
        {"not a factor, not a place", QStringLiteral("[window]\nscale=large\nposition=here\n"), kFitsOffscreen},
        {"a factor too large", QStringLiteral("[window]\nscale=9\n"), kFitsOffscreen},
        {"no factor", QStringLiteral("[window]\nscale=0\n"), kFitsOffscreen},
        {"no file", QString(), kFitsOffscreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(ProfileFile());
        if (!c.text.isNull()) {
            std::filesystem::create_directories(ProfileFile().parent_path());
            std::ofstream(ProfileFile()) << c.text.toStdString();
        }
        CTarnwickfoldApp app(Today());
        ASSERT_TRUE(app.InitInstance());
        CMainFrame* frame = app.MainFrame();
        EXPECT_EQ(app.View()->Scale(), c.opensAt);
        // Centred on the screen (the window manager's frame, unknown offscreen, is guessed).
        const QPoint centre = frame->geometry().center();
        EXPECT_LE(std::abs(centre.x() - screen.center().x()), 10);
        EXPECT_LE(std::abs(centre.y() - screen.center().y()), 25);
        EXPECT_TRUE(screen.contains(frame->frameGeometry()));
        frame->close();
    }
}

TEST_F(DisplayTest, AWindowThatWouldReachPastTheScreenIsMovedOntoItAtTheStartAndAtAZoom)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const auto open = [this](const char* profile) {
        std::filesystem::create_directories(ProfileFile().parent_path());
        std::ofstream(ProfileFile()) << profile;
        auto app = std::make_unique<CTarnwickfoldApp>(Today());
        EXPECT_TRUE(app->InitInstance());
        return app;
    };
    {
        // Its title bar on the screen where it was left, but factor 2 reaches past the right and
        // the bottom edge from there.
        const auto app = open("[window]\nscale=2\nposition=@Point(500 400)\n");
        CMainFrame* frame = app->MainFrame();
        EXPECT_EQ(app->View()->Scale(), 2);
        EXPECT_TRUE(screen.contains(frame->frameGeometry())) << frame->x() << "," << frame->y();
        EXPECT_LT(frame->x(), 500);
        EXPECT_LT(frame->y(), 400);
        frame->close();
    }
    {
        // Factor 1 fits where it is; the zoom to 2 would take its bottom 350 rows off the screen.
        const auto app = open("[window]\nscale=1\nposition=@Point(500 400)\n");
        CMainFrame* frame = app->MainFrame();
        ASSERT_EQ(app->View()->Scale(), 1);
        EXPECT_EQ(frame->pos(), QPoint(500, 400));
        frame->ZoomInAction()->trigger();
        EXPECT_EQ(app->View()->Scale(), 2);
        EXPECT_TRUE(screen.contains(frame->frameGeometry())) << frame->x() << "," << frame->y();
        // Back to 1 it stays where the zoom put it.
        const QPoint moved = frame->pos();
        frame->ZoomOutAction()->trigger();
        EXPECT_EQ(frame->pos(), moved);
        frame->close();
    }
}

// Records what the picture commands asked and told.
struct PictureHooks {
    std::vector<int> askedWith;
    std::vector<QString> askedIn;
    std::vector<QString> names;
    std::vector<QString> failures;
    std::optional<PictureRequest> answer;

    void Install(ChartViewCommands& commands, QWidget* expectedParent)
    {
        commands.SetPictureAsker([this, expectedParent](QWidget* parent, const PictureQuestion& question) {
            EXPECT_EQ(parent, expectedParent);
            askedWith.push_back(question.scale);
            askedIn.push_back(question.folder);
            names.push_back(question.fileName);
            return answer;
        });
        commands.SetFailureReporter([this](QWidget*, const QString& text) { failures.push_back(text); });
    }
};

TEST_F(DisplayTest, CtrlSSavesWhatThePainterPaintsAtTheChosenFactor)
{
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    Activate(frame);
    PictureHooks hooks;
    hooks.Install(*app.Commands(), frame);
    app.State().boardMode = 1;  // a chart other than the first one
    app.View()->InvalidateChart();

    const std::filesystem::path file = home.Root() / "命盤.png";
    hooks.answer = PictureRequest{Q(file), 3};
    QTest::keyClick(frame, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(hooks.askedWith, std::vector<int>{1});  // the factor on screen is the default
    EXPECT_TRUE(hooks.failures.empty());
    const QImage saved(Q(file));
    // The chart alone: 239 × 247 canvas pixels without the button strip and the blank foot.
    ASSERT_EQ(saved.size(), QSize(717, 741));
    EXPECT_TRUE(Rgb32(saved) == RenderChartPicture(app.State(), app.Settings(), 3));
    EXPECT_TRUE(Rgb32(saved) == RenderChartImage(app.State(), app.Settings(), 3).copy(0, 63, 717, 741));

    // The menu item does the same; a second save replaces the file.
    app.State().boardMode = 2;
    hooks.answer->scale = 1;
    frame->SavePictureAction()->trigger();
    EXPECT_TRUE(Rgb32(QImage(Q(file))) == RenderChartPicture(app.State(), app.Settings(), 1));
    // At factor 1 it is what the screen shows where the painter paints (the screen was white).
    (void)app.View()->grab();
    EXPECT_TRUE(app.View()->Screen() == RenderChartImage(app.State(), app.Settings(), 1));

    // The file offered is named after the person, else the chart's default name.
    EXPECT_EQ(hooks.names.front(), QStringLiteral("紫微斗數命盤.png"));
    app.State().personName.assign(u"歐陽修");
    frame->SavePictureAction()->trigger();
    EXPECT_EQ(hooks.names.back(), QStringLiteral("歐陽修.png"));

    // Cancelled: nothing written, nothing told.
    hooks.answer.reset();
    std::filesystem::remove(file);
    frame->SavePictureAction()->trigger();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(hooks.failures.empty());
    frame->close();
}

TEST_F(DisplayTest, TheSaveDialogOpensWhereTheLastPictureWasSavedAlsoAfterARestart)
{
    const std::filesystem::path first = home.Root() / "圖片甲";
    const std::filesystem::path second = home.Root() / "second";
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    {
        CTarnwickfoldApp app(Today(), 1);
        ASSERT_TRUE(app.InitInstance());
        PictureHooks hooks;
        hooks.Install(*app.Commands(), app.MainFrame());
        hooks.answer = PictureRequest{Q(first / "a.png"), 1};
        app.MainFrame()->SavePictureAction()->trigger();
        hooks.answer = PictureRequest{Q(second / "missing" / "b.png"), 1};  // fails: the folder stays
        app.MainFrame()->SavePictureAction()->trigger();
        hooks.answer.reset();  // cancelled: the folder stays
        app.MainFrame()->SavePictureAction()->trigger();
        ASSERT_EQ(hooks.askedIn.size(), 3u);
        EXPECT_EQ(hooks.askedIn[0], QString());  // nothing saved yet
        EXPECT_EQ(hooks.askedIn[1], Q(first));
        EXPECT_EQ(hooks.askedIn[2], Q(first));
        EXPECT_EQ(hooks.failures.size(), 1u);
        app.MainFrame()->close();
    }
    CTarnwickfoldApp again(Today(), 1);
    ASSERT_TRUE(again.InitInstance());
    PictureHooks hooks;
    hooks.Install(*again.Commands(), again.MainFrame());
    hooks.answer = PictureRequest{Q(second / "c.png"), 1};
    again.MainFrame()->SavePictureAction()->trigger();
    again.MainFrame()->SavePictureAction()->trigger();
    EXPECT_EQ(hooks.askedIn, (std::vector<QString>{Q(first), Q(second)}));
    EXPECT_EQ(LoadWindowProfile().pictureFolder, Q(second));
    again.MainFrame()->close();

    // The names offered: the person's, made safe for a file, else the chart's.
    const struct {
        const char16_t* person;
        const char* offered;
    } names[] = {
        {u"", "紫微斗數命盤.png"}, {u"  ", "紫微斗數命盤.png"}, {u"..", "紫微斗數命盤.png"},
        {u"司馬光", "司馬光.png"}, {u" 李白 ", "李白.png"},     {u"甲/乙\\丙", "甲_乙_丙.png"},
        {u"王\n五", "王_五.png"},  {u"Ann.B", "Ann.B.png"},
    };
    for (const auto& n : names)
        EXPECT_EQ(PictureFileName(QString::fromUtf16(n.person)).toStdString(), n.offered)
            << QString::fromUtf16(n.person).toStdString();
    EXPECT_EQ(ProposedPicturePath(Q(second), QStringLiteral("李白.png")),
              QDir(Q(second)).filePath(QStringLiteral("李白.png")));

    // The dialog proposes the chart's name in that folder, while it is one.
    const QString name = QStringLiteral("紫微斗數命盤.png");
    EXPECT_EQ(ProposedPicturePath(Q(second)), QDir(Q(second)).filePath(name));
    std::ofstream(first / "file") << "x";
    for (const QString& gone : {QString(), Q(home.Root() / "gone"), Q(first / "file")}) {
        const QString proposed = ProposedPicturePath(gone);
        EXPECT_TRUE(proposed.endsWith(QLatin1Char('/') + name)) << proposed.toStdString();
        EXPECT_TRUE(QFileInfo(QFileInfo(proposed).absolutePath()).isDir()) << proposed.toStdString();
        EXPECT_FALSE(proposed.startsWith(Q(first))) << proposed.toStdString();
    }
}

TEST_F(DisplayTest, AFailedSaveSaysWhyInChineseAndLeavesTheOldFile)
{
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    PictureHooks hooks;
    hooks.Install(*app.Commands(), app.MainFrame());

    const std::filesystem::path folder = home.Root() / "pictures";
    std::filesystem::create_directories(folder);
    const std::filesystem::path readOnly = home.Root() / "locked";
    std::filesystem::create_directories(readOnly);
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool permissionsHold = !QFile(Q(readOnly / "probe")).open(QIODevice::WriteOnly);  // not as root

    struct Case {
        std::filesystem::path path;
        QString reason;
    };
    std::vector<Case> cases{
        {home.Root() / "no such folder" / "chart.png", QStringLiteral("資料夾不存在。")},
        {folder, QStringLiteral("這是一個資料夾，不是檔案。")},
    };
    if (permissionsHold)
        cases.push_back({readOnly / "chart.png", QStringLiteral("無法寫入這個位置，請確認有寫入權限。")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        hooks.failures.clear();
        hooks.answer = PictureRequest{Q(c.path), 2};
        EXPECT_FALSE(app.Commands()->SavePicture());
        ASSERT_EQ(hooks.failures.size(), 1u);
        EXPECT_EQ(hooks.failures[0], QStringLiteral("無法儲存圖片：") + c.reason + QStringLiteral("\n") + Q(c.path));
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);

    // A name without a suffix gets ".png"; one with a suffix keeps it.
    EXPECT_EQ(WithPngSuffix(QStringLiteral("/tmp/命盤")), QStringLiteral("/tmp/命盤.png"));
    EXPECT_EQ(WithPngSuffix(QStringLiteral("/tmp/命盤.PNG")), QStringLiteral("/tmp/命盤.PNG"));
    EXPECT_EQ(WithPngSuffix(QStringLiteral("/tmp/a.b/命盤")), QStringLiteral("/tmp/a.b/命盤.png"));
    // A picture that could not be made is not written.
    const auto failure = SavePicture(QImage(), Q(folder / "empty.png"));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->startsWith(QStringLiteral("無法儲存圖片：記憶體不足")));
    EXPECT_FALSE(std::filesystem::exists(folder / "empty.png"));
    app.MainFrame()->close();
}

TEST_F(DisplayTest, CtrlCCopiesTheChartAtTheFactorShown)
{
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    Activate(frame);
    QApplication::clipboard()->clear();
    for (int scale : {2, 1}) {
        frame->SetScale(scale);
        app.State().showElements = static_cast<int16_t>(scale == 2);
        QTest::keyClick(frame, Qt::Key_C, Qt::ControlModifier);
        const QImage copied = QApplication::clipboard()->image();
        ASSERT_EQ(copied.size(), QSize(239 * scale, 247 * scale));
        EXPECT_TRUE(Rgb32(copied) == RenderChartPicture(app.State(), app.Settings(), scale)) << scale;
    }
    frame->close();
}

// --- Other screens --------------------------------------------------------------------------

std::string TestScreen()
{
    const char* name = std::getenv("TWF_TEST_SCREEN");
    return name ? name : "";
}

TEST_F(DisplayTest, OnScreenLargeTheWindowOpensAtTheLargestFactorThatFits)
{
    if (TestScreen() != "large") GTEST_SKIP() << "runs on the 1920 × 1200 offscreen screen";
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1920, 1200));
    struct Case {
        const char* profile;
        int expected;
    };
    // Factor 3 is 960 pixels of chart with the bars and the guessed title bar; 4 needs 1280.
    const Case cases[] = {
        {nullptr, 3}, {"[window]\nscale=4\n", 3}, {"[window]\nscale=2\n", 2}, {"[window]\nscale=1\n", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile ? c.profile : "none");
        std::filesystem::remove(ProfileFile());
        if (c.profile) {
            std::filesystem::create_directories(ProfileFile().parent_path());
            std::ofstream(ProfileFile()) << c.profile;
        }
        CTarnwickfoldApp app(Today());
        ASSERT_TRUE(app.InitInstance());
        ExpectLaidOutAt(app, c.expected);
        EXPECT_EQ(app.MainFrame()->FittingScale(), 3);
        EXPECT_LE(app.MainFrame()->frameGeometry().bottom(), 1200);
        app.MainFrame()->close();
    }
}

TEST_F(DisplayTest, OnScreenHugeEveryFactorFitsAndTheKeysGoFromOneToFour)
{
    if (TestScreen() != "huge") GTEST_SKIP() << "runs on the 2560 × 1600 offscreen screen";
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    Activate(app.MainFrame());
    ASSERT_EQ(app.MainFrame()->FittingScale(), 4);
    RunZoomSteps(app, {
                          {Qt::Key_Equal, 0, 2},  // Ctrl+=, the plus key without shift
                          {Qt::Key_Plus, 0, 3},   // Ctrl++
                          {Qt::Key_Plus, 0, 4},
                          {Qt::Key_Plus, 0, 4},   // no further than 4
                          {Qt::Key_Minus, 0, 3},  // Ctrl+−
                          {Qt::Key_unknown, 1, 1},
                          {Qt::Key_Minus, 0, 1},  // no smaller than 1
                          {Qt::Key_unknown, 4, 4},
                          {Qt::Key_unknown, 2, 2},
                      });
    ExpectFittingReallyFits(app);
    app.MainFrame()->close();
}

TEST_F(DisplayTest, OnScreenRatioTwoTheChartIsShownOneToOneInDevicePixels)
{
    if (TestScreen() != "ratio2") GTEST_SKIP() << "runs on the offscreen screen of device pixel ratio 2";
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    CTarnwickfoldApp app(Today());
    ASSERT_TRUE(app.InitInstance());
    CTarnwickfoldView* view = app.View();
    // 1920 × 1080 logical pixels: factor 4 is 480 × 640 of them.
    EXPECT_EQ(view->Scale(), 4);
    EXPECT_EQ(view->DevicePixelRatio(), 2.0);
    EXPECT_EQ(view->size(), QSize(480, 640));
    EXPECT_EQ(view->WidgetScale(), 2);
    EXPECT_EQ(view->Button(1005)->geometry(), DluRect(15, 1, 18, 11, 2));
    EXPECT_EQ(view->Button(1005)->font().pixelSize(), 24);

    const QPixmap grabbed = view->grab();
    EXPECT_EQ(grabbed.devicePixelRatio(), 2.0);
    const QImage shown = Rgb32(grabbed.toImage());
    ASSERT_EQ(shown.size(), QSize(960, 1280));
    // Not a stretched picture: every device pixel is the painter's, outside the buttons.
    const QImage painted = RenderChartImage(app.State(), app.Settings(), 4);
    int differing = 0;
    for (int y = 22 * 4; y < 1280; ++y)
        for (int x = 0; x < 960; ++x)
            if (shown.pixel(x, y) != painted.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);

    std::vector<std::pair<int, int>> taps;
    view->SetTapHook([&](int x, int y) { taps.emplace_back(x, y); });
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(101, 61));  // device 202, 122
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(479, 639));
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0], std::make_pair(50, 30));
    EXPECT_EQ(taps[1], std::make_pair(239, 319));

    // Factor 2 there is the chart's own 240 × 320 pixels, shown 1:1.
    app.MainFrame()->SetScale(2);
    EXPECT_EQ(view->size(), QSize(240, 320));
    EXPECT_EQ(Rgb32(view->grab().toImage()).size(), QSize(480, 640));
    app.MainFrame()->close();
}

}  // namespace
}  // namespace twf
