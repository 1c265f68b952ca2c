#pragma once
// What every chart benchmark starts from: the built-in settings, the day-number table, a fixed
// present moment and the births of bench_births.h resolved to Gregorian moments.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench_births.h"
#include "calendar/lunar_calendar.h"
#include "engine/recompute.h"
#include "model/chart_settings.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "settings/settings_model.h"
#include "view/chart_geometry.h"
#include "view/tap_handler.h"

namespace twf::bench {

inline ChartSettings BuiltInSettings()
{
    ChartSettings settings;
    UnpackOptions(ZhongzhouDefaults, settings);
    UnpackStarFlags(DefaultStarFlags, settings);
    settings.colourMode = 1;
    ApplySettings(settings);
    return settings;
}

inline SystemTime PresentMoment()
{
    SystemTime t;
    t.year = 2024;
    t.month = 3;
    t.day = 15;
    t.hour = 10;
    t.minute = 20;
    return t;
}

struct ResolvedBirth {
    SystemTime moment;
    int16_t gender;
    int16_t boardMode;
};

// Empty (and the benchmark marked as failed) when a birth of the set cannot be resolved.
inline std::vector<ResolvedBirth> ResolvedBirths(benchmark::State& state)
{
    std::vector<ResolvedBirth> resolved;
    for (const BirthRequest& r : BenchBirths()) {
        ResolvedBirth b{};
        if (ResolveBirth(r, b.moment) != ResolveOutcome::Ok) {
            state.SkipWithError(("cannot resolve " + BatchLine(r)).c_str());
            return {};
        }
        b.gender = r.gender;
        b.boardMode = r.boardMode;
        resolved.push_back(b);
    }
    return resolved;
}

// The chart of every birth, cast beforehand at the present moment: with the birth's gender, and
// with its board mode where `withBoardMode` (else on the default board).
inline std::vector<ChartState> CastCharts(const std::vector<ResolvedBirth>& births, const ChartSettings& settings,
                                          bool withBoardMode)
{
    const FixedClock clock(PresentMoment());
    RecordingMessageBox messages;
    std::vector<ChartState> charts(births.size());
    for (std::size_t i = 0; i < births.size(); ++i) {
        charts[i].gender = births[i].gender;
        if (withBoardMode) charts[i].boardMode = births[i].boardMode;
        Recompute(charts[i], settings, clock, messages, births[i].moment);
    }
    return charts;
}

// View coordinates of the taps: the stem-and-branch column of a palace steps one level down, its
// upper half highlights it, the centre square steps one level back.
struct Tap {
    int x, y;
};
inline Tap Column(int p) { return {cellOrigin[p].x + 50, cellOrigin[p].y + 40}; }
inline Tap Upper(int p) { return {cellOrigin[p].x + 20, cellOrigin[p].y + 10}; }
inline constexpr Tap kCentre{120, 150};

inline bool TapAt(ChartState& chart, Tap at) { return HandleTap(chart, at.x, at.y); }

// Natal → the decade at the life palace → the first palace holding one of its years → the first
// month of that year, through three taps. Gives whether the month level was reached.
inline bool WalkToMonth(ChartState& chart)
{
    TapAt(chart, Column(chart.lifePalace));
    int year = 0;
    while (year < 11 && chart.decadeYear[year] < 0) ++year;
    TapAt(chart, Column(year));
    TapAt(chart, Column(chart.firstMonthPalace));
    return chart.periodLevel == 3;
}

}  // namespace twf::bench
