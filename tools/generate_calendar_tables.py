#!/usr/bin/python3
"""Generates the calendar engine's constant tables: src/calendar/calendar_tables.cpp (the lunar
month table, the January-first table, the sectional solar-term table and the two small stem tables)
and src/calendar/calendar_years.h (the first year of the tables and the last solar-term year).

The committed tables were made, from the repository's top folder, by

    /usr/bin/python3 tools/generate_calendar_tables.py --last-term-year 2100

It needs PyEphem (Debian's python3-ephem, installed by scripts/deps) and takes a few seconds. The
build never runs it; its output is committed. A report goes to standard error: the time taken, the
cells that differ from the tables found in the output file before it is overwritten, and the new
moons and principal terms that fall within two minutes of midnight.

Options:
    --last-term-year Y   the last solar-term year with all twelve sectional terms (default 2100);
                         the month rows then reach Y + 1 and the January-first table Y + 2
    --output-dir DIR     where the two files go (default src/calendar of this repository)
    --check-only         compute, check and report, but write nothing
    --compare FILE       report the changed cells against this earlier calendar_tables.cpp instead

Rules of the Chinese calendar applied here:
  - a month begins on the civil day that holds the new moon;
  - the month that holds the winter solstice (冬至) is month 11;
  - when 13 months lie from one month 11 up to the next, the first of them after month 11 that
    holds no principal term (中氣) is the leap month and repeats the number of the month before;
  - a solar term's moment is the instant the Sun's apparent ecliptic longitude reaches a multiple
    of 15°.
Civil days for new moons and principal terms are those of UTC+8, except that moments falling from
1912-01-01 to 1928-12-31 take the day of Beijing mean time (UTC+7:45:40, the meridian 116°25′E),
by which the calendar of those years was reckoned. Sectional terms are written at UTC+8 throughout,
rounded to the nearest minute.
"""

import argparse
import datetime
import math
import os
import re
import subprocess
import sys
import textwrap
import time

import ephem

REPOSITORY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
FIRST_YEAR = 1900
MONTH_SLOTS = 15
UTC8 = 8.0 / 24.0  # days
BEIJING_MEAN_TIME = (7 + 45.0 / 60 + 40.0 / 3600) / 24.0  # days; 116°25′E × 4 minutes a degree
MEAN_TIME_FIRST_DAY = datetime.date(1912, 1, 1)
MEAN_TIME_LAST_DAY = datetime.date(1928, 12, 31)
# ephem.Date counts days from 1899-12-31 12:00 UT.
EPHEM_EPOCH = datetime.datetime(1899, 12, 31, 12)
TROPICAL_YEAR = 365.2422
NEAR_MIDNIGHT_MINUTES = 2.0
# The earth-rotation correction of the years after this one is a forecast; a month start that
# hangs on a new moon this close to midnight may still move by a day.
ROTATION_KNOWN_UNTIL = 2035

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


def at_offset(d, offset):
    """The datetime of ephem date d at a fixed offset (days) from UT."""
    return EPHEM_EPOCH + datetime.timedelta(days=float(d) + offset)


def civil_offset(d):
    """The offset by which the calendar reckons the day of moment d: Beijing mean time for the
    moments that fall in 1912..1928 by it, UTC+8 otherwise."""
    mean = at_offset(d, BEIJING_MEAN_TIME).date()
    return BEIJING_MEAN_TIME if MEAN_TIME_FIRST_DAY <= mean <= MEAN_TIME_LAST_DAY else UTC8


def civil_moment(d):
    return at_offset(d, civil_offset(d))


def utc8_minute(d):
    """The UTC+8 datetime of ephem date d, rounded to the nearest minute."""
    return EPHEM_EPOCH + datetime.timedelta(minutes=round((float(d) + UTC8) * 1440.0))


def new_moons(first, last):
    """The new moons between two ephem dates as (civil day, exact civil moment, ephem date)."""
    moons = []
    d = ephem.next_new_moon(first)
    while float(d) < float(last):
        moons.append(civil_new_moon(float(d)))
        d = ephem.next_new_moon(d + 1)
    return moons


def civil_new_moon(d):
    moment = civil_moment(d)
    return (moment.date(), moment, d)


class Month:
    def __init__(self, start, end):
        self.start = start  # first civil day
        self.end = end  # first day of the next month
        self.number = 0
        self.leap = False
        self.year = 0  # lunar year: the Gregorian year in which its month 1 begins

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
    principal_days = [civil_moment(m).date() for lon, m in terms if lon % 30 == 0]
    solstice_days = [civil_moment(m).date() for lon, m in terms if lon == WINTER_SOLSTICE]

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


