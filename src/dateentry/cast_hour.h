#pragma once
// The double hour (時辰) a chart will be cast in, told beside the date entry's 時辰 picker when
// the birthplace's correction moves the clock time entered into another one: a Taipei clock's
// 10:00 is 巳時, but 烏魯木齊's true solar time at that clock time is 辰時.

#include <string>

#include "dateentry/birth_moment_preview.h"
#include "dateentry/date_entry_rules.h"

namespace twf {

// "實際命時：辰時" (or "實際命時：早子", "實際命時：夜子"), named as the 時辰 picker names its
// items, when the correction moves the entered moment into another double hour; empty when it
// does not, without a correction, or while the digits are not a valid moment.
std::u16string CastHourText(const DateEntryFields& fields, const BirthMomentChoice& birth);

}  // namespace twf
