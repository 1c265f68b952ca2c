// The recompute cycle, PlaceChart, the period operations, flights and flows, the tap handler and
// the painter, the keys and the reading chart's layout and clicks allocate nothing: every heap allocation of this test
// program is counted (support/counting_new.h replaces the global allocation functions) while each of them runs on real
// charts. (The window's real paint, on the QImage surface, is counted in qt/.)

#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../view/painter_fixture.h"
#include "allocation_fixture.h"
#include "calendar/birth_moment.h"
#include "calendar/places.h"
#include "cli/batch_chart.h"
#include "engine/flow_query.h"
#include "engine/flow_search.h"
#include "engine/flows.h"
#include "engine/flying_transformations.h"
#include "engine/moving_stars.h"
#include "engine/place_chart.h"
#include "model/messages.h"
#include "support/birth_places.h"
#include "support/counting_new.h"
#include "support/counting_surface.h"
#include "support/zone_folder.h"
#include "view/chart_geometry.h"
#include "view/chart_keys.h"
#include "view/chart_painter.h"
#include "view/reading_clicks.h"
#include "view/reading_layout.h"
#include "view/tap_handler.h"
#include "view/text_measure.h"

namespace twf::test {
namespace {

class Allocation : public ::testing::Test {
protected:
    const std::vector<ChartSettings> settings = SettingsVariants();
    RecordingMessageBox messages;
};

// The counting itself works: an allocation while counting is seen, one after it is not.
TEST_F(Allocation, CounterSeesAllocations)
{
    long count = 0;
    {
        AllocationCounter counter;
        auto* held = new std::vector<int>(100);
        count = counter.Count();
        delete held;
    }
    EXPECT_EQ(count, 2);
    const long after = g_allocations.load();
    auto* again = new int(1);
    EXPECT_EQ(g_allocations.load(), after);
    delete again;
}

TEST_F(Allocation, RecomputeOfEveryBirthUnderEverySettings)
{
    std::vector<SystemTime> moments;
    for (const Birth& b : kBirths) moments.push_back(MomentOf(b));
    for (const ChartSettings& s : settings) {
        for (std::size_t i = 0; i < moments.size(); ++i) {
            ChartState chart;
            chart.gender = kBirths[i].gender;
            messages.Clear();
            bool ok = false;
            long count = 0;
            {
                AllocationCounter counter;
                ok = Recompute(chart, s, kPresent, messages, moments[i]);
                count = counter.Count();
            }
            EXPECT_EQ(count, 0) << "birth " << i;
            EXPECT_TRUE(ok) << "birth " << i;
            if (kBirths[i].lunar) {
                EXPECT_EQ(chart.lunarYear, kBirths[i].year);
                EXPECT_EQ(chart.lunarMonth, kBirths[i].month);
                EXPECT_EQ(chart.lunarDay, kBirths[i].day);
                EXPECT_EQ(chart.lunarLeap, kBirths[i].leap ? 1 : 0);
            }
            EXPECT_GE(chart.stars[0].position, 0);  // 紫微 is always placed
        }
    }
}

TEST_F(Allocation, RecomputeThatFailsAndReportsIt)
{
    ChartState chart;
    ASSERT_TRUE(Recompute(chart, settings[0], kPresent, messages, Moment(1990, 5, 5, 5, 5)));
    const ChartState before = chart;
    for (const SystemTime& bad : {Moment(1899, 12, 31, 12, 0), Moment(2101, 1, 1, 0, 0), Moment(2001, 2, 29, 0, 0),
                                  Moment(2001, 13, 1, 0, 0), Moment(2001, 1, 1, 24, 0)}) {
        messages.Clear();
        long count = 0;
        bool ok = true;
        {
            AllocationCounter counter;
            ok = Recompute(chart, settings[0], kPresent, messages, bad);
            count = counter.Count();
        }
        EXPECT_EQ(count, 0) << bad.year << "-" << bad.month << "-" << bad.day << " " << bad.hour;
        EXPECT_FALSE(ok);
        EXPECT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.At(0), kConversionFailedMessage);
        EXPECT_EQ(chart.palaceStars, before.palaceStars);
    }
}

// With a birthplace chosen (its zone looked up once, as choosing the place does) every correction
// and both 夜子 rules recompute without allocating, including across daylight-saving changes.
TEST_F(Allocation, RecomputeWithEveryBirthCorrection)
{
    const BirthPlace place = test::PlaceAt(u"香港", 114.17, 22.32, "Asia/Hong_Kong");
    ASSERT_TRUE(IsKnownTimeZone(place.timeZone.view()));
    for (const SystemTime& moment : {Moment(1955, 6, 1, 23, 30), Moment(1941, 11, 1, 12, 0), Moment(1990, 1, 1, 0, 5),
                                     Moment(1979, 10, 21, 3, 0)}) {
        for (int correction = 0; correction < kBirthCorrectionCount; ++correction) {
            for (int rule = 0; rule < kZiHourRuleCount; ++rule) {
                ChartState chart;
                chart.birthPlace = place;
                chart.birthCorrection = static_cast<BirthCorrection>(correction);
                ChartSettings s = settings[0];
                s.ziHourRule = static_cast<ZiHourRule>(rule);
                Recompute(chart, s, kPresent, messages, moment);  // the zone's data is read on first use
                long count = 0;
                bool ok = false;
                {
                    AllocationCounter counter;
                    ok = Recompute(chart, s, kPresent, messages, moment);
                    count = counter.Count();
                }
                EXPECT_EQ(count, 0) << moment.year << " correction " << correction << " rule " << rule;
                EXPECT_TRUE(ok);
            }
        }
    }
}

// A birthplace whose zone file is damaged: once the zone has been looked up and its message made,
// each recompute casts by the clock, and says so once for the chart, without allocating.
TEST_F(Allocation, RecomputeWithADamagedZone)
{
    test::ZoneFolder zones;
    zones.CopyDamaged("Asia/Taipei", test::ZoneDamage::RandomBytes);
    for (int correction = 0; correction < kBirthCorrectionCount; ++correction) {
        ChartState chart;
        chart.birthPlace = test::PlaceAt(u"臺北", 121.56, 25.04, "Asia/Taipei");
        chart.birthCorrection = static_cast<BirthCorrection>(correction);
        Recompute(chart, settings[0], kPresent, messages, Moment(1975, 6, 1, 12, 0));
        messages.Clear();
        long count = 0;
        bool ok = false;
        {
            AllocationCounter counter;
            ok = Recompute(chart, settings[0], kPresent, messages, Moment(1975, 6, 1, 12, 0));
            count = counter.Count();
        }
        EXPECT_EQ(count, 0) << "correction " << correction;
        EXPECT_TRUE(ok);
        EXPECT_EQ(messages.Count(), 1u);

        // The window's recomputes, which say it once for the chart.
        RecomputeNotices notices;
        messages.Clear();
        {
            AllocationCounter counter;
            ok = Recompute(chart, settings[0], kPresent, messages, Moment(1975, 6, 1, 12, 0), notices);
            ok = Recompute(chart, settings[0], kPresent, messages, Moment(1975, 6, 1, 14, 0), notices) && ok;
            count = counter.Count();
        }
        EXPECT_EQ(count, 0) << "correction " << correction;
        EXPECT_TRUE(ok);
        EXPECT_EQ(messages.Count(), 1u);
    }
}

// PlaceChart called on its own after a recompute, and again on a leap twelfth month under 計下月,
// which shows its notice on the way.
TEST_F(Allocation, PlaceChartAndTheNoticeItShows)
{
    const ChartSettings& nextMonthRule = settings[2];
    ASSERT_EQ(nextMonthRule.leapMonthRule, LeapMonthRule::NextMonth);
    ChartState chart;
    chart.gender = 1;
    ASSERT_TRUE(Recompute(chart, nextMonthRule, kPresent, messages, Moment(2020, 6, 11, 8, 0)));
    messages.Clear();
    long count = 0;
    {
        AllocationCounter counter;
        PlaceChart(chart, settings[1], messages);
        chart.lunarMonth = 12;
        chart.lunarLeap = 1;
        PlaceChart(chart, nextMonthRule, messages);
        count = counter.Count();
    }
    EXPECT_EQ(count, 0);
    EXPECT_EQ(messages.Count(), 1u);  // the leap twelfth month's notice, shown while counting
    EXPECT_GE(chart.stars[0].position, 0);
}

// The birthplace search runs on every key typed: in either script, by alias, ending or English name.
TEST_F(Allocation, PlaceSearchAndLookup)
{
    constexpr std::u16string_view kTexts[] = {u"广东",           u"臺灣",   u"乌鲁木齐", u"悉尼", u"花蓮", u"臺北市",
                                              u"香港特别行政区", u"Urumqi", u"sao p",    u"山",   u"zzz"};
    std::array<const twf::Place*, 40> matches{};
    std::size_t found = 0;
    int named = 0;
    long count = 0;
    {
        AllocationCounter counter;
        for (std::u16string_view text : kTexts) {
            found += SearchPlaces(text, matches);
            if (FindPlace(text) != nullptr) ++named;
        }
        count = counter.Count();
    }
    EXPECT_EQ(count, 0);
    EXPECT_GT(found, 60u);
    EXPECT_EQ(named, 6);
}

// Every decade, every year of it that exists, and the year series, for every birth.
TEST_F(Allocation, PeriodOperationsAtEveryDecadeAndYear)
{
    for (const ChartSettings& s : settings) {
        for (const Birth& b : kBirths) {
            ChartState chart;
            chart.gender = b.gender;
            ASSERT_TRUE(Recompute(chart, s, kPresent, messages, MomentOf(b)));
            int years = 0;
            AllocationCounter counter;
            for (int decade = 0; decade < kPalaceCount; ++decade) {
                chart.periodLevel = 1;
                chart.selectedDecade = static_cast<int16_t>(decade);
                chart.selectedYear = -1;
                ComputeDecadeYears(chart);
                PlaceYearSeries(chart);
                for (int year = 0; year < kPalaceCount; ++year) {
                    if (chart.decadeYear[year] < 0) continue;
                    ++years;
                    chart.periodLevel = 2;
                    chart.selectedYear = static_cast<int16_t>(year);
                    ComputeYearMonths(chart);
                    PlaceYearSeries(chart);
                }
            }
            EXPECT_EQ(counter.Count(), 0) << b.year << "-" << b.month << "-" << b.day;
            EXPECT_GE(years, 12 * 10);
        }
    }
}

// The flights of every palace (all at once and one by one), a flow at many moments, every kind of step forward and
// back, the moving stars of every level, and the selection put on the flow, for every birth under every settings.
TEST_F(Allocation, FlightsFlowsAndTheirSteps)
{
    const SystemTime moments[] = {Moment(2024, 2, 9, 23, 30), Moment(2023, 4, 6, 0, 30), Moment(1986, 6, 1, 12, 0),
                                  Moment(2033, 12, 22, 11, 0), Moment(1901, 2, 19, 1, 0)};
    const FlowLevel levels[] = {FlowLevel::Hour, FlowLevel::Day,        FlowLevel::Month,
                                FlowLevel::Year, FlowLevel::MinorLimit, FlowLevel::Decade};
    std::vector<ChartSettings> all = settings;
    for (ChartSettings s : settings) {
        s.ziHourRule = ZiHourRule::NextDay;  // the late 子 hour takes the next day
        all.push_back(s);
    }
    for (const ChartSettings& s : all) {
        for (const Birth& b : kBirths) {
            ChartState chart;
            chart.gender = b.gender;
            ASSERT_TRUE(Recompute(chart, s, kPresent, messages, MomentOf(b)));
            ChartFlights flights;
            Flow flow;
            int computed = 0, steps = 0, selected = 0, moving = 0;
            AllocationCounter counter;
            ComputeFlights(chart, s, flights);
            int chosen = 0;  // one palace's flights, as the analysis panel draws them
            for (int p = 0; p < kPalaceCount; ++p) chosen += FlightsOfPalace(chart, s, p).palace == p ? 1 : 0;
            for (const SystemTime& moment : moments) {
                computed += ComputeFlow(chart, s, moment, flow) ? 1 : 0;
                for (FlowLevel level : levels) {
                    for (int k = 0; k < 14; ++k) steps += StepFlow(chart, s, flow, level, k % 4 != 3) ? 1 : 0;
                    moving += MovingStarsOf(flow, level).At(MovingStar::TianMa) >= 0 ? 1 : 0;
                    selected += SelectFlowPeriods(chart, flow) ? 1 : 0;
                    chart.selectedMonth = static_cast<int16_t>(Wrap12(chart.selectedMonth + 1));
                    FollowPeriodSelection(chart, s, flow);
                }
            }
            EXPECT_EQ(counter.Count(), 0) << b.year << "-" << b.month << "-" << b.day;
            EXPECT_EQ(computed, 5);
            EXPECT_EQ(chosen, kPalaceCount);
            EXPECT_GT(steps, 5 * 6 * 12);
            EXPECT_EQ(selected, 5 * 6);
            EXPECT_GT(moving, 0);
            EXPECT_GE(flights[0].stem, 0);
        }
    }
}

// Reading a query and searching across time, at every level a search steps by, into a buffer and
// to a sink, for several births under every settings and both 夜子 rules.
TEST_F(Allocation, QueriesAndSearchesAcrossTime)
{
    const std::u16string_view queries[] = {
        u"流年忌入夫妻，大限忌入年夫妻", u"流月祿入命，生年忌入遷移", u"流日命在财帛，流年忌在太阳",
        u"流時忌沖日命，小限科入官祿",   u"流年忌入夫妻大限",         u"生年祿入命"};
    struct Sink final : FlowSearchSink {
        int found = 0;
        bool Found(const FlowSearchRun&) noexcept override { return ++found > 0; }
    };
    std::vector<ChartSettings> all = settings;
    for (ChartSettings s : settings) {
        s.ziHourRule = ZiHourRule::NextDay;
        all.push_back(s);
    }
    std::vector<FlowSearchRun> runs(64);
    for (const ChartSettings& s : all) {
        for (std::size_t i = 0; i < std::size(kBirths); i += 4) {
            ChartState chart;
            chart.gender = kBirths[i].gender;
            ASSERT_TRUE(Recompute(chart, s, kPresent, messages, MomentOf(kBirths[i])));
            int searched = 0, refused = 0;
            Sink sink;
            AllocationCounter counter;
            for (std::u16string_view text : queries) {
                FlowQuery query;
                if (!ParseFlowQuery(text, query).Ok()) {
                    ++refused;
                    continue;
                }
                // Hours over one year, the others over ten; at the end of the served years too.
                const int years = query.step == FlowLevel::Hour ? 1 : 10;
                for (int first : {2020, 2099 - years}) {
                    const FlowSearchRange range{Moment(first, 3, 1, 23, 30), Moment(first + years, 3, 1)};
                    searched += SearchFlows(chart, s, query, range, runs).status == FlowSearchStatus::Done ? 1 : 0;
                    searched += SearchFlows(chart, s, query, range, sink).status == FlowSearchStatus::Done ? 1 : 0;
                }
            }
            EXPECT_EQ(counter.Count(), 0) << kBirths[i].year << "-" << kBirths[i].month << "-" << kBirths[i].day;
            EXPECT_EQ(searched, 5 * 4);
            EXPECT_EQ(refused, 1);
            EXPECT_GT(sink.found, 0);
        }
    }
}

// The command line's batch path, from a line's text to its JSON text, with and without a flow,
// for lines that chart and lines that are refused: once the writer holds a chart, nothing.
TEST_F(Allocation, BatchLinesFromTextToJson)
{
    std::vector<std::string> lines;
    for (const Birth& b : kBirths)
        for (const char* flow : {"", " flow=2024-02-09T23:30"}) {
            char line[96];
            std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d %s%s%s board=%d%s", b.year, b.month, b.day,
                          b.hour, b.minute, b.gender == 0 ? "male" : "female", b.lunar ? " lunar" : "",
                          b.leap ? " leap" : "", b.month % 3, flow);
            lines.emplace_back(line);
        }
    lines.insert(lines.end(), {"2001-02-29 10:00 male", "2001-01-24 10:00 male lunar leap", "garbage",
                               "1899-06-01 08:00 female", "2000-01-01 10:00 male flow=2000-13-01T00:00"});
    ChartJsonWriter json;
    for (const ChartSettings& s : settings) {
        BatchSettings batch;
        batch.settings = &s;
        batch.present = ConvertPresentMoment(kPresent.Now());
        BatchLineWork work;
        StartBatchWork(batch, work);
        json.AppendChartLine(work.state, true, messages, batch.filter);  // the writer's buffer holds a chart
        for (const std::string& line : lines) {
            json.Clear();
            AllocationCounter counter;
            ChartBatchLine(line, batch, work, json);
            EXPECT_EQ(counter.Count(), 0) << line;
            EXPECT_EQ(json.Text().front(), '{') << line;
            EXPECT_EQ(json.Text().back(), '\n') << line;
        }
    }
}

