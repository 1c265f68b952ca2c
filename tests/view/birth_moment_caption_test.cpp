#include "view/birth_moment_caption.h"

#include <gtest/gtest.h>

#include "support/moments.h"
#include "support/zone_folder.h"

namespace twf {
namespace {

using test::Moment;

ChartState Corrected(std::u16string_view name, double longitude, int correction, int minutes)
{
    ChartState state;
    state.birthTime = Moment(1988, 6, 1, 10, 0);
    state.birthPlace.name.assign(name);
    state.birthPlace.longitude = longitude;
    state.birthPlace.timeZone.assign("Asia/Shanghai");
    state.birthCorrection = static_cast<BirthCorrection>(correction);
    state.correctionMinutes = static_cast<int16_t>(minutes);
    return state;
}

TEST(BirthMomentCaption, ShowsTheClockTimeThePlaceAndTheOffsetWhileACorrectionIsInForce)
{
    struct Case {
        ChartState state;
        std::u16string_view caption, detail;
    };
    const Case cases[] = {
        {Corrected(u"北京", 116.4, 2, -72), u"北京 10:00 −72分", u"鐘點 1988-06-01 10:00，北京，真太陽時 −72分"},
        {Corrected(u"北京", 116.4, 1, -60), u"北京 10:00 −60分", u"鐘點 1988-06-01 10:00，北京，扣除夏令 −60分"},
        {Corrected(u"", 87.6, 2, 0), u"87.60E 10:00 0分", u"鐘點 1988-06-01 10:00，87.60E，真太陽時 0分"},
        {Corrected(u"", -74.01, 2, 5), u"74.01W 10:00 +5分", u"鐘點 1988-06-01 10:00，74.01W，真太陽時 +5分"},
        {Corrected(u"北京", 116.4, 0, 0), u"", u""},  // no correction chosen
    };
    for (const Case& c : cases) {
        const BirthMomentCaptionTexts texts = BirthMomentCaption(c.state);
        EXPECT_EQ(texts.caption, c.caption);
        EXPECT_EQ(texts.detail, c.detail);
    }

    ChartState noPlace = Corrected(u"北京", 116.4, 2, 0);
    noPlace.birthPlace = BirthPlace{};
    EXPECT_TRUE(BirthMomentCaption(noPlace).caption.empty());
}

// The status area says how a clock time shown twice or never was read, at the end where a long
// place name's shortening leaves it in view; its short form, for a status area too narrow for
// that, keeps what happened and the place's length tells where the name ends.
TEST(BirthMomentCaption, EndsWithHowAClockTimeShownTwiceOrNeverIsRead)
{
    struct Case {
        ClockAmbiguity ambiguity;
        uint8_t daylightSaving;
        std::u16string_view caption, shortCaption, detailEnd;
    };
    const Case cases[] = {
        {ClockAmbiguity::Repeated, 1, u"北京 10:00 −60分　此時刻重複，按夏令時計算", u"北京 10:00 −60分　此時刻重複",
         u"−60分，此時刻重複，按夏令時計算"},
        {ClockAmbiguity::Repeated, 0, u"北京 10:00 −60分　此時刻重複，按變更前時制計算",
         u"北京 10:00 −60分　此時刻重複", u"−60分，此時刻重複，按變更前時制計算"},
        {ClockAmbiguity::Skipped, 0, u"北京 10:00 −60分　此時刻不存在，按變更前時制計算",
         u"北京 10:00 −60分　此時刻不存在", u"−60分，此時刻不存在，按變更前時制計算"},
        {ClockAmbiguity::None, 1, u"北京 10:00 −60分", u"", u"扣除夏令 −60分"},
    };
    for (const Case& c : cases) {
        ChartState state = Corrected(u"北京", 116.4, 1, -60);
        state.clockAmbiguity = c.ambiguity;
        state.daylightSaving = c.daylightSaving;
        const BirthMomentCaptionTexts texts = BirthMomentCaption(state);
        EXPECT_EQ(texts.caption, c.caption);
        EXPECT_EQ(texts.shortCaption, c.shortCaption);
        EXPECT_EQ(texts.caption.substr(0, texts.placeLength), u"北京");
        EXPECT_TRUE(texts.detail.ends_with(c.detailEnd)) << static_cast<int>(c.ambiguity);
    }
}

TEST(BirthMomentCaption, SaysWhenTheZoneCannotBeReadInsteadOfAnOffsetOfNothing)
{
    test::ZoneFolder zones;
    zones.CopyDamaged("Asia/Shanghai", test::ZoneDamage::RandomBytes);
    const BirthMomentCaptionTexts texts = BirthMomentCaption(Corrected(u"北京", 116.4, 1, 0));
    EXPECT_EQ(texts.caption, u"北京 10:00 時區資料無法讀取，按鐘點");
    EXPECT_TRUE(texts.detail.ends_with(u"。時區 Asia/Shanghai 的資料檔無法讀取：未能扣除夏令，本盤按鐘點起盤。"));
}

}  // namespace
}  // namespace twf
