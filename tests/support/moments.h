#pragma once
// Building moments in tests.

#include "platform/system_time.h"

namespace twf::test {

constexpr SystemTime Moment(int year, int month, int day, int hour = 0, int minute = 0)
{
    SystemTime t;
    t.year = static_cast<uint16_t>(year);
    t.month = static_cast<uint16_t>(month);
    t.day = static_cast<uint16_t>(day);
    t.hour = static_cast<uint16_t>(hour);
    t.minute = static_cast<uint16_t>(minute);
    return t;
}

}  // namespace twf::test