// Random taps all over the view (and on the places that step through the periods), each followed
// by a paint of the chart on a surface that keeps nothing, with the view toggles changing.
TEST_F(Allocation, TapsAndPaintsOnRealChartsAtEveryLevel)
{
    std::mt19937 random(20240315);
    std::uniform_int_distribution<int> x(0, 239), y(0, 319), pick(0, 5);
    for (std::size_t v = 0; v < settings.size(); ++v) {
        for (std::size_t i = 0; i < std::size(kBirths); i += 3) {
            ChartState chart;
            chart.gender = kBirths[i].gender;
            chart.boardMode = static_cast<int16_t>((i + v) % 3);
            chart.personName.assign(i % 2 == 0 ? std::u16string_view(u"司馬相如") : std::u16string_view(u"王𠀀明"));
            chart.compoundSurname = static_cast<int16_t>(i % 2 == 0);
            ASSERT_TRUE(Recompute(chart, settings[v], kPresent, messages, MomentOf(kBirths[i])));
            std::bitset<4> levels;
            long changes = 0;
            CountingSurface surface;
            AllocationCounter counter;
            for (int tap = 0; tap < 600; ++tap) {
                int tx = x(random), ty = y(random);
                const int p = tap % kPalaceCount;
                switch (pick(random)) {
                    case 0:
                        tx = cellOrigin[p].x + 50, ty = cellOrigin[p].y + 40;
                        break;  // stem and branch
                    case 1:
                        tx = 120, ty = 150;
                        break;  // centre
                    default:
                        break;
                }
                if (tap % 97 == 0) chart.showElements = static_cast<int16_t>(1 - chart.showElements);
                if (HandleTap(chart, tx, ty)) {
                    ++changes;
                    PaintChart(surface, chart, settings[v]);
                }
                levels.set(static_cast<std::size_t>(chart.periodLevel & 3));
            }
            EXPECT_EQ(counter.Count(), 0) << "birth " << i << ", settings " << v;
            EXPECT_TRUE(levels.all()) << "the taps reached levels " << levels.to_string();
            EXPECT_GT(changes, 100);
            EXPECT_GT(surface.texts, 100 * changes);
        }
    }
}

