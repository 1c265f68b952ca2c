// Allocations of a paint on the QImage surface, the window's real path. Qt allocates with malloc
// as well as with operator new, so this program counts at the C library: malloc, calloc, realloc
// and the aligned forms are replaced below and forward to glibc's own functions (operator new
// reaches them through malloc).
//
// What it holds: after the first paint (which renders the text runs and decodes the bitmaps once)
// nothing allocates: not the painter, not the surface's fills, frames, lines, texts or bitmap
// copies, and so not Qt underneath them. The counts per kind of call are printed and recorded.

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "../allocation_fixture.h"
#include "model/qt/shown_text.h"
#include "platform/qt/qimage_surface.h"
#include "support/allocation_counter.h"
#include "view/chart_geometry.h"
#include "view/chart_painter.h"
#include "view/qt/chart_form.h"
#include "view/qt/reading_font.h"
#include "view/reading_layout.h"
#include "view/tap_handler.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size)
{
    twf::test::CountAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size)
{
    twf::test::CountAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size)
{
    twf::test::CountAllocation();
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    twf::test::CountAllocation();
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size)
{
    twf::test::CountAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    twf::test::CountAllocation();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}

namespace twf::test {
namespace {

enum Operation { kFill, kFrame, kPen, kLine, kTextState, kText, kBitmap, kOperations };
constexpr const char* kOperationNames[kOperations] = {"fill", "frame", "pen", "line", "text state", "text", "bitmap"};

// Forwards every call to the QImage surface and counts, per kind of operation, the calls and the
// allocations made inside them; allocations outside any call stay with the enclosing counter.
class SplittingSurface final : public Surface {
public:
    explicit SplittingSurface(QImageSurface& inner) : inner_(inner) {}

    void FillRect(Rect r, Rgb c) override
    {
        Inside(kFill, [&] { inner_.FillRect(r, c); });
    }
    void FrameRect(Rect r, Rgb c) override
    {
        Inside(kFrame, [&] { inner_.FrameRect(r, c); });
    }
    void SetPen(Rgb c) override
    {
        Inside(kPen, [&] { inner_.SetPen(c); });
    }
    void MoveTo(int x, int y) override
    {
        Inside(kLine, [&] { inner_.MoveTo(x, y); });
    }
    void LineTo(int x, int y) override
    {
        Inside(kLine, [&] { inner_.LineTo(x, y); });
    }
    void SetTextColour(Rgb c) override
    {
        Inside(kTextState, [&] { inner_.SetTextColour(c); });
    }
    void SetBackgroundMode(BackgroundMode m) override
    {
        Inside(kTextState, [&] { inner_.SetBackgroundMode(m); });
    }
    void SetBackgroundColour(Rgb c) override
    {
        Inside(kTextState, [&] { inner_.SetBackgroundColour(c); });
    }
    void DrawText(std::u16string_view text, Rect r, TextAlign a) override
    {
        Inside(kText, [&] { inner_.DrawText(text, r, a); });
    }
    bool CopyBitmapAnd(BitmapId b, int sx, int sy, int w, int h, int x, int y) override
    {
        bool ok = false;
        Inside(kBitmap, [&] { ok = inner_.CopyBitmapAnd(b, sx, sy, w, h, x, y); });
        return ok;
    }

    std::array<long, kOperations> calls{};
    std::array<long, kOperations> allocations{};

private:
    template <typename F>
    void Inside(Operation op, F&& call)
    {
        ++calls[op];
        const long before = g_allocations.load();
        const bool counting = g_counting.load();
        call();
        const long made = g_allocations.load() - before;
        allocations[op] += made;
        // Taken back out of the enclosing count, which keeps what happens outside the surface.
        if (counting) g_allocations -= made;
    }

