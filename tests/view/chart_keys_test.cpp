#include <gtest/gtest.h>

#include <string>

#include "view/chart_keys.h"

namespace twf {
namespace {

// Records which period operations a key ran, in order: D decade years, M year months, S series.
std::string g_calls;
const PeriodOperations kRecording{
    [](ChartState&) noexcept { g_calls += 'D'; },
    [](ChartState&) noexcept { g_calls += 'M'; },
    [](ChartState&) noexcept { g_calls += 'S'; },
};

enum : int { Zi, Chou, Yin, Mao, Chen, Si, Wu, Wei, Shen, You, Xu, Hai };

TEST(ChartKeys, ArrowsMoveOverTheRingAsThePalacesLieOnTheScreen)
{
    struct Case {
        int from;
        ChartKey arrow;
        int to;
    };
    const Case cases[] = {
        {Si, ChartKey::Right, Wu},   {Wu, ChartKey::Right, Wei}, {Shen, ChartKey::Right, Shen},  // the edge stops it
        {Shen, ChartKey::Down, You}, {Xu, ChartKey::Down, Hai},  {Hai, ChartKey::Left, Zi},
        {Zi, ChartKey::Left, Chou},  {Yin, ChartKey::Up, Mao},   {Mao, ChartKey::Up, Chen},
        {Chou, ChartKey::Up, Wu},    {Wei, ChartKey::Down, Zi},  {Chen, ChartKey::Right, You},  // across the centre
        {Xu, ChartKey::Left, Mao},   {Si, ChartKey::Up, Si},     {Yin, ChartKey::Left, Yin},
        {Si, ChartKey::Enter, Si},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PalaceAfterArrow(c.from, c.arrow), c.to) << c.from << " " << static_cast<int>(c.arrow);
}

struct Selection {
    int level, highlight, decade, year, month;
};

ChartState StateAt(const Selection& sel)
{
    ChartState s;
    s.lifePalace = Yin;
    s.periodLevel = static_cast<int16_t>(sel.level);
    s.highlightPalace = static_cast<int16_t>(sel.highlight);
    s.selectedDecade = static_cast<int16_t>(sel.decade);
    s.selectedYear = static_cast<int16_t>(sel.year);
    s.selectedMonth = static_cast<int16_t>(sel.month);
    // A decade whose ten years leave 卯 and 辰 empty.
    for (int p = 0; p < kPalaceCount; ++p)
        s.decadeYear[p] = static_cast<int16_t>(p == Mao || p == Chen ? -1 : 2000 + p);
    return s;
}

TEST(ChartKeys, EnterStepsDownAsATapWouldAndBackspaceStepsBack)
{
    struct Case {
        const char* what;
        Selection before;
        ChartKey key;
        Selection after;
        const char* calls;  // "" means nothing changed and no repaint
    };
    const Case cases[] = {
        {"the first arrow highlights the life palace", {0, -1, -1, -1, 0}, ChartKey::Left, {0, Yin, -1, -1, 0}, ""},
        {"an arrow moves the highlight", {1, Yin, Wu, -1, 0}, ChartKey::Up, {1, Mao, Wu, -1, 0}, ""},
        {"an arrow against the edge changes nothing", {0, Si, -1, -1, 0}, ChartKey::Up, {0, Si, -1, -1, 0}, ""},
        {"enter at natal chooses the decade", {0, Wu, -1, -1, 0}, ChartKey::Enter, {1, Wu, Wu, -1, 0}, "DS"},
        {"enter at the decade chooses the year", {1, Shen, Wu, -1, 0}, ChartKey::Enter, {2, Shen, Wu, Shen, 0}, "MS"},
        {"enter on a yearless palace does nothing", {1, Mao, Wu, -1, 0}, ChartKey::Enter, {1, Mao, Wu, -1, 0}, ""},
        {"enter at the year chooses the month", {2, Xu, Wu, Shen, 0}, ChartKey::Enter, {3, Xu, Wu, Shen, Xu}, "S"},
        {"enter at the month moves it", {3, Zi, Wu, Shen, Xu}, ChartKey::Enter, {3, Zi, Wu, Shen, Zi}, "S"},
        {"enter without a highlight does nothing", {0, -1, -1, -1, 0}, ChartKey::Enter, {0, -1, -1, -1, 0}, ""},
        {"backspace leaves the month", {3, Zi, Wu, Shen, Xu}, ChartKey::Back, {2, Zi, Wu, Shen, Xu}, "S"},
        {"backspace leaves the year", {2, Zi, Wu, Shen, Xu}, ChartKey::Back, {1, Zi, Wu, -1, Xu}, "S"},
        {"backspace leaves the decade", {1, Zi, Wu, -1, 0}, ChartKey::Back, {0, Zi, -1, -1, 0}, "S"},
        {"backspace at natal clears the highlight", {0, Zi, -1, -1, 0}, ChartKey::Back, {0, -1, -1, -1, 0}, "S"},
        {"backspace at natal without one does nothing", {0, -1, -1, -1, 0}, ChartKey::Back, {0, -1, -1, -1, 0}, ""},
    };
    for (const Case& c : cases) {
        ChartState s = StateAt(c.before);
        g_calls.clear();
        const bool changed = HandleChartKey(s, c.key, kRecording);
        const ChartState expected = StateAt(c.after);
        EXPECT_EQ(s.periodLevel, expected.periodLevel) << c.what;
        EXPECT_EQ(s.highlightPalace, expected.highlightPalace) << c.what;
        EXPECT_EQ(s.selectedDecade, expected.selectedDecade) << c.what;
        EXPECT_EQ(s.selectedYear, expected.selectedYear) << c.what;
        EXPECT_EQ(s.selectedMonth, expected.selectedMonth) << c.what;
        EXPECT_EQ(g_calls, c.calls) << c.what;
        const bool moved = c.before.highlight != c.after.highlight;
        EXPECT_EQ(changed, std::string(c.calls) != "" || moved) << c.what;
    }
}

}  // namespace
}  // namespace twf
