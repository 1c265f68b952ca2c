// Painting allocates nothing: every composed text lives in a fixed buffer. Counted by replacing
// the global allocation functions of this test program (they forward to malloc and free).

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "painter_fixture.h"

namespace {

std::atomic<long> allocations{0};

void* Allocate(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace twf::test {
namespace {

// Takes every call and keeps only a count, so the surface itself allocates nothing.
class CountingSurface final : public Surface {
public:
    void FillRect(Rect, Rgb) override { ++calls; }
    void FrameRect(Rect, Rgb) override { ++calls; }
    void SetPen(Rgb) override { ++calls; }
    void MoveTo(int, int) override { ++calls; }
    void LineTo(int, int) override { ++calls; }
    void SetTextColour(Rgb) override { ++calls; }
    void SetBackgroundMode(BackgroundMode) override { ++calls; }
    void SetBackgroundColour(Rgb) override { ++calls; }
    void DrawText(std::u16string_view text, Rect, TextAlign) override { calls += static_cast<int>(text.size()); }
    bool CopyBitmapAnd(BitmapId, int, int, int, int, int, int) override { return ++calls > 0; }
    int calls = 0;
};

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
        const long before = allocations.load();
        PaintChart(surface, *chart, settings);
        EXPECT_EQ(allocations.load() - before, 0);
        EXPECT_GT(surface.calls, 100);
    }
}

}  // namespace
}  // namespace twf::test
