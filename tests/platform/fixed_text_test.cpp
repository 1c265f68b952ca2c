#include <gtest/gtest.h>

#include "model/fixed_text.h"

namespace twf {
namespace {

TEST(FixedText, AssignCutsAtCapacityWithoutSplittingASurrogatePair)
{
    FixedText<3> t;
    t.assign(u"ab\U00020000c");  // the pair would straddle the cut at 3 units
    EXPECT_EQ(t.view(), u"ab");
    t.assign(u"a\U00020000c");
    EXPECT_EQ(t.view(), u"a\U00020000");
}

TEST(FixedText, FirstCharactersCountsPairsAsOneCharacter)
{
    EXPECT_EQ(FirstCharacters(u"\U00020000\U00020001xyz", 3), u"\U00020000\U00020001x");
    EXPECT_EQ(FirstCharacters(u"abc", 10), u"abc");
    EXPECT_EQ(FirstCharacters(u"", 2), u"");
}

}  // namespace
}  // namespace twf