def month_table(months, month_rows, january_first_entries):
    rows = []
    january_first = []
    starts = []  # (lunar year, month, leap, first day) of every month that a row holds
    for year in range(FIRST_YEAR, FIRST_YEAR + january_first_entries):
        day = datetime.date(year, 1, 1)
        first = next(i for i, m in enumerate(months) if m.holds(day))
        m = months[first]
        january_first.append(m.year * 10000 + m.number * 100 + (day - m.start).days + 1)
        if year >= FIRST_YEAR + month_rows:
            continue
        row = []
        i = first
        while months[i].year <= year:
            row.append(months[i].code())
            if months[i].year == year:
                starts.append((year, months[i].number, months[i].leap, months[i].start))
            i += 1
        if len(row) > MONTH_SLOTS:
            raise RuntimeError("row %d needs %d slots" % (year, len(row)))
        rows.append(row + [0] * (MONTH_SLOTS - len(row)))
    return rows, january_first, starts


def sectional_table(terms, term_years):
    by_year = {}
    for lon, moment in terms:
        if lon not in SECTIONAL_LONGITUDES:
            continue
        k = SECTIONAL_LONGITUDES.index(lon)
        t = utc8_minute(moment)
        # 小寒 falls in January of the next Gregorian year; every other term in its own year.
        term_year = t.year - 1 if k == 11 else t.year
        by_year[(term_year, k)] = t
    table = []
    for year in range(FIRST_YEAR, FIRST_YEAR + term_years):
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
               135 * 12 + 1: 3060221, 135 * 12 + 11: 1060243}
# Month starts of the 1910s that the published calendars of those years give.
KNOWN_MONTH_STARTS = {(1914, 10, False): datetime.date(1914, 11, 17),
                      (1916, 1, False): datetime.date(1916, 2, 3),
                      (1920, 10, False): datetime.date(1920, 11, 10)}
# Lunar new year's days of published calendars.
KNOWN_NEW_YEARS = {2036: datetime.date(2036, 1, 28), 2050: datetime.date(2050, 1, 23),
                   2100: datetime.date(2100, 2, 9)}
KNOWN_MONTH_START = [8, 0, 2, 4, 6, 8, 0, 2, 4, 6]
KNOWN_RAT_HOUR = [6, 8, 0, 2, 4, 6, 8, 0, 2, 4]


def check(rows, january_first, terms, starts, month_start, rat_hour):
    faults = []
    start_of = {(y, n, leap): day for y, n, leap, day in starts}
    for year, row in KNOWN_ROWS.items():
        if rows[year - FIRST_YEAR] != row:
            faults.append("row %d: %s" % (year, rows[year - FIRST_YEAR]))
    for year, value in KNOWN_JANUARY_FIRST.items():
        if january_first[year - FIRST_YEAR] != value:
            faults.append("January first %d: %d" % (year, january_first[year - FIRST_YEAR]))
    for r, value in KNOWN_TERMS.items():
        if r < len(terms) and terms[r] != value:
            faults.append("term entry %d: %d" % (r, terms[r]))
    for key, day in KNOWN_MONTH_STARTS.items():
        if start_of.get(key) != day:
            faults.append("month %s begins %s" % (key, start_of.get(key)))
    for year, day in KNOWN_NEW_YEARS.items():
        if (year, 1, False) in start_of and start_of[(year, 1, False)] != day:
            faults.append("new year %d: %s" % (year, start_of[(year, 1, False)]))
    if month_start != KNOWN_MONTH_START:
        faults.append("month stems: %s" % month_start)
    if rat_hour != KNOWN_RAT_HOUR:
        faults.append("rat hour stems: %s" % rat_hour)
    return faults


def minutes_from_midnight(moment):
    """Signed minutes to the nearest midnight: negative just before it, positive just after."""
    minutes = moment.hour * 60 + moment.minute + (moment.second + moment.microsecond / 1e6) / 60.0
    return minutes - 1440.0 if minutes > 720 else minutes


def tables_of(moons, terms, month_rows, january_first_entries):
    rows, january_first, _ = month_table(build_months(moons, terms), month_rows, january_first_entries)
    return rows, january_first


def across_midnight(d):
    """Ephem date d moved to one minute on the other side of the nearest civil midnight."""
    m = minutes_from_midnight(civil_moment(d))
    return d + (-m + (1.0 if m < 0 else -1.0)) / 1440.0


