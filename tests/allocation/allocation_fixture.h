#pragma once
// Real charts for the allocation tests: births over both calendars' edges, leap months, late 子
// and every hour, computed by the recompute cycle under several settings.

#include <gtest/gtest.h>

#include <vector>

#include "calendar/lunar_calendar.h"
#include "engine/recompute.h"
#include "settings/settings_model.h"
#include "support/moments.h"

namespace twf::test {

struct Birth {
    int year, month, day, hour, minute;
    bool lunar, leap;
    int16_t gender;
};

inline const Birth kBirths[] = {
    {1901, 1, 1, 0, 0, false, false, 0},     {1901, 1, 1, 0, 0, true, false, 1},
    {2034, 12, 31, 23, 59, false, false, 1}, {2034, 12, 30, 23, 30, true, false, 0},
    {2099, 12, 31, 23, 59, false, false, 1}, {2099, 12, 30, 23, 30, true, false, 0},
    {2036, 6, 15, 12, 0, true, true, 1},     {2000, 2, 29, 12, 0, false, false, 0},
    {1984, 2, 4, 23, 30, false, false, 1},   {1984, 10, 15, 6, 0, true, true, 1},
    {2020, 4, 15, 8, 0, true, true, 0},      {2023, 2, 1, 23, 10, true, true, 1},
    {2033, 11, 1, 23, 45, true, true, 0},    {2017, 6, 30, 1, 0, true, true, 0},
    {1975, 6, 15, 1, 0, false, false, 1},    {1975, 6, 15, 3, 30, false, false, 0},
    {1975, 6, 15, 5, 0, false, false, 1},    {1975, 6, 15, 7, 59, false, false, 0},
    {1975, 6, 15, 9, 0, false, false, 1},    {1975, 6, 15, 11, 0, false, false, 0},
    {1975, 6, 15, 13, 0, false, false, 1},   {1975, 6, 15, 15, 0, false, false, 0},
    {1975, 6, 15, 17, 0, false, false, 1},   {1975, 6, 15, 19, 0, false, false, 0},
    {1975, 6, 15, 21, 0, false, false, 1},
};

inline SystemTime MomentOf(const Birth& b)
{
    SystemTime t = Moment(b.year, b.month, b.day, b.hour, b.minute);
    if (b.lunar) {
        EXPECT_TRUE(LunarToGregorian(b.year, b.month, b.day, b.leap, t)) << b.year << "-" << b.month << "-" << b.day;
    }
    return t;
}

// Settings that between them take every school-dependent branch of the engine and the painter.
inline std::vector<ChartSettings> SettingsVariants()
{
    std::vector<ChartSettings> all;
    // The fourth is the first again, shown in simplified characters.
    for (int shown = 0; shown < 4; ++shown) {
        const int variant = shown % 3;
        ChartSettings s;
        UnpackOptions(variant == 1 ? GeneralDefaults : ZhongzhouDefaults, s);
        UnpackStarFlags(DefaultStarFlags, s);
        s.leapMonthRule = static_cast<LeapMonthRule>(variant);
        s.decadeStartRule = static_cast<int16_t>(variant % 2);
        s.shangShiRule = static_cast<int16_t>(variant % 2);
        s.bodyMasterRule = static_cast<int16_t>(variant % 2);
        s.lifeMasterRule = static_cast<int16_t>(variant % 2);
        s.brightnessSchool = static_cast<int16_t>(variant);
        s.brightnessDisplay = static_cast<int16_t>(variant % 2);
        s.trineLines = static_cast<int16_t>(variant % 2);
        s.colourMode = static_cast<int16_t>(variant == 2 ? 0 : 1);
        if (variant == 2)
            for (std::size_t i = 0; i < s.showStar.size(); i += 2) s.showStar[i] = 0;
        if (shown == 3) s.displayScript = DisplayScript::Simplified;
        ApplySettings(s);
        all.push_back(s);
    }
    return all;
}

inline const FixedClock kPresent{Moment(2024, 3, 15, 10, 20)};

}  // namespace twf::test
