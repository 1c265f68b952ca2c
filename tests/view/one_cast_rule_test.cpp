// Every reader of a birth moment gives the answer of the one rule for the moment a chart is cast
// for (CastChartMoment): the recompute cycle, the record browser's labels and the date entry's
// preview line, across corrections, both 夜子 rules and late 子 hours (the flows: in
// tests/engine/flows_test.cpp).

#include <gtest/gtest.h>

#include <string>

#include "calendar/chart_cast.h"
#include "dateentry/birth_moment_preview.h"
#include "engine/recompute.h"
#include "records/record_browser_rules.h"
#include "settings/settings_model.h"
#include "support/birth_places.h"
#include "support/moments.h"

namespace twf {
namespace {

using test::Moment;

std::u16string Number(int n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string Clock(const SystemTime& t)
{
    const std::string text = std::to_string(100 + t.hour).substr(1) + ":" + std::to_string(100 + t.minute).substr(1);
    return std::u16string(text.begin(), text.end());
}

TEST(OneCastRule, EveryCallerGivesTheAnswerOfTheOneFunction)
{
    const BirthPlace beijing = test::PlaceAt(u"北京", 116.41, 39.90, "Asia/Shanghai");
    const BirthPlace urumqi = test::PlaceAt(u"烏魯木齊", 87.62, 43.83, "Asia/Shanghai");
    const SystemTime moments[] = {Moment(2024, 2, 10, 23, 30), Moment(1988, 6, 2, 0, 30),   Moment(1988, 6, 1, 23, 5),
                                  Moment(2001, 1, 24, 1, 0),   Moment(2001, 1, 23, 23, 30), Moment(1975, 6, 1, 12, 0)};
    const BirthPlace* places[] = {nullptr, &beijing, &urumqi};
    ChartSettings settings;
    UnpackOptions(ZhongzhouDefaults, settings);
    UnpackStarFlags(DefaultStarFlags, settings);
    ApplySettings(settings);
    const FixedClock clock{Moment(2026, 12, 18, 9, 0)};
    RecordingMessageBox messages;
    int compared = 0;
    for (const SystemTime& entered : moments)
        for (const BirthPlace* place : places)
            for (int correction = 0; correction < kBirthCorrectionCount; ++correction)
                for (const ZiHourRule rule : {ZiHourRule::SameDay, ZiHourRule::NextDay}) {
                    if (place == nullptr && correction != 0) continue;
                    const MomentReading reading{place ? *place : BirthPlace{}, static_cast<BirthCorrection>(correction),
                                                rule};
                    const ChartCast one = CastChartMoment(entered, reading);
                    ASSERT_EQ(one.status, ChartCastStatus::Cast);
                    const std::string what =
                        std::to_string(entered.month) + "-" + std::to_string(entered.day) + " " +
                        std::to_string(entered.hour) + " place " + std::to_string(place != nullptr) + " correction " +
                        std::to_string(correction) + " rule " + std::to_string(static_cast<int>(rule));

                    // The recompute cycle.
                    ChartState state;
                    state.birthTime = entered;
                    state.birthPlace = reading.place;
                    state.birthCorrection = static_cast<BirthCorrection>(correction);
                    settings.ziHourRule = rule;
                    ASSERT_TRUE(Recompute(state, settings, clock, messages, entered)) << what;
                    EXPECT_EQ(ChartMoment(state), one.cast.moment) << what;
                    EXPECT_EQ(state.lunarMonth, one.lunar.month) << what;
                    EXPECT_EQ(state.lunarDay, one.lunar.day) << what;
                    EXPECT_EQ(state.dayPillarStem, one.pillars.dayStem) << what;
                    EXPECT_EQ(state.dayPillarBranch, one.pillars.dayBranch) << what;
                    EXPECT_EQ(state.hourPosition, one.pillars.hourPosition) << what;

                    // The record browser's labels.
                    const RecordLabels labels = MomentLabels(
                        {entered.year, entered.month, entered.day, entered.hour, entered.minute}, 0, 0, reading);
                    EXPECT_EQ(labels.lunarMonth, Number(one.lunar.month) + u"月") << what;
                    EXPECT_EQ(labels.lunarDay, Number(one.lunar.day) + u"日") << what;

                    // The date entry's preview line shows the moment cast for.
                    BirthMomentChoice choice;
                    choice.place = reading.place;
                    choice.correction = static_cast<BirthCorrection>(correction);
                    const std::u16string preview = CastPreview(FieldsForMoment(entered, 0), choice);
                    EXPECT_NE(preview.find(Clock(one.cast.moment)), std::u16string::npos) << what;

                    ++compared;
                }
    EXPECT_EQ(compared, 6 * (1 + 2 * 3) * 2);
}

}  // namespace
}  // namespace twf
