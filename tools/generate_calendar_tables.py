#!/usr/bin/python3
"""Generates src/calendar/calendar_tables.cpp: the lunar month table, the January-first table and
the sectional solar-term table of 1900 to 2037, reckoned for China Standard Time (UTC+8), plus the
two small stem tables of the pillars.

Run from anywhere with the interpreter that has PyEphem (python3-ephem):

    /usr/bin/python3 tools/generate_calendar_tables.py [OUTPUT]

OUTPUT defaults to src/calendar/calendar_tables.cpp of this repository. The build never runs this
script; its output is committed.

Rules of the Chinese calendar applied here:
  - a month begins on the day (UTC+8) that holds the new moon;
  - the month that holds the winter solstice (冬至) is month 11;
  - when 13 months lie from one month 11 up to the next, the first of them after month 11 that
    holds no principal term (中氣) is the leap month and repeats the number of the month before;
  - a solar term's moment is the instant the Sun's apparent ecliptic longitude reaches a multiple
    of 15°, written to the nearest minute of UTC+8.
"""

import datetime
import math
import os
import sys

import ephem

FIRST_YEAR = 1900
MONTH_ROWS = 137        # Gregorian years 1900..2036
MONTH_SLOTS = 15
JANUARY_FIRST = 138     # Gregorian years 1900..2037
TERM_YEARS = 136        # solar-term years 1900..2035
UTC8 = 8.0 / 24.0       # days
# ephem.Date counts days from 1899-12-31 12:00 UT.
EPHEM_EPOCH = datetime.datetime(1899, 12, 31, 12)
TROPICAL_YEAR = 365.2422

# Longitudes of the twelve sectional terms (節), from 立春 to 小寒.
SECTIONAL_LONGITUDES = [315, 345, 15, 45, 75, 105, 135, 165, 195, 225, 255, 285]
WINTER_SOLSTICE = 270


def sun_longitude(d):
    """Apparent geocentric ecliptic longitude of the Sun in degrees at ephem date d."""
    sun = ephem.Sun(d)
    equatorial = ephem.Equatorial(sun.g_ra, sun.g_dec, epoch=d)
    return math.degrees(ephem.Ecliptic(equatorial, epoch=d).lon)


def term_moment(longitude, guess):
    """The ephem date (UT) at which the Sun reaches `longitude`, searched from `guess`."""
    d = float(guess)
    for _ in range(60):
        miss = (sun_longitude(d) - longitude + 180.0) % 360.0 - 180.0
        step = -miss / 360.0 * TROPICAL_YEAR
        d += step
        if abs(step) < 1e-8:
            return d
    raise RuntimeError("term search did not converge at longitude %d" % longitude)


def all_terms(first, last):
    """Every term (multiple of 15°) between two ephem dates, as (longitude, ephem date) pairs."""
    terms = []
    d = float(first)
    while d < float(last):
        now = sun_longitude(d)
        target = (math.floor(now / 15.0) + 1) * 15 % 360
        ahead = (target - now) % 360.0
        moment = term_moment(target, d + ahead / 360.0 * TROPICAL_YEAR)
        terms.append((target, moment))
        d = moment + 1.0
    return terms


def local_moment(d):
    """The exact UTC+8 datetime of ephem date d."""
    return EPHEM_EPOCH + datetime.timedelta(days=float(d) + UTC8)


def local_minute(d):
    """The UTC+8 datetime of ephem date d, rounded to the nearest minute."""
    return EPHEM_EPOCH + datetime.timedelta(minutes=round((float(d) + UTC8) * 1440.0))


def new_moon_days(first, last):
    """The UTC+8 civil dates of the new moons between two ephem dates, with the exact moments."""
    days = []
    d = ephem.next_new_moon(first)
    while float(d) < float(last):
        days.append((local_moment(d).date(), local_moment(d)))
        d = ephem.next_new_moon(d + 1)
    return days


class Month:
    def __init__(self, start, end):
        self.start = start      # first day (UTC+8)
        self.end = end          # first day of the next month
        self.number = 0
        self.leap = False
        self.year = 0           # lunar year: the Gregorian year in which its month 1 begins

    @property
    def length(self):
        return (self.end - self.start).days

    def holds(self, day):
        return self.start <= day < self.end

    def code(self):
        if self.length not in (29, 30):
            raise RuntimeError("month of %d days from %s" % (self.length, self.start))
        return self.number + (20 if self.length == 30 else 0) + (40 if self.leap else 0)


