#include "view/birth_moment_caption.h"

#include <gtest/gtest.h>

#include "support/moments.h"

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

}  // namespace
}  // namespace twf
