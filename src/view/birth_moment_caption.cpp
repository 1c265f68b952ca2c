#include "view/birth_moment_caption.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "calendar/birth_moment.h"
#include "calendar/clock_ambiguity_text.h"
#include "calendar/correction_minutes_text.h"
#include "calendar/zone_problem_text.h"

namespace twf {

namespace {

std::u16string Ascii(const char* format, auto... values)
{
    std::array<char, 40> digits{};
    const int length = std::snprintf(digits.data(), digits.size(), format, values...);
    return std::u16string(digits.data(), digits.data() + (length > 0 ? length : 0));
}

// The place's name, or its longitude for one given by hand: "121.53E".
std::u16string PlaceText(const BirthPlace& place)
{
    if (!place.name.empty()) return std::u16string(place.name.view());
    return Ascii("%.2f%c", std::fabs(place.longitude), place.longitude < 0 ? 'W' : 'E');
}

}  // namespace

BirthMomentCaptionTexts BirthMomentCaption(const ChartState& state)
{
    BirthMomentCaptionTexts texts;
    if (state.birthCorrection == BirthCorrection::None || !state.birthPlace.IsSet()) return texts;
    const SystemTime& entered = state.birthTime;
    const std::u16string place = PlaceText(state.birthPlace);
    texts.placeLength = place.size();
    const std::u16string offset = CorrectionMinutesText(state.correctionMinutes);
    const std::u16string clock = Ascii("%02d:%02d", entered.hour, entered.minute);
    texts.detail =
        u"鐘點 " +
        Ascii("%04d-%02d-%02d %02d:%02d", entered.year, entered.month, entered.day, entered.hour, entered.minute) +
        u"，" + place + u"，" + std::u16string(BirthCorrectionNames[IndexOf(state.birthCorrection)]) + u' ' + offset;
    // A zone whose file cannot be read: the chart is cast by the clock, or for true solar time
    // from the zone's standard time; the whole sentence goes in the detail.
    const CastMoment cast = CastBirthMoment(entered, state.birthPlace, state.birthCorrection);
    if (const std::u16string_view problem = ZoneProblemMessage(cast, state.birthPlace, state.birthCorrection);
        !problem.empty()) {
        const bool solar = cast.status == CorrectionStatus::StandardOffsetOnly;
        texts.caption = place + u' ' + clock + u' ' + (solar ? offset + u"（未計夏令）" : u"時區資料無法讀取，按鐘點");
        texts.detail += u"。" + std::u16string(problem);
        return texts;
    }
    texts.caption = place + u' ' + clock + u' ' + offset;
    // A clock time the birthplace's clock showed twice or never: how it is read.
    if (const std::u16string_view ambiguity = ClockAmbiguityText(state.clockAmbiguity, state.daylightSaving != 0);
        !ambiguity.empty()) {
        texts.caption += u'　';
        texts.shortCaption = texts.caption;
        texts.shortCaption += ambiguity.substr(0, ambiguity.find(u'，'));
        texts.caption += ambiguity;
        texts.detail += u"，";
        texts.detail += ambiguity;
    }
    return texts;
}

}  // namespace twf
