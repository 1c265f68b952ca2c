#include "dateentry/cast_hour.h"

#include <optional>

#include "calendar/chart_cast.h"
#include "dateentry/date_entry_tables.h"

namespace twf {

std::u16string CastHourText(const DateEntryFields& fields, const BirthMomentChoice& birth)
{
    if (birth.correction == BirthCorrection::None || !birth.place.IsSet()) return {};
    const std::optional<SystemTime> entered = EnteredClockMoment(fields);
    if (!entered) return {};
    const SystemTime& moment = *entered;

    const CastMoment cast = CastChartMoment(moment, {birth.place, birth.correction}).cast;
    if (cast.status != CorrectionStatus::Applied && cast.status != CorrectionStatus::StandardOffsetOnly) return {};
    const int enteredItem = HourPickerItemForHour(moment.hour);
    const int castItem = HourPickerItemForHour(cast.moment.hour);
    if (castItem == enteredItem) return {};
    // The picker's item begins with the hour's name: "辰時07:00-08:59", "夜子23:00-23:59".
    return u"實際命時：" + std::u16string(HourPickerItems[static_cast<std::size_t>(castItem)].substr(0, 2));
}

}  // namespace twf
