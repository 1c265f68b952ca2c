#include "dateentry/birth_moment_preview.h"

#include <cstdio>
#include <optional>

#include "calendar/birth_moment.h"
#include "calendar/chart_cast.h"
#include "calendar/clock_ambiguity_text.h"
#include "calendar/correction_minutes_text.h"

namespace twf {

namespace {

// "08:47" or, with the date, "05-31 23:47".
std::u16string ClockText(const SystemTime& moment, bool withDate)
{
    std::array<char, 24> digits{};
    const int length = withDate ? std::snprintf(digits.data(), digits.size(), "%02d-%02d %02d:%02d", moment.month,
                                                moment.day, moment.hour, moment.minute)
                                : std::snprintf(digits.data(), digits.size(), "%02d:%02d", moment.hour, moment.minute);
    return std::u16string(digits.data(), digits.data() + (length > 0 ? length : 0));
}

// "（−73分）", "（+12分）", "（0分）", with a remark before the closing bracket.
std::u16string OffsetText(int minutes, std::u16string_view remark = {})
{
    return u"（" + CorrectionMinutesText(minutes) + std::u16string(remark) + u"）";
}

}  // namespace

BirthMomentChoice OpeningBirthChoice(const BirthPlace& chartPlace, const BirthPlace& defaultPlace,
                                     BirthCorrection chartCorrection) noexcept
{
    BirthMomentChoice choice;
    choice.place = chartPlace.IsSet() ? chartPlace : defaultPlace;
    choice.correction = chartCorrection;
    return choice;
}

BirthMomentChoice NewChartBirthChoice(const BirthPlace& defaultPlace, BirthCorrection defaultCorrection) noexcept
{
    BirthMomentChoice choice;
    choice.place = defaultPlace;
    choice.correction = defaultPlace.IsSet() ? defaultCorrection : BirthCorrection::None;
    return choice;
}

std::u16string CastPreview(const DateEntryFields& fields, const BirthMomentChoice& birth)
{
    const std::optional<SystemTime> entered = EnteredClockMoment(fields);
    if (!entered) return {};
    const SystemTime& moment = *entered;

    const BirthCorrection correction = birth.correction;
    std::u16string text(BirthCorrectionNames[IndexOf(correction)]);
    text += u' ';
    if (correction != BirthCorrection::None && !birth.place.IsSet())
        return std::u16string(BirthPreviewCaptions.needPlace);
    if (!birth.place.IsSet()) return text + ClockText(moment, false);

    const CastMoment cast = CastChartMoment(moment, {birth.place, correction}).cast;
    if (cast.status == CorrectionStatus::ZoneUnreadable) return std::u16string(BirthPreviewCaptions.unreadableZone);
    if (cast.status != CorrectionStatus::Applied && cast.status != CorrectionStatus::StandardOffsetOnly)
        return std::u16string(BirthPreviewCaptions.unknownZone);
    if (correction == BirthCorrection::None) {
        text += ClockText(moment, false);
        if (cast.daylightSaving) text += BirthPreviewCaptions.localSummer;
        return text;
    }
    const bool otherDay = cast.moment.day != moment.day || cast.moment.month != moment.month;
    text += ClockText(cast.moment, otherDay);
    text += OffsetText(cast.offsetMinutes, cast.status == CorrectionStatus::StandardOffsetOnly
                                               ? BirthPreviewCaptions.noSummerKnown
                                               : std::u16string_view{});
    // A clock time shown twice or never says how it is read.
    if (const std::u16string_view ambiguity = ClockAmbiguityText(cast.ambiguity, cast.daylightSaving);
        !ambiguity.empty())
        text.append(BirthPreviewCaptions.remarkSeparator).append(ambiguity);
    return text;
}

}  // namespace twf