def near_midnight(moons, terms, months, month_rows, january_first_entries):
    """The new moons and principal terms within NEAR_MIDNIGHT_MINUTES of civil midnight, each with
    the month whose first day it gives and whether the month tables change when it falls on the
    other side of midnight."""
    found = []
    last_year = FIRST_YEAR + month_rows - 1
    by_start = {m.start: m for m in months}
    base = tables_of(moons, terms, month_rows, january_first_entries)
    for i, (day, moment, d) in enumerate(moons):
        if FIRST_YEAR <= day.year <= last_year and abs(minutes_from_midnight(moment)) <= NEAR_MIDNIGHT_MINUTES:
            m = by_start.get(day)
            name = "%d %smonth %d" % (m.year, "leap " if m.leap else "", m.number) if m else "?"
            moved = moons[:i] + [civil_new_moon(across_midnight(d))] + moons[i + 1:]
            changes = tables_of(moved, terms, month_rows, january_first_entries) != base
            found.append(("new moon", moment, name, changes))
    for i, (lon, d) in enumerate(terms):
        moment = civil_moment(d)
        if lon % 30 == 0 and FIRST_YEAR <= moment.year <= last_year and \
                abs(minutes_from_midnight(moment)) <= NEAR_MIDNIGHT_MINUTES:
            moved = terms[:i] + [(lon, across_midnight(d))] + terms[i + 1:]
            changes = tables_of(moons, moved, month_rows, january_first_entries) != base
            found.append(("principal term %d°" % lon, moment, "", changes))
    return sorted(found, key=lambda f: f[1])


def read_old_tables(path):
    """The rows, January-first entries and term entries of an earlier generated file, or None."""
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError:
        return None

    def numbers(name):
        block = re.search(name + r"\{\{?(.*?)\}\}?;", text, re.S)
        if not block:
            return None
        body = re.sub(r"//[^\n]*", "", block.group(1))
        return [int(v) for v in re.findall(r"-?\d+", body)]

    month_codes = numbers("LunarMonthTable")
    january_first = numbers("JanuaryFirstTable")
    terms = numbers("SectionalTermTable")
    if month_codes is None or january_first is None or terms is None:
        return None
    rows = [month_codes[i:i + MONTH_SLOTS] for i in range(0, len(month_codes), MONTH_SLOTS)]
    return rows, january_first, terms


