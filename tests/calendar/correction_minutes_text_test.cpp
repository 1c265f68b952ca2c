/*
 * Compares the correction text with a table: zero has no sign, positive minutes take a plus,
 * negative ones take U+2212 instead of the ASCII hyphen, and INT_MIN has a magnitude no int can
 * hold.
 */
#include "calendar/correction_minutes_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace twf {
namespace {

TEST(CorrectionMinutesText, SignsTheMinutesWithTheMinusSignOrAPlus)
{
    struct Case {
        int minutes;
        std::u16string_view text;
    };
    const Case cases[] = {
        {-73, u"\u221273分"},
        {-1, u"\u22121分"},
        {0, u"0分"},
        {12, u"+12分"},
        {1439, u"+1439分"},
        {-1440, u"\u22121440分"},
        {INT_MIN, u"\u22122147483648分"},
    };
    for (const Case& c : cases) EXPECT_EQ(CorrectionMinutesText(c.minutes), c.text) << c.minutes;
}

}  // namespace
}  // namespace twf