def build_months(moons, terms):
    months = [Month(moons[i][0], moons[i + 1][0]) for i in range(len(moons) - 1)]
    principal_days = [local_moment(m).date() for lon, m in terms if lon % 30 == 0]
    solstice_days = [local_moment(m).date() for lon, m in terms if lon == WINTER_SOLSTICE]

    def index_holding(day):
        for i, month in enumerate(months):
            if month.holds(day):
                return i
        return None

    elevenths = [index_holding(day) for day in solstice_days]
    elevenths = [i for i in elevenths if i is not None]
    for a, b in zip(elevenths, elevenths[1:]):
        span = months[a:b]
        leap_index = None
        if len(span) == 13:
            for i in range(1, 13):
                if not any(span[i].holds(day) for day in principal_days):
                    leap_index = i
                    break
            if leap_index is None:
                raise RuntimeError("13-month year without a month lacking a principal term")
        elif len(span) != 12:
            raise RuntimeError("%d months between two 11th months" % len(span))
        number = 11
        solstice_year = span[0].start.year if span[0].start.month > 6 else span[0].start.year - 1
        lunar_year = solstice_year
        for i, month in enumerate(span):
            if i == leap_index:
                month.leap = True
            elif i > 0:
                number = number % 12 + 1
            if number == 1 and not month.leap:
                lunar_year = solstice_year + 1
            month.number = number
            month.year = lunar_year
    return [m for m in months if m.number]


def month_table(months):
    rows = []
    january_first = []
    for year in range(FIRST_YEAR, FIRST_YEAR + JANUARY_FIRST):
        day = datetime.date(year, 1, 1)
        first = next(i for i, m in enumerate(months) if m.holds(day))
        m = months[first]
        january_first.append(m.year * 10000 + m.number * 100 + (day - m.start).days + 1)
        if year >= FIRST_YEAR + MONTH_ROWS:
            continue
        row = []
        i = first
        while months[i].year <= year:
            row.append(months[i].code())
            i += 1
        if len(row) > MONTH_SLOTS:
            raise RuntimeError("row %d needs %d slots" % (year, len(row)))
        rows.append(row + [0] * (MONTH_SLOTS - len(row)))
    return rows, january_first


def sectional_table(terms):
    by_year = {}
    for lon, moment in terms:
        if lon not in SECTIONAL_LONGITUDES:
            continue
        k = SECTIONAL_LONGITUDES.index(lon)
        t = local_minute(moment)
        # 小寒 falls in January of the next Gregorian year; every other term in its own year.
        term_year = t.year - 1 if k == 11 else t.year
        by_year[(term_year, k)] = t
    table = []
    for year in range(FIRST_YEAR, FIRST_YEAR + TERM_YEARS):
        for k in range(12):
            t = by_year[(year, k)]
            table.append(t.month * 1000000 + t.day * 10000 + t.hour * 100 + t.minute)
    return table


def stem_tables():
    """The 寅-month stem of a year and the 子-hour stem of a day, indexed by stem (庚 first).
    By the rules 甲己 → 丙寅, 乙庚 → 戊寅, … and 甲己 → 甲子, 乙庚 → 丙子, …, counted 甲 first."""
    month_start = []
    rat_hour = []
    for stem in range(10):
        jia_first = (stem + 6) % 10
        month_start.append(((jia_first % 5) * 2 + 2 + 4) % 10)
        rat_hour.append(((jia_first % 5) * 2 + 4) % 10)
    return month_start, rat_hour


# Values known from published almanacs; a mismatch stops the run.
KNOWN_ROWS = {
    1900: [32, 1, 22, 3, 4, 25, 6, 27, 28, 48, 29, 30, 11, 32, 0],
    1984: [31, 32, 21, 2, 23, 24, 5, 6, 27, 8, 9, 30, 50, 31, 32],
    2000: [31, 12, 21, 22, 3, 4, 25, 6, 7, 28, 9, 30, 31, 12, 0],
    2033: [32, 1, 22, 3, 4, 25, 6, 27, 8, 29, 30, 31, 51, 32, 0],
    2034: [51, 32, 1, 22, 3, 4, 25, 6, 27, 8, 29, 30, 11, 32, 0],
}
KNOWN_JANUARY_FIRST = {1900: 18991201, 2000: 19991125}
KNOWN_TERMS = {0: 2041352, 1: 3060822, 2: 4051353, 84 * 12: 2042319, 100 * 12: 2042040,
               1621: 3060221, 1631: 1060243}
KNOWN_MONTH_START = [8, 0, 2, 4, 6, 8, 0, 2, 4, 6]
KNOWN_RAT_HOUR = [6, 8, 0, 2, 4, 6, 8, 0, 2, 4]


