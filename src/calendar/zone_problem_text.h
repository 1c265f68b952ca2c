#pragma once
// What the program says when a birthplace's zone cannot serve a cast: one sentence that names the
// zone and says how the chart is cast instead.

#include <string_view>

#include "calendar/birth_moment.h"
#include "model/birth_place.h"

namespace twf {

// The sentence for a cast whose status is UnknownZone, ZoneUnreadable or StandardOffsetOnly;
// empty for any other. The text stays valid for the whole run, as a message box's text must: each
// zone's sentence is made once.
std::u16string_view ZoneProblemMessage(const CastMoment& cast, const BirthPlace& place,
                                       BirthCorrection correction) noexcept;
// The same for the clock time `entered`, cast here.
std::u16string_view ZoneProblemMessage(const SystemTime& entered, const BirthPlace& place,
                                       BirthCorrection correction) noexcept;

}  // namespace twf
