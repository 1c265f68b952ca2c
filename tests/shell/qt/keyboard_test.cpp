// The window from the keyboard: the menus open with Alt and their letter, every command has a key
// that its menu item or tool tip names, and the focus on buttons is plainly visible. The tests
// named OnXvfb run again under a real X server (tests/CMakeLists.txt), with zoom against its
// 1280 × 1024 screen.

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "platform/qt/focus_style.h"
#include "shell/analysis_dock.h"
#include "shell/help_dialog.h"
#include "shell/main_frame.h"
#include "shell/tarnwickfold_app.h"
#include "support/moments.h"
#include "support/qt/dialog_driving.h"
#include "support/temp_home.h"
#include "view/qt/analysis_panel.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_view.h"

namespace twf {
namespace {

std::unique_ptr<Clock> Today() { return std::make_unique<FixedClock>(test::Moment(2026, 12, 18, 9, 30)); }

bool OnXvfb()
{
    const char* screen = std::getenv("TWF_TEST_SCREEN");
    return screen && std::string(screen) == "xvfb";
}

void Activate(CMainFrame* frame)
{
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
}

class KeyboardTest : public ::testing::Test {
protected:
    test::TempHome home;

    // Opens the menu of `letter` with Alt and checks it is the one titled `title`; Escape closes it.
    static void ExpectAltOpens(CMainFrame* frame, Qt::Key letter, const QString& title)
    {
        SCOPED_TRACE(title.toStdString());
        QTest::keyClick(frame, letter, Qt::AltModifier);
        QWidget* popup = nullptr;
        for (int wait = 0; wait < 50 && !popup; ++wait) {
            QTest::qWait(10);
            popup = QApplication::activePopupWidget();
        }
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->menuAction()->text(), title);
        QTest::keyClick(menu, Qt::Key_Escape);
        menu->close();
        QTest::qWait(10);
    }

    static void ExpectMenusOpenFromTheKeyboard(CMainFrame* frame)
    {
        ExpectAltOpens(frame, Qt::Key_F, QStringLiteral("檔案(&F)"));
        ExpectAltOpens(frame, Qt::Key_V, QStringLiteral("顯示(&V)"));
        ExpectAltOpens(frame, Qt::Key_H, QStringLiteral("關於(&H)"));
    }
};

struct CommandKey {
    int command;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* shown;  // in the tool tip
};

const CommandKey kCommandKeys[] = {
    {kCommandHelp, Qt::Key_F1, Qt::NoModifier, "F1"},
    {kCommandSettings, Qt::Key_Comma, Qt::ControlModifier, "Ctrl+,"},
    {kCommandRecords, Qt::Key_O, Qt::ControlModifier, "Ctrl+O"},
    {kCommandElements, Qt::Key_E, Qt::ControlModifier, "Ctrl+E"},
    {kCommandBoardMode, Qt::Key_B, Qt::ControlModifier, "Ctrl+B"},
    {kCommandNow, Qt::Key_F5, Qt::NoModifier, "F5"},
    {kCommandNewChart, Qt::Key_N, Qt::ControlModifier, "Ctrl+N"},
    {kCommandInput, Qt::Key_F2, Qt::NoModifier, "F2"},
    {kCommandHourStepBack, Qt::Key_Left, Qt::AltModifier, "Alt+Left"},
    {kCommandHourStepForward, Qt::Key_Right, Qt::AltModifier, "Alt+Right"},
};

void ExpectEveryCommandHasItsKey(CTarnwickfoldApp& app)
{
    CMainFrame* frame = app.MainFrame();
    QSignalSpy issued(app.View(), &CTarnwickfoldView::commandIssued);
    test::DialogAnswers answers;
    answers.ThenEvery([](QDialog& dialog) { dialog.reject(); });
    int dialogs = 0;
    for (const CommandKey& c : kCommandKeys) {
        SCOPED_TRACE(c.shown);
        issued.clear();
        QTest::keyClick(frame, c.key, c.modifiers);
        QTest::qWait(20);
        ASSERT_EQ(issued.count(), 1);
        EXPECT_EQ(issued.at(0).at(0).toInt(), c.command);
        // Help, settings, records and input open their dialog (and are closed here).
        if (c.command == kCommandHelp || c.command == kCommandSettings || c.command == kCommandRecords ||
            c.command == kCommandInput || c.command == kCommandNewChart)
            ++dialogs;  // answered, and so closed, before the key press returns
        EXPECT_EQ(answers.Answered(), dialogs);
        Activate(frame);  // back from the dialog
    }
}

TEST_F(KeyboardTest, EveryCommandHasAKeyAndTheToolTipsNameThem)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen; the OnXvfb tests repeat it on X";
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    Activate(frame);
    ExpectEveryCommandHasItsKey(app);

