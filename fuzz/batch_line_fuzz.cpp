// The --batch line reader and what follows it (ParseBatchLine, ResolveBirth, Recompute,
// WriteChartJson) over arbitrary lines: nothing crashes; a line that reads gives a request in
// range that reads back the same from its own canonical line; a resolved moment converts to the
// lunar date it was asked by, or back to its own Gregorian date; the chart is in range and its
// JSON text is a valid object.

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "calendar/day_numbers.h"
#include "calendar/lunar_calendar.h"
#include "cli/birth_request.h"
#include "cli/chart_json.h"
#include "engine/recompute.h"
#include "fuzz_check.h"
#include "settings/settings_model.h"

namespace {

twf::ChartSettings g_settings;

std::string CanonicalLine(const twf::BirthRequest& r)
{
    char line[96];
    std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d %s%s%s board=%d", r.year, r.month, r.day, r.hour,
                  r.minute, r.gender == 0 ? "male" : "female", r.lunar ? " lunar" : "", r.leap ? " leap" : "",
                  r.boardMode);
    return line;
}

bool InPalace(int p) { return p >= 0 && p < twf::kPalaceCount; }

void CheckChart(const twf::ChartState& s)
{
    FUZZ_CHECK(s.lunarMonth >= 1 && s.lunarMonth <= 12 && s.lunarDay >= 1 && s.lunarDay <= 30);
    FUZZ_CHECK(s.lunarLeap <= 1);
    FUZZ_CHECK(InPalace(s.hourPosition) && InPalace(s.lifePalace) && InPalace(s.bodyPalace) && InPalace(s.ziDou));
    FUZZ_CHECK(s.bureau >= 0 && s.bureau <= 4);
    FUZZ_CHECK(s.periodLevel == 0 && s.highlightPalace == -1);
    for (int p = 0; p < twf::kPalaceCount; ++p) {
        FUZZ_CHECK(s.palaceStarCount[p] >= 0 && s.palaceStarCount[p] <= twf::kPalaceSlots);
        for (int i = 0; i < s.palaceStarCount[p]; ++i) {
            const int id = s.palaceStars[p][i];
            FUZZ_CHECK(id >= 0 && id < twf::kStarCount);
            FUZZ_CHECK(s.stars[id].position == p);
            const int t = s.stars[id].transformation;
            FUZZ_CHECK(t == -1 || (t >= 28 && t <= 31));
        }
        FUZZ_CHECK(s.minorLimitAge[p] >= 1 && s.minorLimitAge[p] <= 12);
        FUZZ_CHECK(s.stageAt[p] >= 71 && s.stageAt[p] <= 82);
        FUZZ_CHECK(s.boshiAt[p] >= 83 && s.boshiAt[p] <= 94);
        FUZZ_CHECK(s.jiangxingAt[p] >= 95 && s.jiangxingAt[p] <= 106);
        FUZZ_CHECK(s.suijianAt[p] >= 107 && s.suijianAt[p] <= 118);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    twf::UnpackOptions(twf::ZhongzhouDefaults, g_settings);
    twf::UnpackStarFlags(twf::DefaultStarFlags, g_settings);
    g_settings.colourMode = 1;
    twf::ApplySettings(g_settings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    std::string_view error;
    const auto request = twf::ParseBatchLine(line, error);
    if (!request) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    const twf::BirthRequest& r = *request;
    FUZZ_CHECK(r.year >= 0 && r.year <= 9999 && r.month >= 1 && r.month <= 12 && r.day >= 1 && r.day <= 31);
    FUZZ_CHECK(r.hour >= 0 && r.hour <= 23 && r.minute >= 0 && r.minute <= 59);
    FUZZ_CHECK(r.gender == 0 || r.gender == 1);
    FUZZ_CHECK(r.boardMode >= 0 && r.boardMode <= 2);
    FUZZ_CHECK(!r.leap || r.lunar);

    std::string_view ignored;
    const auto reread = twf::ParseBatchLine(CanonicalLine(r), ignored);
    FUZZ_CHECK(reread.has_value());
    FUZZ_CHECK(reread->year == r.year && reread->month == r.month && reread->day == r.day);
    FUZZ_CHECK(reread->hour == r.hour && reread->minute == r.minute && reread->gender == r.gender);
    FUZZ_CHECK(reread->lunar == r.lunar && reread->leap == r.leap && reread->boardMode == r.boardMode);

    twf::SystemTime birth;
    if (twf::ResolveBirth(r, birth) != twf::ResolveOutcome::Ok) return 0;
    FUZZ_CHECK(birth.month >= 1 && birth.month <= 12);
    FUZZ_CHECK(birth.day >= 1 && birth.day <= twf::DaysInMonth(birth.year, birth.month));
    FUZZ_CHECK(birth.hour == r.hour && birth.minute == r.minute);

    const twf::FixedClock clock(twf::SystemTime{2024, 3, 5, 15, 10, 20, 0, 0});
    twf::RecordingMessageBox messages;
    twf::ChartState chart;
    chart.birthTime = birth;
    chart.gender = r.gender;
    chart.boardMode = r.boardMode;
    const bool ok = twf::Recompute(chart, g_settings, clock, messages, birth);
    if (birth.year >= 1901 && birth.year <= 2099) FUZZ_CHECK(ok);
    if (!ok) FUZZ_CHECK(messages.Count() >= 1);
    if (ok) {
        CheckChart(chart);
        if (r.lunar) {
            FUZZ_CHECK(chart.lunarYear == r.year && chart.lunarMonth == r.month && chart.lunarDay == r.day);
            FUZZ_CHECK(chart.lunarLeap == (r.leap ? 1 : 0));
        } else if (birth.year >= 1901 && birth.year <= 2099) {
            twf::SystemTime back;
            FUZZ_CHECK(
                twf::LunarToGregorian(chart.lunarYear, chart.lunarMonth, chart.lunarDay, chart.lunarLeap != 0, back));
            FUZZ_CHECK(back.year == birth.year && back.month == birth.month && back.day == birth.day);
        }
    }

    twf::ChartJsonWriter writer;
    const std::string_view json = writer.Chart(chart, ok, messages, twf::ChartFieldFilter{});
    rapidjson::Document document;
    document.Parse(json.data(), json.size());
    FUZZ_CHECK(!document.HasParseError() && document.IsObject());
    FUZZ_CHECK(document.HasMember("ok") && document["ok"].IsBool() && document["ok"].GetBool() == ok);
    return 0;
}