    QImageSurface& inner_;
};

struct Frame {
    long outside = 0;  // allocations outside any surface call: the painter's own
    std::array<long, kOperations> calls{};
    std::array<long, kOperations> allocations{};
    long total = 0;
};

Frame PaintCounted(QImageSurface& surface, const ChartState& chart, const ChartSettings& settings)
{
    Frame frame;
    SplittingSurface split(surface);
    {
        AllocationCounter counter;
        PaintChart(split, chart, settings);
        frame.outside = counter.Count();
    }
    frame.calls = split.calls;
    frame.allocations = split.allocations;
    frame.total = frame.outside;
    for (long a : frame.allocations) frame.total += a;
    return frame;
}

TEST(QImagePaintAllocation, NothingAllocatesAfterTheFirstPaint)
{
    const std::vector<ChartSettings> settings = SettingsVariants();
    RecordingMessageBox messages;
    QImage image(kChartWidth, kChartHeight, QImage::Format_RGB32);
    image.fill(Qt::white);

    for (std::size_t v = 0; v < settings.size(); ++v) {
        ChartState chart;
        chart.personName.assign(std::u16string(u"司馬相如"));
        ASSERT_TRUE(Recompute(chart, settings[v], kPresent, messages, MomentOf(kBirths[5 + v])));
        // Natal, then a highlighted palace at the month level.
        for (int level = 0; level < 2; ++level) {
            if (level == 1) {
                HandleTap(chart, cellOrigin[chart.lifePalace].x + 50, cellOrigin[chart.lifePalace].y + 40);
                int year = 0;
                while (year < 11 && chart.decadeYear[year] < 0) ++year;
                HandleTap(chart, cellOrigin[year].x + 50, cellOrigin[year].y + 40);
                HandleTap(chart, cellOrigin[chart.firstMonthPalace].x + 50, cellOrigin[chart.firstMonthPalace].y + 40);
                HandleTap(chart, cellOrigin[3].x + 20, cellOrigin[3].y + 10);
                ASSERT_EQ(chart.periodLevel, 3);
                ASSERT_EQ(chart.highlightPalace, 3);
            }
            QImageSurface surface(image, 1, GlyphFormsOf(settings[v].displayScript));
            PaintCounted(surface, chart, settings[v]);  // loads the bitmaps and warms Qt's caches
            const Frame second = PaintCounted(surface, chart, settings[v]);
            const Frame third = PaintCounted(surface, chart, settings[v]);

            SCOPED_TRACE("settings " + std::to_string(v) + ", level " + std::to_string(level));
            EXPECT_EQ(second.outside, 0);
            for (int op = 0; op < kOperations; ++op) {
                EXPECT_EQ(second.allocations[op], 0) << kOperationNames[op] << ", " << second.calls[op] << " calls";
            }
            EXPECT_GT(second.calls[kText], 100);
            EXPECT_GT(second.calls[kBitmap], 0);
            EXPECT_GT(second.calls[kFill], 0);
            // Nothing builds up from frame to frame.
            EXPECT_LE(third.total, second.total);
            std::printf(
                "[ measured ] settings %zu, level %d: %ld texts allocate %ld times in Qt, %ld bitmap copies "
                "%ld times; the rest of the frame 0\n",
                v, level * 3, second.calls[kText], second.allocations[kText], second.calls[kBitmap],
                second.allocations[kBitmap]);
            const std::string suffix = "_s" + std::to_string(v) + "_l" + std::to_string(level);
            ::testing::Test::RecordProperty("text_allocations" + suffix, std::to_string(second.allocations[kText]));
            ::testing::Test::RecordProperty("bitmap_allocations" + suffix, std::to_string(second.allocations[kBitmap]));
        }
    }
}

// The reading chart laid out with the real font's widths: once its characters have been measured,
// laying it out again allocates nothing, at any size and level.
TEST(QtTextMeasureAllocation, LayingOutAgainAllocatesNothing)
{
    const std::vector<ChartSettings> settings = SettingsVariants();
    RecordingMessageBox messages;
    auto list = std::make_unique<ReadingDisplayList>();
    const QtTextMeasure& measure = QtTextMeasure::Shared();
    for (std::size_t v = 0; v < settings.size(); ++v) {
        ChartState chart;
        chart.personName.assign(std::u16string(u"司馬相如"));
        ASSERT_TRUE(Recompute(chart, settings[v], kPresent, messages, MomentOf(kBirths[2 + v])));
        HandleTap(chart, cellOrigin[chart.lifePalace].x + 50, cellOrigin[chart.lifePalace].y + 40);
        int year = 0;
        while (year < 11 && chart.decadeYear[year] < 0) ++year;
        HandleTap(chart, cellOrigin[year].x + 50, cellOrigin[year].y + 40);
        for (const float side : {640.0f, 1600.0f})
            LayOutReadingChart(chart, settings[v], {}, {0, 0, side, side}, measure, *list);  // measures once
        AllocationCounter counter;
        for (const float side : {640.0f, 1600.0f})
            LayOutReadingChart(chart, settings[v], {}, {0, 0, side, side}, measure, *list);
        EXPECT_EQ(counter.Count(), 0) << "settings " << v;
        EXPECT_GT(list->Texts().size(), 200u);
    }
}

}  // namespace
}  // namespace twf::test

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
