#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/qt/dialog_units.h"
#include "shell/about_dialog.h"
#include "shell/command_keys.h"
#include "shell/help_dialog.h"
#include "shell/main_frame.h"
#include "shell/tarnwickfold_app.h"
#include "support/moments.h"
#include "support/temp_home.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_view.h"

namespace twf {
namespace {

std::unique_ptr<Clock> MayDay() { return std::make_unique<FixedClock>(test::Moment(2024, 5, 6, 10, 30)); }

class ShellTest : public ::testing::Test {
protected:
    test::TempHome home;
    std::filesystem::path RegistryFile() const { return home.ConfigDir() / "tarnwickfold" / "registry.reg"; }
    // Whether the registry file holds the changed birth year, 1975.
    bool RegistryHoldsTheChange() const
    {
        std::ifstream in(RegistryFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str().find("\"ZYear\"=dword:000007b7") != std::string::npos;
    }
};

// A change of input and options, as the commands would make it.
void ChangeInput(CTarnwickfoldApp& app)
{
    app.State().birthTime = test::Moment(1975, 8, 9, 21, 40);
    app.State().gender = 1;
    app.State().boardMode = 2;
    app.Settings().colourMode = 0;
}

void ExpectChangedInput(CTarnwickfoldApp& app)
{
    const SystemTime t = app.State().birthTime;
    EXPECT_EQ(t.year, 1975);
    EXPECT_EQ(t.month, 8);
    EXPECT_EQ(t.day, 9);
    EXPECT_EQ(t.hour, 21);
    EXPECT_EQ(t.minute, 40);
    EXPECT_EQ(app.State().gender, 1);
    EXPECT_EQ(app.State().boardMode, 2);
    EXPECT_EQ(app.Settings().colourMode, 0);
}

TEST_F(ShellTest, ClosingTheWindowSavesAndTheNextStartRestores)
{
    {
        CTarnwickfoldApp app(MayDay());
        ASSERT_TRUE(app.InitInstance());
        EXPECT_TRUE(app.MainFrame()->isVisible());
        EXPECT_EQ(app.State().birthTime.year, 2024);  // nothing saved yet: the present moment
        ChangeInput(app);
        EXPECT_FALSE(RegistryHoldsTheChange());  // nothing reaches the registry before the exit
        EXPECT_TRUE(app.MainFrame()->close());
        EXPECT_TRUE(RegistryHoldsTheChange());
    }
    CTarnwickfoldApp next(MayDay());
    ASSERT_TRUE(next.InitInstance());
    ExpectChangedInput(next);
    EXPECT_EQ(next.State().lunarYear, 1975);  // and the chart of that input was computed
    next.MainFrame()->close();
}

TEST_F(ShellTest, CtrlQClosesTheWindowAndSaves)
{
    {
        CTarnwickfoldApp app(MayDay());
        ASSERT_TRUE(app.InitInstance());
        ChangeInput(app);
        CMainFrame* frame = app.MainFrame();
        QApplication::setActiveWindow(frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        QTest::keyClick(frame, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_FALSE(frame->isVisible());
        EXPECT_TRUE(RegistryHoldsTheChange());
    }
    CTarnwickfoldApp next(MayDay());
    ASSERT_TRUE(next.InitInstance());
    ExpectChangedInput(next);
    next.MainFrame()->close();
}

TEST_F(ShellTest, TheFrameCarriesTheTitleMenuAndHourStepTools)
{
    CTarnwickfoldApp app(MayDay(), 1);  // the chart's own size, whatever the screen has room for
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("紫微斗數"));
    EXPECT_EQ(frame->centralWidget(), app.View());

    const QList<QAction*> menus = frame->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    // The titles carry their keys: Alt+F, Alt+V and Alt+H open them.
    EXPECT_EQ(menus[0]->text(), QStringLiteral("檔案(&F)"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("顯示(&V)"));
    EXPECT_EQ(menus[2]->text(), QStringLiteral("關於(&H)"));
    ASSERT_NE(menus[2]->menu(), nullptr);
    const QList<QAction*> items = menus[2]->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("說明(&H)"));
    EXPECT_EQ(items[0]->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::Key_F1)});
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2], frame->AboutAction());
    EXPECT_EQ(items[2]->text(), QStringLiteral("關於紫微斗數"));
    EXPECT_EQ(items[2]->statusTip(), QStringLiteral("顯示軟體資訊及版本"));
    EXPECT_EQ(items[2]->data().toInt(), 57664);

