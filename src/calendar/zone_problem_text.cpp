#include "calendar/zone_problem_text.h"

#include <cstdio>
#include <cstdlib>
#include <forward_list>
#include <mutex>
#include <string>

namespace twf {
namespace {

// What the sentence says after the zone's name, by what went wrong and the correction chosen.
enum class Problem : uint8_t { Unknown, NoDaylightKnown, NoDaylightTakenOff, NoSolarTime, SolarFromStandard };

Problem ProblemOf(CorrectionStatus status, BirthCorrection correction) noexcept
{
    if (status == CorrectionStatus::UnknownZone) return Problem::Unknown;
    if (status == CorrectionStatus::StandardOffsetOnly) return Problem::SolarFromStandard;
    switch (correction) {
        case BirthCorrection::None:
            return Problem::NoDaylightKnown;
        case BirthCorrection::DaylightSaving:
            return Problem::NoDaylightTakenOff;
        case BirthCorrection::TrueSolarTime:
            break;
    }
    return Problem::NoSolarTime;
}

// "UTC+8", "UTC+5:30", "UTC−3:30".
std::u16string UtcText(int32_t offsetSeconds)
{
    const int32_t minutes = std::abs(offsetSeconds) / 60;
    char digits[16];
    const int length = minutes % 60 == 0 ? std::snprintf(digits, sizeof digits, "%d", minutes / 60)
                                         : std::snprintf(digits, sizeof digits, "%d:%02d", minutes / 60, minutes % 60);
    std::u16string text = offsetSeconds < 0 ? u"UTC−" : u"UTC+";
    text.append(digits, digits + (length > 0 ? length : 0));
    return text;
}

std::u16string Compose(std::string_view zone, Problem problem, int32_t standardOffsetSeconds)
{
    std::u16string text = u"時區 ";
    text.append(zone.begin(), zone.end());
    switch (problem) {
        case Problem::Unknown:
            return text + u" 不在本機的時區資料中：本盤按鐘點起盤，未作校正。";
        case Problem::NoDaylightKnown:
            return text + u" 的資料檔無法讀取：無從得知出生時是否行夏令時。";
        case Problem::NoDaylightTakenOff:
            return text + u" 的資料檔無法讀取：未能扣除夏令，本盤按鐘點起盤。";
        case Problem::NoSolarTime:
            return text + u" 的資料檔無法讀取：未能推算真太陽時，本盤按鐘點起盤。";
        case Problem::SolarFromStandard:
            break;
    }
    return text + u" 的資料檔無法讀取：真太陽時按該區現行標準時 " + UtcText(standardOffsetSeconds) +
           u" 推算，未計當時的夏令時或時區變更。";
}

struct Sentence {
    TimeZoneName zone{};
    Problem problem = Problem::Unknown;
    int32_t standardOffsetSeconds = 0;
    std::u16string text;
};

}  // namespace

std::u16string_view ZoneProblemMessage(const CastMoment& cast, const BirthPlace& place,
                                       BirthCorrection correction) noexcept
{
    if (cast.status != CorrectionStatus::UnknownZone && cast.status != CorrectionStatus::ZoneUnreadable &&
        cast.status != CorrectionStatus::StandardOffsetOnly)
        return {};
    const Problem problem = ProblemOf(cast.status, correction);
    int32_t standard = 0;
    if (problem == Problem::SolarFromStandard)
        standard = ReadZoneClock(place.timeZone.view(), cast.moment).presentStandardOffsetSeconds.value_or(0);
    // Sentences are kept for the run, in a list whose entries never move.
    static std::mutex mutex;
    static std::forward_list<Sentence> sentences;
    const std::lock_guard<std::mutex> lock(mutex);
    for (const Sentence& s : sentences)
        if (s.zone == place.timeZone && s.problem == problem && s.standardOffsetSeconds == standard) return s.text;
    try {
        sentences.push_front({place.timeZone, problem, standard, Compose(place.timeZone.view(), problem, standard)});
        return sentences.front().text;
    } catch (...) {
        return u"時區資料無法讀取：本盤按鐘點起盤。";
    }
}

std::u16string_view ZoneProblemMessage(const SystemTime& entered, const BirthPlace& place,
                                       BirthCorrection correction) noexcept
{
    return ZoneProblemMessage(CastBirthMoment(entered, place, correction), place, correction);
}

}  // namespace twf
