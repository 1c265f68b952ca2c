#include "model/lunar_day_name.h"

#include <gtest/gtest.h>

#include <string>

namespace twf {
namespace {

std::u16string Joined(LunarDayName n) { return std::u16string(n.tens) + std::u16string(n.units); }

TEST(LunarDayName, TellingDays)
{
    struct Case {
        int day;
        std::u16string_view name;
    };
    const Case cases[] = {
        {1, u"初一"},  {9, u"初九"},  {10, u"初十"}, {11, u"十一"}, {15, u"十五"}, {19, u"十九"}, {20, u"二十"},
        {21, u"廿一"}, {29, u"廿九"}, {30, u"三十"}, {0, u""},      {31, u""},     {-1, u""},     {100, u""},
    };
    for (const Case& c : cases) EXPECT_EQ(Joined(NameOfLunarDay(c.day)), c.name) << c.day;
}

// Read back as a number, every day's name gives the day: the prefix counts 初 0, 十 10, 廿 20;
// a round ten is its digit before 十.
int ReadDay(LunarDayName n)
{
    const std::u16string_view digits = u"一二三四五六七八九十";
    const std::size_t unit = digits.find(n.units.empty() ? u'?' : n.units[0]);
    if (n.tens == u"初") return static_cast<int>(unit) + 1;
    if (n.tens == u"十") return 10 + static_cast<int>(unit) + 1;
    if (n.tens == u"廿") return 20 + static_cast<int>(unit) + 1;
    if (n.units == u"十") return 10 * (static_cast<int>(digits.find(n.tens[0])) + 1);
    return -1;
}

TEST(LunarDayName, EveryDayReadsBackAsItself)
{
    for (int day = 1; day <= 30; ++day) {
        const LunarDayName n = NameOfLunarDay(day);
        EXPECT_EQ(n.tens.size(), 1U) << day;
        EXPECT_EQ(n.units.size(), 1U) << day;
        EXPECT_EQ(ReadDay(n), day) << day;
    }
}

}  // namespace
}  // namespace twf
