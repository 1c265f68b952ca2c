#pragma once
// The recompute cycle: read the present moment, convert it and the birth moment, place the chart.

#include "calendar/lunar_calendar.h"
#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "platform/clock.h"
#include "platform/message_box.h"

namespace twf {

// Converts the present moment (for the present lunar year), then `birth`, and places the chart.
// Reports a failed conversion with kConversionFailedMessage; a failed birth conversion leaves the
// whole previous chart in place (only the present moment and its lunar year are taken). Returns
// whether the birth moment converted. Allocates nothing.
bool Recompute(ChartState& state, const ChartSettings& settings, const Clock& clock, MessageBox& messages,
               const SystemTime& birth) noexcept;

// What the recomputes of one chart have said of a trouble that lasts while the chart does (a
// birthplace whose zone cannot serve the cast), kept beside the chart state by a caller that
// recomputes one chart again and again (the window: each hour step), so that the trouble is said
// once: again only when the zone or the correction changes, or after a zone that served. The
// status area goes on saying it.
struct RecomputeNotices {
    TimeZoneName zoneProblemSaid{};  // empty: nothing said, or the zone served
    BirthCorrection zoneProblemSaidUnder = BirthCorrection::None;
};
// Recompute that says what `notices` holds as said no more, and keeps it up to date.
bool Recompute(ChartState& state, const ChartSettings& settings, const Clock& clock, MessageBox& messages,
               const SystemTime& birth, RecomputeNotices& notices) noexcept;

// The present moment converted once, for a caller that casts many charts at the same present
// moment (the command line's batch): the lunar year it gives the chart state.
struct PresentMoment {
    SystemTime nowTime{};
    LunarConversion conversion;
    int16_t lunarYear = 0;  // when converted
};
PresentMoment ConvertPresentMoment(const SystemTime& now) noexcept;

// Recompute at a present moment converted beforehand: the same cycle, without reading a clock.
bool Recompute(ChartState& state, const ChartSettings& settings, const PresentMoment& present, MessageBox& messages,
               const SystemTime& birth) noexcept;

}  // namespace twf
