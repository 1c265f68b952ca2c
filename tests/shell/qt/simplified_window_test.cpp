// The display script in the running window: 简体 chosen in 設定 shows every open text at once in
// simplified characters (menus, tool tips, buttons, the status bar, the canvas), 繁體 chosen again
// shows everything as it was, and the choice is kept for the next start.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QIcon>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "model/qt/shown_text.h"
#include "model/simplified_text.h"
#include "settings/qt/settings_dialog.h"
#include "shell/analysis_dock.h"
#include "support/qt/dialog_driving.h"
#include "support/qt/widget_texts.h"
#include "support/qt/window_start.h"
#include "support/temp_home.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_view.h"

namespace twf {
namespace {

// The first character of a text that is still in traditional characters, or none.
std::optional<QChar> Unconverted(const QString& text)
{
    for (const QChar c : text)
        if (SimplifiedCharacter(c.unicode()) != c.unicode()) return c;
    return std::nullopt;
}

void ChooseScript(CTarnwickfoldApp& app, const QString& item)
{
    test::DialogAnswers answers;
    answers.Then<CSettingsDialog>([item](CSettingsDialog& d) {
        QComboBox* script = d.DisplayScriptPicker();
        ASSERT_NE(script, nullptr);
        const int index = script->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        script->setCurrentIndex(index);
        emit script->activated(index);
        QTest::mouseClick(d.Control(1), Qt::LeftButton);  // 確定
    });
    QTest::mouseClick(app.View()->Button(kCommandSettings), Qt::LeftButton);
}

std::vector<std::pair<std::string, QString>> Texts(const QWidget& window)
{
    std::vector<std::pair<std::string, QString>> texts;
    for (const test::ShownWidgetText& t : test::WidgetTexts(window)) texts.emplace_back(t.where, t.text);
    return texts;
}

class SimplifiedWindowTest : public ::testing::Test {
protected:
    void TearDown() override { SetShownScript(DisplayScript::Traditional); }
    test::TempHome home;
};

TEST_F(SimplifiedWindowTest, TheSettingShowsEveryOpenTextInItsScriptAtOnceAndBack)
{
    CTarnwickfoldApp app(test::Today());
    ASSERT_TRUE(app.InitInstance());
    test::ChartTheMan(app);
    CMainFrame& frame = *app.MainFrame();
    frame.AnalysisPanelAction()->setChecked(true);  // the panel changes with the window
    QCoreApplication::processEvents();
    const auto before = Texts(frame);
    const QImage chartBefore = app.View()->grab().toImage();
    const auto toolImage = [&] { return frame.HourStepBackAction()->icon().pixmap(QSize(32, 32)).toImage(); };
    const QImage toolBefore = toolImage();
    ASSERT_GT(before.size(), 20u);

    ChooseScript(app, QStringLiteral("简体"));
    EXPECT_EQ(app.Settings().displayScript, DisplayScript::Simplified);
    const auto simplified = Texts(frame);
    ASSERT_EQ(simplified.size(), before.size());
    for (const auto& [where, text] : simplified) {
        const std::optional<QChar> c = Unconverted(text);
        EXPECT_FALSE(c) << where << ": 「" << text.toStdString() << "」 still has "
                        << QString(c.value_or(QChar())).toStdString();
    }
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("紫微斗数"));
    const QList<QAction*> menus = frame.menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("档案(&F)"));
    EXPECT_EQ(menus[2]->text(), QStringLiteral("关于(&H)"));
    EXPECT_EQ(frame.HourStepForwardAction()->text(), QStringLiteral("后一时辰"));
    EXPECT_EQ(frame.HourStepForwardAction()->toolTip(), QStringLiteral("后一时辰（Alt+Right）"));
    EXPECT_EQ(app.View()->Button(kCommandRecords)->text(), QStringLiteral("纪录"));
    EXPECT_TRUE(app.View()->Button(kCommandRecords)->toolTip().startsWith(QStringLiteral("纪录")));
    EXPECT_EQ(app.View()->Button(kCommandRecords)->font().family(), QStringLiteral("AR PL UMing CN"));
    const QImage chartSimplified = app.View()->grab().toImage();
    EXPECT_EQ(chartSimplified.size(), chartBefore.size());
    EXPECT_NE(chartSimplified, chartBefore);
    EXPECT_NE(toolImage(), toolBefore);  // 时 under the tool images

    ChooseScript(app, QStringLiteral("繁体"));
    EXPECT_EQ(app.Settings().displayScript, DisplayScript::Traditional);
    EXPECT_EQ(Texts(frame), before);
    EXPECT_EQ(app.View()->grab().toImage(), chartBefore);
    EXPECT_EQ(toolImage(), toolBefore);
}

