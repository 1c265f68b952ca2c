// The recompute cycle, PlaceChart and the period operations must not allocate. This test program
// replaces the global allocation functions with counting ones and checks the count around calls.

#include <gtest/gtest.h>

#include <vector>

#include "calendar/lunar_calendar.h"
#include "engine/recompute.h"
#include "engine_fixture.h"
#include "platform/clock.h"
#include "support/counting_new.h"
#include "support/moments.h"

namespace twf {
namespace {

using test::Moment;

TEST(NoAllocation, TheCounterSeesAnAllocation)
{
    test::AllocationCounter counter;
    std::vector<int> v(100);
    EXPECT_GT(counter.Count(), 0);
    EXPECT_EQ(v.size(), 100u);
}

TEST(NoAllocation, RecomputePlaceChartAndThePeriodOperations)
{
    ChartSettings general = test::General();
    const ChartSettings zhongzhou = test::Zhongzhou();
    const FixedClock clock(Moment(2024, 6, 1, 12, 0));
    RecordingMessageBox messages;
    ChartState s;
    s.gender = 1;

    test::AllocationCounter counter;
    const bool converted = Recompute(s, general, clock, messages, Moment(2020, 6, 11, 8, 0));
    Recompute(s, zhongzhou, clock, messages, Moment(1984, 2, 4, 23, 19));
    Recompute(s, zhongzhou, clock, messages, Moment(1850, 1, 1, 0, 0));  // fails: message, no chart
    PlaceChart(s, general, messages);
    s.selectedDecade = s.lifePalace;
    ComputeDecadeYears(s);
    for (int p = 0; p < kPalaceCount; ++p) {
        if (s.decadeYear[p] == -1) continue;
        s.selectedYear = static_cast<int16_t>(p);
        ComputeYearMonths(s);
        PlaceYearSeries(s);
    }
    s.selectedYear = -1;
    PlaceYearSeries(s);
    // A leap twelfth month under 計下月 shows its message on the way.
    s.lunarMonth = 12;
    s.lunarLeap = 1;
    PlaceChart(s, general, messages);
    const long during = counter.Count();

    EXPECT_TRUE(converted);
    EXPECT_EQ(during, 0);
    EXPECT_EQ(messages.Count(), 2u);
}

}  // namespace
}  // namespace twf
