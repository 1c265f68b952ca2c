// The display script in the running window: 简体 chosen in 設定 shows every open text at once in
// simplified characters (menus, tool tips, buttons, the status bar, the canvas), 繁體 chosen again
// shows everything as it was, and the choice is kept for the next start.

#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "model/qt/shown_text.h"
#include "model/simplified_text.h"
#include "settings/qt/settings_dialog.h"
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
    const auto before = Texts(frame);
    const QImage chartBefore = app.View()->grab().toImage();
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

    ChooseScript(app, QStringLiteral("繁体"));
    EXPECT_EQ(app.Settings().displayScript, DisplayScript::Traditional);
    EXPECT_EQ(Texts(frame), before);
    EXPECT_EQ(app.View()->grab().toImage(), chartBefore);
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

}  // namespace
}  // namespace twf
