#include "view/birth_moment_caption.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "calendar/birth_moment.h"
#include "calendar/correction_minutes_text.h"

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
    const std::u16string offset = CorrectionMinutesText(state.correctionMinutes);
    texts.caption = place + u' ' + Ascii("%02d:%02d", entered.hour, entered.minute) + u' ' + offset;
    texts.detail =
        u"鐘點 " +
        Ascii("%04d-%02d-%02d %02d:%02d", entered.year, entered.month, entered.day, entered.hour, entered.minute) +
        u"，" + place + u"，" + std::u16string(BirthCorrectionNames[IndexOf(state.birthCorrection)]) + u' ' + offset;
    return texts;
}

}  // namespace twf
