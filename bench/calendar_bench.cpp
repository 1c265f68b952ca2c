// The Gregorian → lunar conversion over every day of 1901..2099, the range of the batch mode.

#include <benchmark/benchmark.h>

#include "calendar/day_numbers.h"
#include "calendar/lunar_calendar.h"

namespace {

void BM_GregorianToLunarEveryDay(benchmark::State& state)
{
    int64_t days = 0;
    for (auto _ : state) {
        twf::SolarTermMemory memory;
        for (int year = 1901; year <= 2099; ++year) {
            for (int month = 1; month <= 12; ++month) {
                for (int day = 1; day <= twf::DaysInMonth(year, month); ++day) {
                    twf::SystemTime t{static_cast<uint16_t>(year),
                                      static_cast<uint16_t>(month),
                                      0,
                                      static_cast<uint16_t>(day),
                                      13,
                                      30,
                                      0,
                                      0};
                    twf::LunarDate lunar;
                    twf::FourPillars pillars;
                    benchmark::DoNotOptimize(twf::GregorianToLunar(t, lunar, pillars, memory));
                    benchmark::DoNotOptimize(lunar);
                    benchmark::DoNotOptimize(pillars);
                    ++days;
                }
            }
        }
    }
    state.SetItemsProcessed(days);
}
BENCHMARK(BM_GregorianToLunarEveryDay)->Unit(benchmark::kMillisecond);

}  // namespace