TEST_F(SimplifiedWindowTest, TheChoiceIsKeptForTheNextStart)
{
    {
        CTarnwickfoldApp app(test::Today());
        ASSERT_TRUE(app.InitInstance());
        ChooseScript(app, QStringLiteral("简体"));
        EXPECT_TRUE(app.MainFrame()->close());
    }
    SetShownScript(DisplayScript::Traditional);  // as a new run of the program starts
    std::ifstream in(home.ConfigDir() / "tarnwickfold" / "registry.reg");
    std::stringstream registry;
    registry << in.rdbuf();
    EXPECT_NE(registry.str().find("\"ZScript\"=dword:00000001"), std::string::npos);

    CTarnwickfoldApp app(test::Today());
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(ShownScript(), DisplayScript::Simplified);
    EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("紫微斗数"));
    EXPECT_EQ(app.View()->Button(kCommandSettings)->text(), QStringLiteral("设定"));
}

// On a real X server, as a user does it: F9 opens the panel, Ctrl+, opens 設定, where 简体 is chosen
// and confirmed; the canvas, the panel and the next dialog (說明, F1) are in simplified characters,
// and the copied text too; 繁體 again brings the window back as it was.
TEST_F(SimplifiedWindowTest, OnXvfbSwitchingTheScriptChangesTheCanvasThePanelAndADialog)
{
    if (!test::OnXvfb()) GTEST_SKIP() << "runs under Xvfb";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    CTarnwickfoldApp app(test::Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    test::ChartTheMan(app);
    QTest::keyClick(frame, Qt::Key_F9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.Analysis()->isVisible(); }));
    const auto before = Texts(*frame);
    const QImage canvasBefore = app.View()->grab().toImage();

    // 繁體 or 简体 by the keyboard; each is named in the script shown when the dialog opens.
    const auto choose = [&](DisplayScript script) {
        test::DialogAnswers answers;
        answers.Then<CSettingsDialog>([script](CSettingsDialog& d) {
            QComboBox* picker = d.DisplayScriptPicker();
            ASSERT_NE(picker, nullptr);
            picker->setFocus();
            QTest::keyClick(picker, script == DisplayScript::Simplified ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_EQ(picker->currentIndex(), static_cast<int>(script));
            QTest::mouseClick(d.Control(1), Qt::LeftButton);  // 確定
        });
        QTest::keyClick(frame, Qt::Key_Comma, Qt::ControlModifier);
    };
    choose(DisplayScript::Simplified);
    ASSERT_EQ(app.Settings().displayScript, DisplayScript::Simplified);
    QApplication::processEvents();

    // The canvas: the same size, other glyphs (新历, 命宫 …), the same grid.
    const QImage canvas = app.View()->grab().toImage();
    ASSERT_EQ(canvas.size(), canvasBefore.size());
    EXPECT_NE(canvas, canvasBefore);
    EXPECT_EQ(canvas.pixel(5, 100), canvasBefore.pixel(5, 100));  // the left edge's grid line
    // The panel and the window.
    for (const auto& [where, text] : Texts(*frame))
        EXPECT_FALSE(Unconverted(text)) << where << " " << text.toStdString();
    auto* settingsLine = app.Analysis()->findChild<QWidget*>(QStringLiteral("settingsLine"));
    ASSERT_NE(settingsLine, nullptr);
    EXPECT_TRUE(settingsLine->property("text").toString().startsWith(QStringLiteral("四化 中州预设")));
    // A dialog opened now.
    {
        test::DialogAnswers answers;
        answers.Then<QDialog>([](QDialog& help) {
            EXPECT_EQ(help.windowTitle(), QStringLiteral("说明"));
            for (const test::ShownWidgetText& t : test::WidgetTexts(help))
                EXPECT_FALSE(Unconverted(t.text)) << t.where << " " << t.text.toStdString();
            help.reject();
        });
        QTest::keyClick(frame, Qt::Key_F1);
    }
    // The copied text.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(frame, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("紫微斗数命盘\n"))) << copied.left(40).toStdString();
    EXPECT_FALSE(Unconverted(copied));

    choose(DisplayScript::Traditional);
    ASSERT_EQ(app.Settings().displayScript, DisplayScript::Traditional);
    QApplication::processEvents();
    EXPECT_EQ(Texts(*frame), before);
    EXPECT_EQ(app.View()->grab().toImage(), canvasBefore);
    frame->close();
}

}  // namespace
}  // namespace twf
