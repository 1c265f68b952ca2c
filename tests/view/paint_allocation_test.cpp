// Painting allocates nothing: every composed text lives in a fixed buffer. Counted through the
// replaced global allocation functions of support/counting_new.h.

#include <gtest/gtest.h>

#include "painter_fixture.h"
#include "support/counting_new.h"
#include "support/counting_surface.h"

namespace twf::test {
namespace {

TEST(PaintAllocation, NoAllocationAtAnyLevel)
{
    ChartState natal = MakeChart();
    natal.personName.assign(u"王小明");
    for (int star = 0; star < 17; ++star) Place(natal, star, 4, star == 3 ? 30 : -1);
    ChartState month = natal;
    SelectPeriods(month, 3, 5, 7, 2);
    ChartState detail = natal;
    detail.highlightPalace = 4;
    const ChartSettings settings = MakeSettings();
    for (const ChartState* chart : {&natal, &month, &detail}) {
        CountingSurface surface;
        AllocationCounter counter;
        PaintChart(surface, *chart, settings);
        EXPECT_EQ(counter.Count(), 0);
        EXPECT_GT(surface.calls, 100);
    }
}

}  // namespace
}  // namespace twf::test