    const QList<QToolBar*> bars = frame->findChildren<QToolBar*>();
    ASSERT_EQ(bars.size(), 1);
    const QList<QAction*> tools = bars[0]->actions();
    ASSERT_EQ(tools.size(), 2);
    EXPECT_EQ(tools[0], frame->HourStepBackAction());
    EXPECT_EQ(tools[1], frame->HourStepForwardAction());
    QSignalSpy spy(app.View(), &CTarnwickfoldView::commandIssued);
    for (QAction* tool : tools) {
        EXPECT_FALSE(tool->icon().isNull());
        EXPECT_EQ(tool->icon().availableSizes().value(0), QSize(16, 16));
        tool->trigger();
    }
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 32788);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 32789);
    EXPECT_EQ(frame->QuitAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The window fits the chart view with the bars around it.
    EXPECT_GE(frame->width(), 240);
    EXPECT_LT(frame->width(), 300);
    EXPECT_GE(frame->height(), 320);
    EXPECT_LT(frame->height(), 420);
    frame->close();
}

QColor TextColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

TEST(AboutDialog, ShowsTheIconTheNameTheEditionAndACloseButton)
{
    CAboutDialog about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("關於 Quorvalenti 紫微斗數"));
    const QList<QPushButton*> buttons = about.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("關閉"));
    EXPECT_TRUE(buttons[0]->isDefault());
    // Inside the box, below the edition.
    EXPECT_TRUE(about.rect().contains(buttons[0]->geometry()));
    const QList<QLabel*> labels = about.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 3);
    auto* icon = about.findChild<QLabel*>(QStringLiteral("icon128"));
    auto* name = about.findChild<QLabel*>(QStringLiteral("static1064"));
    auto* edition = about.findChild<QLabel*>(QStringLiteral("static1065"));
    ASSERT_TRUE(icon && name && edition);
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_EQ(name->text(), QStringLiteral("紫微斗數"));
    EXPECT_EQ(TextColour(name), QColor(0, 0, 255));
    EXPECT_EQ(edition->text(), QStringLiteral("專業版 2.0"));
    EXPECT_EQ(TextColour(edition), QColor(255, 0, 255));
    EXPECT_TRUE(edition->alignment() & Qt::AlignHCenter);

    EXPECT_GT(buttons[0]->geometry().top(), edition->geometry().bottom());

    about.show();
    QTest::keyClick(&about, Qt::Key_Return);
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());

    about.setResult(QDialog::Rejected);
    about.show();
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

