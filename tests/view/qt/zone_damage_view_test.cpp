// The window's start with a last chart whose birthplace's zone file is damaged: the chart opens,
// cast by the clock, the place kept, and the message names the zone.

#include <QImage>

#include <gtest/gtest.h>

#include "settings/settings_model.h"
#include "settings/settings_store.h"
#include "support/birth_places.h"
#include "support/moments.h"
#include "support/temp_home.h"
#include "support/zone_folder.h"
#include "view/qt/chart_view.h"

namespace twf {
namespace {

TEST(ZoneDamageView, TheWindowOpensOnTheLastChartAndSaysWhichZoneCouldNotBeRead)
{
    test::TempHome home;
    FixedClock clock{test::Moment(2026, 12, 18, 9, 0)};
    {
        ChartSettings settings;
        UnpackOptions(ZhongzhouDefaults, settings);
        ChartState last;
        last.birthTime = test::Moment(1975, 6, 1, 12, 0);
        last.birthPlace = test::PlaceAt(u"臺北", 121.56, 25.04, "Asia/Taipei");
        last.birthCorrection = BirthCorrection::DaylightSaving;
        SaveSettings(settings, last);
    }
    test::ZoneFolder zones;
    zones.CopyDamaged("Asia/Taipei", test::ZoneDamage::RandomBytes);

    ChartState state;
    ChartSettings settings;
    RecordingMessageBox messages;
    CTarnwickfoldView view(state, settings, clock, messages, 1);
    view.OnInitialUpdate();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.At(0), u"時區 Asia/Taipei 的資料檔無法讀取：未能扣除夏令，本盤按鐘點起盤。");
    EXPECT_EQ(state.birthPlace.timeZone.view(), "Asia/Taipei");  // kept, to be saved again as it was
    EXPECT_EQ(state.castTime.hour, 12);
    EXPECT_EQ(state.correctionMinutes, 0);
    EXPECT_EQ(state.lunarYear, 1975);
    EXPECT_FALSE(view.grab().toImage().isNull());
}

}  // namespace
}  // namespace twf