def check(rows, january_first, terms, month_start, rat_hour):
    faults = []
    for year, row in KNOWN_ROWS.items():
        if rows[year - FIRST_YEAR] != row:
            faults.append("row %d: %s" % (year, rows[year - FIRST_YEAR]))
    for year, value in KNOWN_JANUARY_FIRST.items():
        if january_first[year - FIRST_YEAR] != value:
            faults.append("January first %d: %d" % (year, january_first[year - FIRST_YEAR]))
    for r, value in KNOWN_TERMS.items():
        if terms[r] != value:
            faults.append("term entry %d: %d" % (r, terms[r]))
    if month_start != KNOWN_MONTH_START:
        faults.append("month stems: %s" % month_start)
    if rat_hour != KNOWN_RAT_HOUR:
        faults.append("rat hour stems: %s" % rat_hour)
    return faults


def report_near_midnight(moons):
    """New moons within a quarter hour of midnight UTC+8: where the day of a month start depends
    on the time zone the calendar is reckoned in."""
    for day, moment in moons:
        minutes = moment.hour * 60 + moment.minute + moment.second / 60.0
        if FIRST_YEAR <= day.year <= 2037 and (minutes < 15 or minutes > 1425):
            sys.stderr.write("new moon near midnight UTC+8: %s\n" % moment.strftime("%Y-%m-%d %H:%M:%S"))


def emit_rows(lines, values, per_line):
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join("%d" % v for v in values[i:i + per_line]) + ",")


def render(rows, january_first, terms, month_start, rat_hour):
    lines = [
        "// Generated by tools/generate_calendar_tables.py; do not edit by hand.",
        "// Regenerate: /usr/bin/python3 tools/generate_calendar_tables.py src/calendar/calendar_tables.cpp",
        "// New moons and solar terms computed with PyEphem for China Standard Time (UTC+8).",
        "",
        '#include "calendar/calendar_tables.h"',
        "",
        "namespace twf {",
        "",
        "// Row Y − 1900: the MonthCodes from the month in progress on 1 January of Y to month 12 of",
        "// lunar year Y; 0 pads the unused slots.",
        "const std::array<std::array<MonthCode, kMonthSlots>, kLunarMonthRows> LunarMonthTable{{",
    ]
    for year, row in zip(range(FIRST_YEAR, FIRST_YEAR + MONTH_ROWS), rows):
        lines.append("    {%s},  // %d" % (", ".join("%d" % c for c in row), year))
    lines += [
        "}};",
        "",
        "// Entry Y − 1900: the lunar date of 1 January of Y as year × 10000 + month × 100 + day.",
        "const std::array<int32_t, kJanuaryFirstEntries> JanuaryFirstTable{",
    ]
    emit_rows(lines, january_first, 8)
    lines += [
        "};",
        "",
        "// Entry r: the beginning of sectional term r mod 12 (立春 first) of solar-term year",
        "// 1900 + r / 12, as month × 1000000 + day × 10000 + hour × 100 + minute (UTC+8).",
        "const std::array<int32_t, kSectionalTermEntries> SectionalTermTable{",
    ]
    for i in range(0, len(terms), 12):
        lines.append("    " + ", ".join("%d" % v for v in terms[i:i + 12]) + ",  // %d" % (FIRST_YEAR + i // 12))
    lines += [
        "};",
        "",
        "// Stem of the 寅 month of a year, by the year's stem (庚 first).",
        "const std::array<int16_t, 10> MonthStemStartTable{%s};" % ", ".join("%d" % v for v in month_start),
        "",
        "// Stem of the 子 hour of a day, by the day's stem (庚 first).",
        "const std::array<int16_t, 10> RatHourStemTable{%s};" % ", ".join("%d" % v for v in rat_hour),
        "",
        "}  // namespace twf",
        "",
    ]
    return "\n".join(lines)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src", "calendar",
                                                                "calendar_tables.cpp")
    # A margin on both sides: the lunar years of 1900 and 2037 reach into 1898 and 2038.
    first, last = ephem.Date("1898/9/1"), ephem.Date("2039/3/1")
    terms = all_terms(first, last)
    moons = new_moon_days(first, last)
    months = build_months(moons, terms)
    rows, january_first = month_table(months)
    sectional = sectional_table(terms)
    month_start, rat_hour = stem_tables()
    report_near_midnight(moons)
    faults = check(rows, january_first, sectional, month_start, rat_hour)
    if faults:
        sys.stderr.write("values differ from the known ones:\n  " + "\n  ".join(faults) + "\n")
        return 1
    with open(output, "w", encoding="utf-8") as f:
        f.write(render(rows, january_first, sectional, month_start, rat_hour))
    return 0


if __name__ == "__main__":
    sys.exit(main())
