#pragma once
// Small helpers for the engine tests: settings from the default sets, a birth given by its lunar
// fields, the sample chart, and where a star ended up.

#include <cstdint>

#include <gtest/gtest.h>

#include "engine/place_chart.h"
#include "engine/recompute.h"
#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "settings/settings_model.h"
#include "support/moments.h"

namespace twf::test {

inline ChartSettings SettingsFrom(const PackedOptions& options)
{
    ChartSettings settings;
    UnpackOptions(options, settings);
    UnpackStarFlags(DefaultStarFlags, settings);
    ApplySettings(settings);
    return settings;
}
inline ChartSettings Zhongzhou() { return SettingsFrom(ZhongzhouDefaults); }
inline ChartSettings General() { return SettingsFrom(GeneralDefaults); }

// A birth by its lunar date and hour, as the calendar conversion would leave it.
struct LunarBirth {
    int year = 1984;
    int month = 1;
    int day = 1;
    int hour = 0;  // hour position, 子 first
    bool leap = false;
    int gender = 0;
    int boardMode = 0;
    int currentYear = 2024;  // lunar year of the present moment
};

inline ChartState StateFor(const LunarBirth& b)
{
    ChartState s;
    s.lunarYear = static_cast<int16_t>(b.year);
    s.lunarMonth = static_cast<int16_t>(b.month);
    s.lunarDay = static_cast<int16_t>(b.day);
    s.lunarLeap = b.leap ? 1 : 0;
    s.hourPosition = static_cast<int16_t>(b.hour);
    s.gender = static_cast<int16_t>(b.gender);
    s.boardMode = static_cast<int16_t>(b.boardMode);
    s.currentLunarYear = static_cast<int16_t>(b.currentYear);
    return s;
}

inline ChartState Place(const LunarBirth& b, const ChartSettings& settings, MessageBox& messages)
{
    ChartState s = StateFor(b);
    PlaceChart(s, settings, messages);
    return s;
}

inline ChartState Place(const LunarBirth& b, const ChartSettings& settings)
{
    RecordingMessageBox messages;
    return Place(b, settings, messages);
}

// The chart of 1984-02-04 23:19, male, cast at 2024-06-01 12:00 (pinned in whole_chart_test.cpp).
inline ChartState SampleChart(const ChartSettings& settings)
{
    ChartState s;
    RecordingMessageBox messages;
    const FixedClock clock(Moment(2024, 6, 1, 12, 0));
    EXPECT_TRUE(Recompute(s, settings, clock, messages, Moment(1984, 2, 4, 23, 19)));
    return s;
}

// The position whose list holds `id`, or -1 when no list does.
inline int ListedAt(const ChartState& s, int id)
{
    for (int p = 0; p < kPalaceCount; ++p)
        for (int i = 0; i < s.palaceStarCount[p]; ++i)
            if (s.palaceStars[p][i] == id) return p;
    return -1;
}

// How many lists hold `id` (0 or 1 for a sound chart).
inline int TimesListed(const ChartState& s, int id)
{
    int n = 0;
    for (int p = 0; p < kPalaceCount; ++p)
        for (int i = 0; i < s.palaceStarCount[p]; ++i)
            if (s.palaceStars[p][i] == id) ++n;
    return n;
}

}  // namespace twf::test
