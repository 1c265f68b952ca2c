// The double hour a chart is cast in, named beside the correction when the correction moves the
// clock time entered into another one. The corrected moments are those of CastPreview's tests.

#include "dateentry/cast_hour.h"

#include <gtest/gtest.h>

#include "calendar/places.h"
#include "support/moments.h"

namespace twf {
namespace {

using test::Moment;

BirthMomentChoice At(std::u16string_view name, int correction)
{
    BirthMomentChoice choice;
    choice.correction = static_cast<BirthCorrection>(correction);
    if (const Place* place = FindPlace(name)) {
        choice.place.name.assign(place->name);
        choice.place.longitude = place->longitude;
        choice.place.latitude = place->latitude;
        choice.place.timeZone.assign(place->timeZone);
    }
    return choice;
}

DateEntryFields Entered(int y, int mo, int d, int h, int mi) { return FieldsForMoment(Moment(y, mo, d, h, mi), 0); }

TEST(CastHourText, NamesTheDoubleHourOnlyWhenTheCorrectionMovesIt)
{
    struct Case {
        const char* what;
        DateEntryFields fields;
        BirthMomentChoice birth;
        std::u16string_view text;
    };
    const Case cases[] = {
        {"Ürümqi 12:00 is 09:41 by the sun: 巳, not 午", Entered(1993, 1, 15, 12, 0), At(u"烏魯木齊", 2),
         u"實際命時：巳時"},
        {"Beijing 10:00 under daylight saving is 08:48 by the sun", Entered(1988, 6, 1, 10, 0), At(u"北京", 2),
         u"實際命時：辰時"},
        {"without daylight saving 09:00: 巳 still", Entered(1988, 6, 1, 10, 0), At(u"北京", 1), u""},
        {"back across midnight into the late 子 hour", Entered(1988, 6, 1, 0, 30), At(u"北京", 1), u"實際命時：夜子"},
        {"Ürümqi 00:30 is 22:11 of the day before: 亥", Entered(1993, 1, 15, 0, 30), At(u"烏魯木齊", 2),
         u"實際命時：亥時"},
        {"the clock kept: nothing moves", Entered(1993, 1, 15, 12, 0), At(u"烏魯木齊", 0), u""},
        {"no place", Entered(1993, 1, 15, 12, 0), BirthMomentChoice{}, u""},
        {"a correction needs a place", Entered(1993, 1, 15, 12, 0), At(u"", 2), u""},
        {"not a date", Entered(2001, 2, 29, 10, 0), At(u"北京", 2), u""},
        {"not an hour", Entered(1993, 1, 15, 25, 0), At(u"北京", 2), u""},
    };
    for (const Case& c : cases) EXPECT_EQ(CastHourText(c.fields, c.birth), c.text) << c.what;
}

}  // namespace
}  // namespace twf