// The keys and the reading chart's clicks walk every level, each change followed by a layout of the
// reading chart (with the flow of the present moment, one palace's flights, at two sizes).
TEST_F(Allocation, KeysClicksAndReadingLayoutsOnRealCharts)
{
    std::mt19937 random(20240316);
    std::uniform_int_distribution<int> key(0, 5), where(0, 999), size(0, 1);
    auto list = std::make_unique<ReadingDisplayList>();
    const UniformTextMeasure measure;
    for (std::size_t v = 0; v < settings.size(); ++v) {
        for (std::size_t i = 0; i < std::size(kBirths); i += 4) {
            ChartState chart;
            chart.gender = kBirths[i].gender;
            chart.personName.assign(u"司馬相如");
            ASSERT_TRUE(Recompute(chart, settings[v], kPresent, messages, MomentOf(kBirths[i])));
            Flow flow;
            ASSERT_TRUE(ComputeFlow(chart, settings[v], kPresent.Now(), flow));
            std::bitset<4> levels;
            long changes = 0, texts = 0;
            AllocationCounter counter;
            for (int step = 0; step < 400; ++step) {
                bool changed = false;
                if (step % 2 == 0) {
                    changed = HandleChartKey(chart, static_cast<ChartKey>(key(random)));
                } else {
                    const float side = size(random) == 0 ? 640.0f : 1600.0f;
                    const ReadingHit hit = HitReadingChart(*list, static_cast<float>(where(random)) * side / 1000,
                                                           static_cast<float>(where(random)) * side / 1000);
                    changed = HandleReadingClick(chart, hit);
                }
                if (changed || step == 1) {
                    ++changes;
                    const float side = step % 3 == 0 ? 640.0f : 1600.0f;
                    LayOutReadingChart(chart, settings[v], {false, &flow, step % kPalaceCount}, {0, 0, side, side},
                                       measure, *list);
                    texts += static_cast<long>(list->Texts().size());
                }
                levels.set(static_cast<std::size_t>(chart.periodLevel & 3));
            }
            EXPECT_EQ(counter.Count(), 0) << "birth " << i << ", settings " << v;
            EXPECT_TRUE(levels.all()) << "the keys and clicks reached levels " << levels.to_string();
            EXPECT_GT(changes, 50);
            EXPECT_GT(texts, 150 * changes);
        }
    }
}

// A palace whose list is full (17 stars, one of them transformed) and a person's name, painted at
// the natal level, with a decade, year and month selected, and with that palace's detail open.
TEST_F(Allocation, PaintsOfAFullPalaceAtEveryPanel)
{
    ChartState natal = MakeChart();
    natal.personName.assign(u"王小明");
    for (int star = 0; star < kPalaceSlots; ++star) Place(natal, star, 4, star == 3 ? star::HuaKe : -1);
    ASSERT_EQ(natal.palaceStarCount[4], kPalaceSlots);
    ChartState month = natal;
    SelectPeriods(month, 3, 5, 7, 2);
    ChartState detail = natal;
    detail.highlightPalace = 4;
    for (const ChartSettings& s : {MakeSettings(1), MakeSettings(0)}) {
        for (const ChartState* chart : {&natal, &month, &detail}) {
            CountingSurface surface;
            long count = 0;
            {
                AllocationCounter counter;
                PaintChart(surface, *chart, s);
                count = counter.Count();
            }
            EXPECT_EQ(count, 0) << "level " << chart->periodLevel << ", highlight " << chart->highlightPalace;
            EXPECT_GT(surface.calls, 100);
        }
    }
}

}  // namespace
}  // namespace twf::test