def changed_cells(old, rows, january_first, terms):
    """Every cell of the old tables whose value the new ones change, within the old tables' span."""
    old_rows, old_january_first, old_terms = old
    changes = []
    for i, (a, b) in enumerate(zip(old_rows, rows)):
        for s, (x, y) in enumerate(zip(a, b)):
            if x != y:
                changes.append("LunarMonthTable %d slot %d: %d -> %d" % (FIRST_YEAR + i, s, x, y))
    for i, (x, y) in enumerate(zip(old_january_first, january_first)):
        if x != y:
            changes.append("JanuaryFirstTable %d: %d -> %d" % (FIRST_YEAR + i, x, y))
    for r, (x, y) in enumerate(zip(old_terms, terms)):
        if x != y:
            changes.append("SectionalTermTable %d (%d term %d): %d -> %d" % (r, FIRST_YEAR + r // 12, r % 12, x, y))
    return changes


def emit_rows(lines, values, per_line):
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join("%d" % v for v in values[i:i + per_line]) + ",")


def write_formatted(path, text):
    """Writes the text as the repository's clang-format lays it out, so that the committed file and
    a fresh run agree byte for byte."""
    try:
        style = "--style=file:" + os.path.join(REPOSITORY, ".clang-format")
        text = subprocess.run(["clang-format", style, "--assume-filename=" + path], input=text, capture_output=True,
                              text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        sys.stderr.write("clang-format failed (%s); the file is written unformatted\n" % e)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


COMMAND = "/usr/bin/python3 tools/generate_calendar_tables.py --last-term-year %d"


def render_years(last_term_year):
    return "\n".join([
        "#pragma once",
        "// Generated by tools/generate_calendar_tables.py; do not edit by hand.",
        "// Regenerate: " + COMMAND % last_term_year,
        "",
        "namespace twf {",
        "",
        "inline constexpr int kCalendarFirstYear = %d;" % FIRST_YEAR,
        "inline constexpr int kCalendarLastTermYear = %d;  // the last solar-term year with all twelve terms"
        % last_term_year,
        "",
        "}  // namespace twf",
        "",
    ])


def render(last_term_year, rows, january_first, terms, month_start, rat_hour, uncertain):
    lines = [
        "// Generated by tools/generate_calendar_tables.py; do not edit by hand.",
        "// Regenerate: " + COMMAND % last_term_year,
        "// New moons and solar terms computed with PyEphem; civil days of China Standard Time (UTC+8),",
        "// of Beijing mean time (UTC+7:45:40) for the new moons and principal terms of 1912..1928.",
        "",
        '#include "calendar/calendar_tables.h"',
        "",
        "namespace twf {",
        "",
        "// Row Y − %d: the MonthCodes from the month in progress on 1 January of Y to month 12 of" % FIRST_YEAR,
        "// lunar year Y; 0 pads the unused slots.",
    ]
    if uncertain:
        note = ("The month starts of %s hang on a new moon within two minutes of midnight; the earth's "
                "rotation of those years is a forecast, so they may move by a day." % ", ".join(uncertain))
        lines += ["// " + line for line in textwrap.wrap(note, 96)]
    lines.append("const std::array<std::array<MonthCode, kMonthSlots>, kLunarMonthRows> LunarMonthTable{{")
    for year, row in zip(range(FIRST_YEAR, FIRST_YEAR + len(rows)), rows):
        lines.append("    {%s},  // %d" % (", ".join("%d" % c for c in row), year))
    lines += [
        "}};",
        "",
        "// Entry Y − %d: the lunar date of 1 January of Y as year × 10000 + month × 100 + day." % FIRST_YEAR,
        "const std::array<int32_t, kJanuaryFirstEntries> JanuaryFirstTable{",
    ]
    emit_rows(lines, january_first, 8)
    lines += [
        "};",
        "",
        "// Entry r: the beginning of sectional term r mod 12 (立春 first) of solar-term year",
        "// %d + r / 12, as month × 1000000 + day × 10000 + hour × 100 + minute (UTC+8)." % FIRST_YEAR,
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
    parser = argparse.ArgumentParser(description="Generates the calendar tables.")
    parser.add_argument("--last-term-year", type=int, default=2100)
    parser.add_argument("--output-dir", default=os.path.join(REPOSITORY, "src", "calendar"))
    parser.add_argument("--check-only", action="store_true")
    parser.add_argument("--compare", help="an earlier calendar_tables.cpp to report changed cells against "
                        "(default: the output file as it stands)")
    args = parser.parse_args()
    last_term_year = args.last_term_year
    term_years = last_term_year - FIRST_YEAR + 1
    month_rows = term_years + 1
    january_first_entries = term_years + 2
    tables_path = os.path.join(args.output_dir, "calendar_tables.cpp")
    years_path = os.path.join(args.output_dir, "calendar_years.h")

    started = time.monotonic()
    # A margin on both sides: the first row's lunar year reaches back into the year before, and
    # the months of the last January-first entry need the winter solstices around it.
    first = ephem.Date("%d/9/1" % (FIRST_YEAR - 2))
    last = ephem.Date("%d/3/1" % (FIRST_YEAR + january_first_entries + 1))
    terms = all_terms(first, last)
    moons = new_moons(first, last)
    months = build_months(moons, terms)
    rows, january_first, starts = month_table(months, month_rows, january_first_entries)
    sectional = sectional_table(terms, term_years)
    month_start, rat_hour = stem_tables()
    elapsed = time.monotonic() - started

    report = sys.stderr
    report.write("computed %d new moons and %d solar terms in %.1f s\n" % (len(moons), len(terms), elapsed))
    compare_path = args.compare or tables_path
    old = read_old_tables(compare_path)
    if old is None:
        report.write("no earlier tables at %s to compare with\n" % compare_path)
    else:
        changes = changed_cells(old, rows, january_first, sectional)
        report.write("cells changed against the earlier tables (rows %d..%d, terms of %d..%d): %d\n" %
                     (FIRST_YEAR, FIRST_YEAR + len(old[0]) - 1, FIRST_YEAR, FIRST_YEAR + len(old[2]) // 12 - 1,
                      len(changes)))
        for c in changes:
            report.write("  " + c + "\n")
    uncertain = []
    report.write("within %g minutes of civil midnight:\n" % NEAR_MIDNIGHT_MINUTES)
    for kind, moment, month, changes in near_midnight(moons, terms, months, month_rows, january_first_entries):
        future = moment.year > ROTATION_KNOWN_UNTIL
        note = "the month tables change if it falls past midnight" if changes else "the month tables stay"
        if changes and future:
            note += "; the earth's rotation of that year is a forecast, so this month may move by a day"
            uncertain.append("%s (%s)" % (month, moment.strftime("%Y-%m-%d %H:%M:%S")))
        report.write("  %s %s%s: %s\n" % (kind, moment.strftime("%Y-%m-%d %H:%M:%S"), " (%s)" % month if month else "",
                                          note))

    faults = check(rows, january_first, sectional, starts, month_start, rat_hour)
    if faults:
        report.write("values differ from the known ones:\n  " + "\n  ".join(faults) + "\n")
        return 1
    if args.check_only:
        return 0
    write_formatted(tables_path, render(last_term_year, rows, january_first, sectional, month_start, rat_hour,
                                        uncertain))
    write_formatted(years_path, render_years(last_term_year))
    return 0


if __name__ == "__main__":
    sys.exit(main())