TEST(HelpDialog, ShowsTheButtonsTextThePictureAndCloses)
{
    CHelpDialog help;
    EXPECT_EQ(help.windowTitle(), QStringLiteral("說明"));
    auto* text = help.findChild<QLabel*>(QStringLiteral("static1142"));
    auto* picture = help.findChild<QLabel*>(QStringLiteral("static1143"));
    auto* close = help.findChild<QPushButton*>(QStringLiteral("button1"));
    ASSERT_TRUE(text && picture && close);
    EXPECT_EQ(text->text(), QStringLiteral("紀錄：由資料庫存取日期時間\n設定：修改系統設定\n"
                                           "現在：輸入現在的日期時間\n輸入：輸入指定的日期時間"));
    EXPECT_EQ(TextColour(text), QColor(0, 0, 255));
    EXPECT_EQ(picture->pixmap().size(), QSize(218, 156));
    EXPECT_EQ(close->text(), QStringLiteral("關閉"));
    EXPECT_TRUE(close->isDefault());

    const QImage shown = help.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixelColor(2, shown.height() - 2), QColor(244, 244, 239));  // the dialog's ground
    const QImage button = close->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(button.pixelColor(3, 3), QColor(230, 255, 231));

    // Beside the template: every mouse action and key of the window, and the copied text's mark.
    auto* keys = help.findChild<QLabel*>(QStringLiteral("windowCommands"));
    ASSERT_NE(keys, nullptr);
    for (const char* named : {"放大 Ctrl++",
                              "縮小 Ctrl+−",
                              "Ctrl+1～Ctrl+4",
                              "另存圖片 Ctrl+S",
                              "複製圖片 Ctrl+C",
                              "前一時辰 Alt+←",
                              "後一時辰 Alt+→",
                              "新命盤 Ctrl+N",
                              "輸入 F2",
                              "紀錄 Ctrl+O",
                              "設定 Ctrl+,",
                              "現在 F5",
                              "說明 F1",
                              "五行 Ctrl+E",
                              "天地人 Ctrl+B",
                              "分析面板 F9",
                              "複製文字 Ctrl+Shift+C",
                              "Esc",
                              "右鍵",
                              "＊",
                              "結束 Ctrl+Q",
                              "Enter",
                              "Tab",
                              "列印 Ctrl+P",
                              "匯出PDF Ctrl+Shift+E",
                              "閱讀命盤 Ctrl+R",
                              "方向鍵",
                              "Backspace",
                              "搜尋：面板寫條件，Enter 搜尋",
                              "搜尋結果 ↑↓ 選段"})
        EXPECT_TRUE(keys->text().contains(QString::fromUtf8(named))) << named;
    EXPECT_FALSE(keys->text().contains(QStringLiteral("數據庫")));
    EXPECT_GE(keys->geometry().left(), picture->geometry().right());
    EXPECT_GE(keys->geometry().left(), text->geometry().right());
    EXPECT_TRUE(help.rect().contains(keys->geometry()));
    EXPECT_EQ(close->geometry(), DluRect(51, 124, 24, 12, 1)) << "where the template has it";
    EXPECT_TRUE(help.rect().contains(close->geometry()));
    // As tall as the template: all the lines fit.
    EXPECT_LE(QFontMetrics(keys->font()).lineSpacing() * (keys->text().count(QLatin1Char('\n')) + 1), keys->height());
    // Every line fits the label's width, at the chart font's size.
    for (const QString& line : keys->text().split(QLatin1Char('\n')))
        EXPECT_LE(QFontMetrics(keys->font()).horizontalAdvance(line), keys->width()) << line.toStdString();
    EXPECT_EQ(CommandKeys(kCommandHourStepBack), QList<QKeySequence>{QKeySequence(Qt::ALT | Qt::Key_Left)});
    EXPECT_EQ(CommandKeys(kCommandHourStepForward), QList<QKeySequence>{QKeySequence(Qt::ALT | Qt::Key_Right)});

    help.show();
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(help.result(), QDialog::Accepted);
    EXPECT_FALSE(help.isVisible());
}

// At every factor of the window the keys' lines fit their label, as tall and as wide as they run.
TEST(HelpDialog, EveryLineOfTheKeysFitsAtEveryFactor)
{
    for (const int scale : {1, 2, 3, 4}) {
        CHelpDialog help(nullptr, scale);
        auto* keys = help.findChild<QLabel*>(QStringLiteral("windowCommands"));
        ASSERT_NE(keys, nullptr);
        const QFontMetrics metrics(keys->font());
        const QStringList lines = keys->text().split(QLatin1Char('\n'));
        EXPECT_LE(metrics.lineSpacing() * lines.size(), keys->height()) << scale << "× " << metrics.lineSpacing();
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), keys->width()) << scale << "× " << line.toStdString();
        EXPECT_TRUE(help.rect().contains(keys->geometry())) << scale;
    }
}

}  // namespace
}  // namespace twf
