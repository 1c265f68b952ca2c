// The window started on a last chart whose birthplace's zone file is damaged: it opens, says once
// in a message box which zone could not be read, casts by the clock, and the status area says so.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "settings/settings_model.h"
#include "settings/settings_store.h"
#include "shell/birth_moment_label.h"
#include "shell/main_frame.h"
#include "shell/tarnwickfold_app.h"
#include "support/birth_places.h"
#include "support/moments.h"
#include "support/qt/dialog_driving.h"
#include "support/qt/window_start.h"
#include "support/temp_home.h"
#include "support/zone_folder.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_view.h"

namespace twf {
namespace {

TEST(ZoneDamageWindow, StartsOnTheLastChartAndSaysWhichZoneCouldNotBeRead)
{
    test::TempHome home;
    {
        ChartSettings settings;
        UnpackOptions(ZhongzhouDefaults, settings);
        ChartState last;
        last.birthTime = test::Moment(1975, 6, 1, 12, 0);
        last.birthPlace = test::PlaceAt(u"臺北", 121.56, 25.04, "Asia/Taipei");
        last.birthCorrection = BirthCorrection::DaylightSaving;
        ASSERT_TRUE(SaveSettings(settings, last));
    }
    test::ZoneFolder zones;
    zones.CopyDamaged("Asia/Taipei", test::ZoneDamage::RandomBytes);

    QString said;
    test::DialogAnswers answers;
    answers.Then<QMessageBox>([&](QMessageBox& box) {
        said = box.text();
        box.buttons().front()->click();
    });
    CTarnwickfoldApp app(test::Today());
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(said, QStringLiteral("時區 Asia/Taipei 的資料檔無法讀取：未能扣除夏令，本盤按鐘點起盤。"));
    EXPECT_EQ(app.State().birthPlace.timeZone.view(), "Asia/Taipei");
    EXPECT_EQ(app.State().castTime.hour, 12);
    QApplication::processEvents();
    auto* label = app.MainFrame()->findChild<BirthMomentLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("臺北 12:00 時區資料無法讀取，按鐘點"));
    app.MainFrame()->close();
}

// Each hour step recomputes the chart: the zone that could not be read was said in a box when the
// window opened; the steps say it only in the status area, and another correction says it again.
TEST(ZoneDamageWindow, TheHourStepsOfTheChartSayTheZoneOnlyInTheStatusArea)
{
    test::TempHome home;
    {
        ChartSettings settings;
        UnpackOptions(ZhongzhouDefaults, settings);
        ChartState last;
        last.birthTime = test::Moment(1975, 6, 1, 12, 0);
        last.birthPlace = test::PlaceAt(u"臺北", 121.56, 25.04, "Asia/Taipei");
        last.birthCorrection = BirthCorrection::DaylightSaving;
        ASSERT_TRUE(SaveSettings(settings, last));
    }
    test::ZoneFolder zones;
    zones.CopyDamaged("Asia/Taipei", test::ZoneDamage::Truncated);

    test::DialogAnswers answers;
    answers.ThenEvery([](QDialog& box) { box.reject(); });
    CTarnwickfoldApp app(test::Today());
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(answers.Answered(), 1);
    for (const int command : {kCommandHourStepForward, kCommandHourStepForward, kCommandHourStepBack})
        app.View()->IssueCommand(command);
    QApplication::processEvents();
    EXPECT_EQ(app.State().castTime.hour, 14);  // the steps were taken, by the clock
    EXPECT_EQ(answers.Answered(), 1);
    auto* label = app.MainFrame()->findChild<BirthMomentLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("臺北 14:00 時區資料無法讀取，按鐘點"));
    app.MainFrame()->close();
}

}  // namespace
}  // namespace twf