    // The tool tips of the form's buttons and of the tools name every key of their command.
    std::map<int, QString> tips;
    for (const FormButton& b : kFormButtons) tips[b.id] = app.View()->Button(b.id)->toolTip();
    tips[kCommandHourStepBack] = frame->HourStepBackAction()->toolTip();
    tips[kCommandHourStepForward] = frame->HourStepForwardAction()->toolTip();
    tips[kCommandNewChart] = frame->NewChartAction()->shortcut().toString(QKeySequence::NativeText);
    for (const CommandKey& c : kCommandKeys)
        EXPECT_TRUE(tips[c.command].contains(QString::fromUtf8(c.shown))) << tips[c.command].toStdString();
    EXPECT_EQ(tips[kCommandInput], QStringLiteral("輸入（F2）"));
    EXPECT_EQ(tips[kCommandHourStepBack], QStringLiteral("前一時辰（Alt+Left）"));

    // No key serves two commands; F9 and Ctrl+Shift+C belong to the panel beside the chart.
    std::set<QKeySequence> seen;
    for (const QAction* action : frame->findChildren<QAction*>())
        for (const QKeySequence& key : action->shortcuts()) {
            EXPECT_TRUE(seen.insert(key).second) << key.toString().toStdString();
            if (key == QKeySequence(Qt::Key_F9)) {
                EXPECT_EQ(action, frame->AnalysisPanelAction());
            }
            if (key == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)) {
                EXPECT_EQ(action, frame->CopyTextAction());
            }
            if (key == QKeySequence(Qt::CTRL | Qt::Key_P)) {
                EXPECT_EQ(action, frame->PrintAction());
            }
            if (key == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)) {
                EXPECT_EQ(action, frame->ExportPdfAction());
            }
        }
    EXPECT_TRUE(seen.count(QKeySequence(Qt::Key_F9)));
    EXPECT_TRUE(seen.count(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)));
    EXPECT_TRUE(seen.count(QKeySequence(Qt::CTRL | Qt::Key_P)));
    EXPECT_TRUE(seen.count(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)));
    EXPECT_GE(seen.size(), 20u);
    frame->close();
}

// How the help writes a key: the platform's text, with arrows and the minus sign as they print.
QString AsTheHelpWritesIt(const QKeySequence& key)
{
    QString text = key.toString(QKeySequence::NativeText);
    text.replace(QStringLiteral("Left"), QStringLiteral("←"));
    text.replace(QStringLiteral("Right"), QStringLiteral("→"));
    if (text.endsWith(QLatin1Char('-'))) text.replace(text.size() - 1, 1, QStringLiteral("−"));
    return text;
}

TEST_F(KeyboardTest, TheHelpNamesEveryKeyTheWindowBinds)
{
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    CHelpDialog help(app.MainFrame(), 1);
    auto* keys = help.findChild<QLabel*>(QStringLiteral("windowCommands"));
    ASSERT_NE(keys, nullptr);
    const QString text = keys->text();
    int named = 0;
    for (const QAction* action : app.MainFrame()->findChildren<QAction*>())
        for (const QKeySequence& key : action->shortcuts()) {
            const QString written = AsTheHelpWritesIt(key);
            // The factors 2× and 3× stand inside "Ctrl+1～Ctrl+4".
            if (written == QStringLiteral("Ctrl+2") || written == QStringLiteral("Ctrl+3")) {
                EXPECT_TRUE(text.contains(QStringLiteral("Ctrl+1～Ctrl+4")));
                continue;
            }
            EXPECT_TRUE(text.contains(written)) << written.toStdString() << " of " << action->text().toStdString();
            ++named;
        }
    EXPECT_GE(named, 20);
    app.MainFrame()->close();
}

TEST_F(KeyboardTest, AltAndTheUnderlinedLetterOpenEachMenu)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen; the OnXvfb tests repeat it on X";
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    Activate(app.MainFrame());
    ExpectMenusOpenFromTheKeyboard(app.MainFrame());
    app.MainFrame()->close();
}

// The number of pixels of the focus colour in the widget's picture.
int FocusPixels(QWidget* widget)
{
    const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) count += shown.pixelColor(x, y) == FocusColour();
    return count;
}

TEST_F(KeyboardTest, TabFramesTheFocusedFormButtonPlainly)
{
    CTarnwickfoldApp app(Today(), 2);
    ASSERT_TRUE(app.InitInstance());
    Activate(app.MainFrame());
    // The dialogs' buttons and lists draw their focus through the application's style.
    EXPECT_NE(qobject_cast<FocusFrameStyle*>(QApplication::style()), nullptr);
    CTarnwickfoldView* view = app.View();
    // At the start the chart holds the focus: no button shows a frame.
    for (const FormButton& b : kFormButtons) EXPECT_EQ(FocusPixels(view->Button(b.id)), 0) << b.id;
    QPushButton* settings = view->Button(kCommandSettings);
    settings->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(settings->hasFocus());
    // A frame two pixels wide all round the button.
    const QSize size = settings->size();
    EXPECT_GE(FocusPixels(settings), 2 * 2 * (size.width() + size.height()) - 16);
    QTest::keyClick(settings, Qt::Key_Tab);
    EXPECT_EQ(FocusPixels(settings), 0);
    EXPECT_GT(FocusPixels(view->Button(kCommandRecords)), 0);
    app.MainFrame()->close();
}

