#include "calendar/zone_source.h"

#include <gtest/gtest.h>

#include <string>

namespace twf {
namespace {

// Seconds since 1970-01-01 00:00 of a date and time.
constexpr int64_t At(int64_t days, int hour, int minute = 0) { return days * 86400 + hour * 3600 + minute * 60; }

// Lines as the tz source writes them, in the compact form of tzdata.zi and in the long one.
constexpr std::string_view kSource = R"(# version test
R PH 1945 o - N 30 24 0 S
Z Asia/Manila -15:56:8 - LMT 1844 D 31
8:3:52 - LMT 1899 S 6 4u
8 PH P%sT 1942 F 11 24
9 - JST 1945 Mar 4
8 PH P%sT
Zone Europe/Test 0:30 - LMT 1950 Apr lastSun 2:00s
1 - CET 1960 Oct Sun>=8 1:30u
1 - CET 1970 Mar Sat<=7 # a comment
2 - EET
Z Broken/Zone 1 - X 1990 Smarch 1
2 - Y
Z Cut/Short 1 - X 1990
L Asia/Manila Asia/Alias
L Asia/Alias Asia/Second_Alias
)";

TEST(ZoneSource, ReadsAZonesLinesAndTheirEnds)
{
    const std::optional<std::vector<ZoneSourceLine>> manila = FindZoneSource(kSource, "Asia/Manila");
    ASSERT_TRUE(manila);
    ASSERT_EQ(manila->size(), 5u);
    EXPECT_EQ((*manila)[0].standardOffsetSeconds, -(15 * 3600 + 56 * 60 + 8));
    EXPECT_EQ((*manila)[1].standardOffsetSeconds, 8 * 3600 + 3 * 60 + 52);
    EXPECT_EQ((*manila)[1].endClock, ZoneClockKind::Universal);
    EXPECT_EQ((*manila)[1].endLocalSeconds, At(-25684, 4));  // 1899-09-06 04:00
    EXPECT_EQ((*manila)[2].endLocalSeconds, At(-10185, 0));  // 1942-02-11 24:00 is the 12th's 00:00
    EXPECT_EQ((*manila)[3].standardOffsetSeconds, 9 * 3600);
    EXPECT_EQ((*manila)[3].endClock, ZoneClockKind::Wall);
    EXPECT_EQ((*manila)[3].endLocalSeconds, At(-9069, 0));  // 1945-03-04
    EXPECT_FALSE((*manila)[4].hasEnd);

    const std::optional<std::vector<ZoneSourceLine>> test = FindZoneSource(kSource, "Europe/Test");
    ASSERT_TRUE(test);
    ASSERT_EQ(test->size(), 4u);
    EXPECT_EQ((*test)[0].endClock, ZoneClockKind::Standard);
    EXPECT_EQ((*test)[0].endLocalSeconds, At(-7186, 2));      // the last Sunday of April 1950: the 30th
    EXPECT_EQ((*test)[1].endLocalSeconds, At(-3371, 1, 30));  // the first Sunday from 8 October 1960: the 9th
    EXPECT_EQ((*test)[2].endLocalSeconds, At(65, 0));         // the last Saturday up to 7 March 1970: the 7th
    EXPECT_EQ((*test)[3].standardOffsetSeconds, 2 * 3600);
}

TEST(ZoneSource, FollowsLinksAndRefusesWhatDoesNotRead)
{
    const std::optional<std::vector<ZoneSourceLine>> alias = FindZoneSource(kSource, "Asia/Second_Alias");
    ASSERT_TRUE(alias);
    EXPECT_EQ(alias->size(), 5u);
    EXPECT_FALSE(FindZoneSource(kSource, "Broken/Zone"));  // no month "Smarch"
    EXPECT_FALSE(FindZoneSource(kSource, "Cut/Short"));    // the text ends inside the zone
    EXPECT_FALSE(FindZoneSource(kSource, "Asia/Atlantis"));
    EXPECT_FALSE(FindZoneSource("", "Asia/Manila"));
    EXPECT_FALSE(FindZoneSource("Z Asia/Manila 8 - X 1999 Ju 1\n8 - Y\n", "Asia/Manila"));  // Ju: June or July
    // A link that runs in a circle ends.
    EXPECT_FALSE(FindZoneSource("L A B\nL B A\n", "A"));
}

}  // namespace
}  // namespace twf
