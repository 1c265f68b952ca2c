// 檔案 → 新命盤 for the next client: the date entry opens on the present moment with the settings'
// birthplace and correction and no name, while 輸入 goes on editing the chart shown; a cancelled
// 新命盤 leaves the chart as it was.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "dateentry/qt/date_entry_dialog.h"
#include "engine/recompute.h"
#include "shell/main_frame.h"
#include "shell/tarnwickfold_app.h"
#include "support/listed_place.h"
#include "support/moments.h"
#include "support/qt/dialog_driving.h"
#include "support/qt/window_start.h"
#include "support/temp_home.h"
#include "view/qt/chart_view.h"

namespace twf {
namespace {

using test::ClickItem;
using test::Listed;
using test::OnXvfb;
using test::Today;

void Activate(CMainFrame* frame)
{
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
}

// The last client: born in 烏魯木齊, charted for true solar time, with a name.
void ChartTheLastClient(CTarnwickfoldApp& app)
{
    app.Settings().defaultBirthPlace = Listed(u"臺北");
    app.Settings().defaultBirthCorrection = BirthCorrection::TrueSolarTime;
    ChartState& s = app.State();
    s.birthPlace = Listed(u"烏魯木齊");
    s.birthCorrection = BirthCorrection::TrueSolarTime;
    s.personName.assign(u"阿依古麗");
    s.birthTime = test::Moment(1990, 12, 10, 10, 0);
    ASSERT_TRUE(Recompute(s, app.Settings(), app.ClockSource(), app.Messages(), s.birthTime));
    ASSERT_EQ(s.castTime.hour, 7) << "烏魯木齊's sun stands two hours behind Beijing's clock";
}

// Ctrl+N or F2, and what the date entry showed when it came up.
struct Opened {
    QString title;
    QString place;
    QString correction;
    QString year;
    int gender = -1;
};

void PressAndAnswer(CMainFrame* frame, Qt::Key key, Qt::KeyboardModifiers modifiers, Opened& opened,
                    std::function<void(DateEntryDialog&)> then)
{
    test::DialogAnswers answers;
    answers.Then<DateEntryDialog>([&](DateEntryDialog& entry) {
        opened.title = entry.windowTitle();
        opened.place = entry.PlaceLabel()->text();
        opened.correction = entry.CorrectionPicker()->currentText();
        opened.year = entry.HeadingLabel(Heading::Year)->text();
        opened.gender = entry.GenderList()->currentRow();
        then(entry);
    });
    QTest::keyClick(frame, key, modifiers);
    EXPECT_EQ(answers.Answered(), 1);
}

void Cancel(DateEntryDialog& entry) { QTest::mouseClick(entry.CancelButton(), Qt::LeftButton); }

// F2, Ctrl+N cancelled, Ctrl+N for a Taipei birth, and F2 again, on the window of `app`.
void DriveTheNextClient(CTarnwickfoldApp& app)
{
    CMainFrame* frame = app.MainFrame();
    Activate(frame);
    ChartTheLastClient(app);
    const ChartState before = app.State();

    // F2 goes on with the chart shown: its place, correction and moment.
    Opened input;
    PressAndAnswer(frame, Qt::Key_F2, Qt::NoModifier, input, Cancel);
    EXPECT_EQ(input.title, QStringLiteral("輸入日期"));
    EXPECT_EQ(input.place, QStringLiteral("烏魯木齊"));
    EXPECT_EQ(input.correction, QStringLiteral("真太陽時"));
    EXPECT_EQ(input.year, QStringLiteral("新1990年"));

    // Ctrl+N cancelled: the chart stays as it was, name and all.
    Opened cancelled;
    PressAndAnswer(frame, Qt::Key_N, Qt::ControlModifier, cancelled, Cancel);
    EXPECT_EQ(cancelled.title, QStringLiteral("新命盤"));
    EXPECT_EQ(app.State().birthTime, before.birthTime);
    EXPECT_EQ(app.State().birthPlace, before.birthPlace);
    EXPECT_EQ(app.State().birthCorrection, BirthCorrection::TrueSolarTime);
    EXPECT_EQ(app.State().castTime, before.castTime);
    EXPECT_EQ(app.State().personName.view(), u"阿依古麗");

    // Ctrl+N for a Taipei birth at 10:00: the present day, the settings' place and correction.
    Opened opened;
    PressAndAnswer(frame, Qt::Key_N, Qt::ControlModifier, opened, [](DateEntryDialog& entry) {
        ClickItem(entry.DigitListWidget(DigitList::HourTens), QStringLiteral("1"));
        ClickItem(entry.DigitListWidget(DigitList::HourUnits), QStringLiteral("0"));
        ClickItem(entry.DigitListWidget(DigitList::MinuteTens), QStringLiteral("0"));
        ClickItem(entry.DigitListWidget(DigitList::MinuteUnits), QStringLiteral("0"));
        QTest::mouseClick(entry.ConfirmButton(), Qt::LeftButton);
    });
    EXPECT_EQ(opened.title, QStringLiteral("新命盤"));
    EXPECT_EQ(opened.place, QStringLiteral("臺北"));
    EXPECT_EQ(opened.correction, QStringLiteral("真太陽時"));
    EXPECT_EQ(opened.year, QStringLiteral("新2026年")) << "the present moment";
    EXPECT_EQ(opened.gender, 0);
    const ChartState& s = app.State();
    EXPECT_EQ(test::Moment(s.birthTime.year, s.birthTime.month, s.birthTime.day, s.birthTime.hour, s.birthTime.minute),
              test::Moment(2026, 12, 18, 10, 0));
    EXPECT_EQ(s.birthPlace, Listed(u"臺北"));
    EXPECT_EQ(s.birthCorrection, BirthCorrection::TrueSolarTime);
    EXPECT_EQ(s.castTime.hour, 10) << "Taipei's sun is within minutes of its clock";
    EXPECT_EQ(s.hourPosition, 5) << "巳, not the 辰 that 烏魯木齊's correction would give";
    EXPECT_TRUE(s.personName.empty());

    // And F2 now edits that chart.
    Opened again;
    PressAndAnswer(frame, Qt::Key_F2, Qt::NoModifier, again, Cancel);
    EXPECT_EQ(again.place, QStringLiteral("臺北"));
}

TEST(NewChart, OpensForAnotherPersonWithTheSettingsBirthplaceAndCorrectionAndNoName)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen; OnXvfbCtrlNForTheNextClientAndF2ForTheChartShown repeats it on X";
    test::TempHome home;
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    DriveTheNextClient(app);
    app.MainFrame()->close();
}

// The same keys on a real X server, at the factor that fits its screen; and 檔案 → 新命盤 reached
// with Alt+F and N.
TEST(NewChart, OnXvfbCtrlNForTheNextClientAndF2ForTheChartShown)
{
    if (!OnXvfb()) GTEST_SKIP() << "runs under Xvfb";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::TempHome home;
    CTarnwickfoldApp app(Today());
    ASSERT_TRUE(app.InitInstance());
    DriveTheNextClient(app);
    CMainFrame* frame = app.MainFrame();
    Opened fromMenu;
    test::DialogAnswers answers;
    answers.Then<DateEntryDialog>([&](DateEntryDialog& entry) {
        fromMenu.title = entry.windowTitle();
        Cancel(entry);
    });
    QTest::keyClick(frame, Qt::Key_F, Qt::AltModifier);
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    QTest::keyClick(menu, Qt::Key_N);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.Answered() == 1; }));
    EXPECT_EQ(fromMenu.title, QStringLiteral("新命盤"));
    frame->close();
}

TEST(NewChart, WithoutADefaultBirthplaceOpensWithNoneAndNoCorrection)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    test::TempHome home;
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    ChartTheLastClient(app);
    app.Settings().defaultBirthPlace = {};
    Opened opened;
    test::DialogAnswers answers;
    answers.Then<DateEntryDialog>([&](DateEntryDialog& entry) {
        opened.place = entry.PlaceLabel()->text();
        opened.correction = entry.CorrectionPicker()->currentText();
        QTest::mouseClick(entry.ConfirmButton(), Qt::LeftButton);
    });
    app.MainFrame()->NewChartAction()->trigger();
    EXPECT_EQ(opened.place, QStringLiteral("未指定出生地"));
    EXPECT_EQ(opened.correction, QStringLiteral("不校正"));
    EXPECT_FALSE(app.State().birthPlace.IsSet());
    EXPECT_EQ(app.State().birthCorrection, BirthCorrection::None);
    app.MainFrame()->close();
}

}  // namespace
}  // namespace twf