// --- Under a real X server ---------------------------------------------------------------

TEST_F(KeyboardTest, OnXvfbZoomStopsAtTheScreenAndTheKeyboardReachesEveryCommand)
{
    if (!OnXvfb()) GTEST_SKIP() << "runs under Xvfb";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1280, 1024));

    CTarnwickfoldApp app(Today());  // no profile: the largest factor that fits
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    Activate(frame);
    // Factor 3 needs 960 rows of chart and 48 of tools besides the bars: more than 1024.
    EXPECT_EQ(frame->FittingScale(), 2);
    EXPECT_EQ(app.View()->Scale(), 2);
    for (Qt::Key key : {Qt::Key_Plus, Qt::Key_Equal, Qt::Key_3, Qt::Key_4}) {
        QTest::keyClick(frame, key, Qt::ControlModifier);
        EXPECT_EQ(app.View()->Scale(), 2) << key;
    }
    EXPECT_FALSE(frame->ScaleAction(3)->isEnabled());
    EXPECT_FALSE(frame->ScaleAction(4)->isEnabled());
    EXPECT_FALSE(frame->ZoomInAction()->isEnabled());
    frame->ScaleAction(4)->trigger();
    EXPECT_EQ(app.View()->Scale(), 2);
    QTest::qWait(50);
    EXPECT_TRUE(screen.contains(frame->frameGeometry())) << frame->frameGeometry().height();
    QTest::keyClick(frame, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(app.View()->Scale(), 1);
    // Low on the screen, where factor 1 fits but 2 would leave the bottom off it: the zoom moves
    // the window up.
    frame->move(screen.left() + 200, screen.bottom() + 1 - frame->frameGeometry().height() - 10);
    QTest::qWait(50);
    QTest::keyClick(frame, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(app.View()->Scale(), 2);
    QTest::qWait(50);
    EXPECT_TRUE(screen.contains(frame->frameGeometry())) << frame->frameGeometry().y();

    ExpectMenusOpenFromTheKeyboard(frame);
    ExpectEveryCommandHasItsKey(app);
    frame->close();
}

// The form's commands in the menus with their keys, 說明 from its menu letter, and the 飛化 table
// driven by keys, on a real X server.
TEST_F(KeyboardTest, OnXvfbTheMenusHoldTheFormsCommandsAndTheFlightTableTakesTheKeys)
{
    if (!OnXvfb()) GTEST_SKIP() << "runs under Xvfb";
    CTarnwickfoldApp app(Today());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    Activate(frame);
    const auto openMenu = [frame](Qt::Key letter) -> QMenu* {
        QTest::keyClick(frame, letter, Qt::AltModifier);
        QMenu* menu = nullptr;
        const bool opened = QTest::qWaitFor(
            [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; });
        return opened ? menu : nullptr;
    };
    QMenu* file = openMenu(Qt::Key_F);
    ASSERT_NE(file, nullptr);
    std::map<QString, QKeySequence> items;
    for (const QAction* action : file->actions()) items[action->text()] = action->shortcut();
    EXPECT_EQ(items[QStringLiteral("新命盤(&N)…")], QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(items[QStringLiteral("輸入(&I)…")], QKeySequence(Qt::Key_F2));
    EXPECT_EQ(items[QStringLiteral("紀錄(&R)…")], QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(items[QStringLiteral("設定(&P)…")], QKeySequence(Qt::CTRL | Qt::Key_Comma));
    QTest::keyClick(file, Qt::Key_Escape);
    file->close();
    Activate(frame);

    // 關於 → 說明 by its letters: the help dialog.
    {
        test::DialogAnswers answers;
        answers.Then<CHelpDialog>([](CHelpDialog& help) { help.accept(); });
        QMenu* about = openMenu(Qt::Key_H);
        ASSERT_NE(about, nullptr);
        QTest::keyClick(about, Qt::Key_H);
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers.Answered() == 1; }));
    }
    Activate(frame);

    // F9, then the 飛化 table: an arrow key draws the row's flights, Enter clears them.
    QTest::keyClick(frame, Qt::Key_F9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.Analysis()->isVisible(); }));
    auto* table = app.Analysis()->Panel()->findChild<QTableView*>(QStringLiteral("flightTable"));
    ASSERT_NE(table, nullptr);
    table->setFocus(Qt::TabFocusReason);
    const QImage before = app.View()->grab().toImage();
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_GE(app.Analysis()->Panel()->ChosenPalace(), 0);
    EXPECT_FALSE(app.View()->grab().toImage() == before) << "the arrows are drawn";
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(app.Analysis()->Panel()->ChosenPalace(), -1);
    EXPECT_TRUE(app.View()->grab().toImage() == before);
    frame->close();
}

}  // namespace
}  // namespace twf
