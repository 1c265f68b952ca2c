#include <gtest/gtest.h>

#include <string>

#include "view/chart_geometry.h"
#include "view/tap_handler.h"

namespace twf {
namespace {

// Records which period operations a tap ran, in order: D decade years, M year months, S series.
std::string g_calls;
const PeriodOperations kRecording{
    [](ChartState&) noexcept { g_calls += 'D'; },
    [](ChartState&) noexcept { g_calls += 'M'; },
    [](ChartState&) noexcept { g_calls += 'S'; },
};

struct Selection {
    int level, highlight, decade, year, month, calendarYears;
};

ChartState StateAt(const Selection& sel)
{
    ChartState s;
    s.periodLevel = static_cast<int16_t>(sel.level);
    s.highlightPalace = static_cast<int16_t>(sel.highlight);
    s.selectedDecade = static_cast<int16_t>(sel.decade);
    s.selectedYear = static_cast<int16_t>(sel.year);
    s.selectedMonth = static_cast<int16_t>(sel.month);
    s.showCalendarYears = static_cast<int16_t>(sel.calendarYears);
    // A decade whose ten years leave 卯 (3) and 辰 (4) empty.
    for (int p = 0; p < kPalaceCount; ++p) s.decadeYear[p] = static_cast<int16_t>(p == 3 || p == 4 ? -1 : 2000 + p);
    return s;
}

// Points by palace: inside the upper half, the stem-and-branch column, the name corner, the digit
// strip, and on the pixel column x + 45 where strip and column overlap.
struct P {
    int x, y;
};
P Upper(int p) { return {cellOrigin[p].x + 20, cellOrigin[p].y + 10}; }
P Column(int p) { return {cellOrigin[p].x + 50, cellOrigin[p].y + 40}; }
P Corner(int p) { return {cellOrigin[p].x + 5, cellOrigin[p].y + 50}; }
P Strip(int p) { return {cellOrigin[p].x + 20, cellOrigin[p].y + 52}; }
P Overlap(int p) { return {cellOrigin[p].x + 45, cellOrigin[p].y + 50}; }
constexpr P kCentre{120, 150};
constexpr P kOutside{239, 319};

struct Case {
    const char* what;
    Selection before;
    P tap;
    Selection after;
    const char* calls;  // "" means nothing changed and no repaint
};

TEST(TapHandler, WalksTheSelectionLevels)
{
    const Case cases[] = {
        {"column at natal selects a decade", {0, -1, -1, -1, 0, 0}, Column(2), {1, -1, 2, -1, 0, 0}, "DS"},
        {"column with a year selects it", {1, -1, 2, -1, 0, 0}, Column(5), {2, -1, 2, 5, 0, 0}, "MS"},
        {"column of a yearless palace does nothing", {1, -1, 2, -1, 0, 0}, Column(3), {1, -1, 2, -1, 0, 0}, ""},
        {"column at year level selects a month", {2, -1, 2, 5, 0, 0}, Column(7), {3, -1, 2, 5, 7, 0}, "S"},
        {"column at month level moves the month", {3, -1, 2, 5, 7, 0}, Column(9), {3, -1, 2, 5, 9, 0}, "S"},
        {"centre backs out of the month", {3, -1, 2, 5, 7, 0}, kCentre, {2, -1, 2, 5, 7, 0}, "S"},
        {"centre backs out of the year", {2, -1, 2, 5, 7, 0}, kCentre, {1, -1, 2, -1, 7, 0}, "S"},
        {"centre backs out of the decade", {1, -1, 2, -1, 7, 0}, kCentre, {0, -1, -1, -1, 7, 0}, "S"},
        {"centre at natal does nothing", {0, -1, -1, -1, 0, 0}, kCentre, {0, -1, -1, -1, 0, 0}, ""},
        {"centre clears a highlight first", {2, 4, 2, 5, 0, 0}, kCentre, {2, -1, 2, 5, 0, 0}, "S"},
        {"upper half highlights", {0, -1, -1, -1, 0, 0}, Upper(8), {0, 8, -1, -1, 0, 0}, "S"},
        {"same upper half clears it", {0, 8, -1, -1, 0, 0}, Upper(8), {0, -1, -1, -1, 0, 0}, "S"},
        {"another upper half moves it", {1, 8, 2, -1, 0, 0}, Upper(11), {1, 11, 2, -1, 0, 0}, "S"},
        {"name corner at natal does nothing", {0, -1, -1, -1, 0, 0}, Corner(6), {0, -1, -1, -1, 0, 0}, ""},
        {"name corner returns to natal", {3, 4, 2, 5, 7, 0}, Corner(6), {0, -1, -1, -1, 7, 0}, "S"},
        {"name corner from a decade", {1, -1, 2, -1, 0, 0}, Corner(0), {0, -1, -1, -1, 0, 0}, "S"},
        {"strip toggles calendar years", {0, -1, -1, -1, 0, 0}, Strip(1), {0, -1, -1, -1, 0, 1}, "S"},
        {"strip toggles back", {0, -1, -1, -1, 0, 1}, Strip(1), {0, -1, -1, -1, 0, 0}, "S"},
        {"strip of a yearly palace at decade level", {1, -1, 2, -1, 0, 0}, Strip(5), {1, -1, 2, -1, 0, 1}, "S"},
        {"strip of a yearless palace at decade level", {1, -1, 2, -1, 0, 0}, Strip(4), {1, -1, 2, -1, 0, 0}, ""},
        {"strip is not tested at year level", {2, -1, 2, 5, 0, 0}, Strip(5), {2, -1, 2, 5, 0, 0}, ""},
        {"overlap toggles and steps in one tap", {0, -1, -1, -1, 0, 0}, Overlap(10), {1, -1, 10, -1, 0, 1}, "DS"},
        {"overlap at decade level", {1, -1, 2, -1, 0, 0}, Overlap(0), {2, -1, 2, 0, 0, 1}, "MS"},
        {"outside every rectangle", {2, 3, 2, 5, 0, 0}, kOutside, {2, 3, 2, 5, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        ChartState s = StateAt(c.before);
        g_calls.clear();
        const bool repaint = HandleTap(s, c.tap.x, c.tap.y, kRecording);
        EXPECT_EQ(repaint, c.calls[0] != '\0') << c.what;
        EXPECT_EQ(g_calls, c.calls) << c.what;
        EXPECT_EQ(s.periodLevel, c.after.level) << c.what;
        EXPECT_EQ(s.highlightPalace, c.after.highlight) << c.what;
        EXPECT_EQ(s.selectedDecade, c.after.decade) << c.what;
        EXPECT_EQ(s.selectedYear, c.after.year) << c.what;
        EXPECT_EQ(s.selectedMonth, c.after.month) << c.what;
        EXPECT_EQ(s.showCalendarYears, c.after.calendarYears) << c.what;
    }
}

TEST(TapHandler, RectanglesExcludeTheirRightAndBottomEdges)
{
    const Point o = cellOrigin[0];
    ChartState s = StateAt({0, -1, -1, -1, 0, 0});
    g_calls.clear();
    // (x + 57, y + 10) is just right of the upper half; (x + 55, y + 40) just right of the column.
    EXPECT_FALSE(HandleTap(s, o.x + 57, o.y + 10, kRecording));
    EXPECT_FALSE(HandleTap(s, o.x + 55, o.y + 40, kRecording));
    EXPECT_TRUE(HandleTap(s, o.x + 56, o.y + 29, kRecording));
    EXPECT_EQ(s.highlightPalace, 0);
}

}  // namespace
}  // namespace twf
