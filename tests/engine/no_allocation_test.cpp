// The recompute cycle, PlaceChart and the period operations must not allocate. This test program
// replaces the global allocation functions with counting ones and checks the count around calls.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "calendar/lunar_calendar.h"
#include "engine_fixture.h"
#include "model/recompute.h"
#include "platform/clock.h"
#include "support/moments.h"

namespace {

long allocations = 0;

void* Allocate(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    ++allocations;
    const auto a = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace twf {
namespace {

using test::Moment;

TEST(NoAllocation, TheCounterSeesAnAllocation)
{
    const long before = allocations;
    std::vector<int> v(100);
    EXPECT_GT(allocations, before);
    EXPECT_EQ(v.size(), 100u);
}

TEST(NoAllocation, RecomputePlaceChartAndThePeriodOperations)
{
    FillJanuaryFirstDayNumbers();
    ChartSettings general = test::General();
    const ChartSettings zhongzhou = test::Zhongzhou();
    const FixedClock clock(Moment(2024, 6, 1, 12, 0));
    RecordingMessageBox messages;
    ChartState s;
    s.gender = 1;

    const long before = allocations;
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
    const long during = allocations - before;

    EXPECT_TRUE(converted);
    EXPECT_EQ(during, 0);
    EXPECT_EQ(messages.Count(), 2u);
}

}  // namespace
}  // namespace twf
