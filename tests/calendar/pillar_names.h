#pragma once
// Pillars in tests, written by their names ("甲子") and looked up in the vocabulary's stem and
// branch tables, so that the tests also hold the calendar to the shared index order.

#include <cstdint>
#include <ostream>
#include <string_view>

#include "calendar/lunar_calendar.h"
#include "model/vocabulary.h"

namespace twf::test {

struct Pillar {
    int stem = -1;
    int branch = -1;
    friend bool operator==(const Pillar&, const Pillar&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Pillar& p)
    {
        return out << "(stem " << p.stem << ", branch " << p.branch << ")";
    }
};

inline Pillar NamedPillar(std::u16string_view name)
{
    Pillar p;
    for (int i = 0; i < 10; ++i)
        if (StemNames[i] == name.substr(0, 1)) p.stem = i;
    for (int i = 0; i < 12; ++i)
        if (BranchNames[i] == name.substr(1, 1)) p.branch = i;
    return p;
}

inline Pillar YearPillar(const FourPillars& p) { return {p.yearStem, p.yearBranch}; }
inline Pillar MonthPillar(const FourPillars& p) { return {p.monthStem, p.monthBranch}; }
inline Pillar DayPillar(const FourPillars& p) { return {p.dayStem, p.dayBranch}; }
inline Pillar HourPillar(const FourPillars& p) { return {p.hourStem, p.hourBranch}; }

// The sexagenary day of a Julian Day Number, 庚申 first: JDN 2451545 (1 January 2000) is 戊午, 58.
constexpr int SexagenaryDay(int32_t jdn) { return static_cast<int>((jdn + 53) % 60); }

}  // namespace twf::test
