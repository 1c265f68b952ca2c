#include "calendar/zone_table.h"

#include <algorithm>

#include "calendar/zone_footer.h"

namespace twf {
namespace {

// A period as the compiled file gives it.
struct FilePeriod {
    int64_t begin = 0;
    int32_t utcOffsetSeconds = 0;
    bool flagged = false;  // the file's daylight-saving flag
};

std::vector<FilePeriod> FilePeriods(const ZoneFileData& file)
{
    std::vector<FilePeriod> periods;
    periods.reserve(file.transitions.size() + 1);
    // Before the first transition the clock is that of the first type.
    periods.push_back({kZoneTableStart, file.types[0].utcOffsetSeconds, file.types[0].daylightSaving});
    for (std::size_t i = 0; i < file.transitions.size(); ++i) {
        const ZoneFileType& type = file.types[file.typeOf[i]];
        const FilePeriod period{file.transitions[i], type.utcOffsetSeconds, type.daylightSaving};
        // A transition at the dawn of time (some files open with one) sets the first clock.
        if (period.begin <= kZoneTableStart)
            periods.front() = {kZoneTableStart, period.utcOffsetSeconds, period.flagged};
        else
            periods.push_back(period);
    }
    return periods;
}

int32_t OffsetAt(const std::vector<FilePeriod>& periods, int64_t at) noexcept
{
    const auto after = std::upper_bound(periods.begin(), periods.end(), at,
                                        [](int64_t t, const FilePeriod& p) { return t < p.begin; });
    return after == periods.begin() ? periods.front().utcOffsetSeconds : std::prev(after)->utcOffsetSeconds;
}

// The UT moment a source line ends: its UNTIL read on its own clock. A wall-clock end is the
// moment u at which the file's clock just before u showed the end: u = end − that clock's offset,
// tried with each offset the file shows within two days of the end.
int64_t EndOf(const ZoneSourceLine& line, const std::vector<FilePeriod>& periods) noexcept
{
    const int64_t local = line.endLocalSeconds;
    switch (line.endClock) {
        case ZoneClockKind::Universal:
            return local;
        case ZoneClockKind::Standard:
            return local - line.standardOffsetSeconds;
        case ZoneClockKind::Wall:
            break;
    }
    constexpr int64_t kWindow = 2 * 86400;
    const auto first = std::upper_bound(periods.begin(), periods.end(), local - kWindow,
                                        [](int64_t t, const FilePeriod& p) { return t < p.begin; });
    for (auto p = first == periods.begin() ? first : std::prev(first); p != periods.end() && p->begin < local + kWindow;
         ++p) {
        const int64_t end = local - p->utcOffsetSeconds;
        if (OffsetAt(periods, end - 1) == p->utcOffsetSeconds) return end;
    }
    return local - line.standardOffsetSeconds;
}

// Each file period cut where a source line ends inside it, with the saving of the line in force:
// the clock − that line's standard offset. Nothing when the lines do not follow each other.
std::optional<std::vector<ZonePeriod>> SavingsFromSource(const std::vector<FilePeriod>& file,
                                                         const std::vector<ZoneSourceLine>& lines)
{
    std::vector<int64_t> ends;  // of every line but the last
    for (std::size_t j = 0; j + 1 < lines.size(); ++j) {
        if (!lines[j].hasEnd) return std::nullopt;
        ends.push_back(EndOf(lines[j], file));
        if (j > 0 && ends[j] <= ends[j - 1]) return std::nullopt;
    }
    std::vector<ZonePeriod> periods;
    std::size_t line = 0;
    for (std::size_t k = 0; k < file.size(); ++k) {
        const int64_t next = k + 1 < file.size() ? file[k + 1].begin : kZoneTableEnd;
        int64_t start = file[k].begin;
        while (line < ends.size() && ends[line] <= start) ++line;
        for (;;) {
            periods.push_back(
                {start, file[k].utcOffsetSeconds, file[k].utcOffsetSeconds - lines[line].standardOffsetSeconds});
            if (line >= ends.size() || ends[line] >= next) break;
            start = ends[line++];
        }
    }
    return periods;
}

// Without the source: a flagged period's standard time is the offset of the nearest unflagged
// period, earlier ones first, when the clock runs ahead of it.
std::vector<ZonePeriod> GuessedSavings(const std::vector<FilePeriod>& file)
{
    constexpr std::size_t kSearch = 8;
    std::vector<ZonePeriod> periods;
    periods.reserve(file.size());
    for (std::size_t k = 0; k < file.size(); ++k) {
        ZonePeriod period{file[k].begin, file[k].utcOffsetSeconds, 0};
        std::optional<int32_t> standard;
        for (std::size_t i = 1; file[k].flagged && i <= kSearch && i <= k && !standard; ++i)
            if (!file[k - i].flagged) standard = file[k - i].utcOffsetSeconds;
        for (std::size_t i = 1; file[k].flagged && i <= kSearch && k + i < file.size() && !standard; ++i)
            if (!file[k + i].flagged) standard = file[k + i].utcOffsetSeconds;
        if (standard && *standard < period.utcOffsetSeconds) period.saveSeconds = period.utcOffsetSeconds - *standard;
        periods.push_back(period);
    }
    return periods;
}

// From the file's last transition on (or from the start when it lists none), the footer's rule.
void AppendFooterPeriods(const ZoneFileData& file, std::vector<ZonePeriod>& periods)
{
    if (file.footer.empty()) return;
    // A file that lists no transition has its rule from 1800 on, long before any birth read here.
    constexpr int64_t kRuleFromWithoutTransitions = -5364662400;  // 1800-01-01 00:00 UT
    const int64_t from =
        file.transitions.empty() ? kRuleFromWithoutTransitions : std::max(file.transitions.back(), kZoneTableStart + 1);
    const std::optional<std::vector<ZoneRulePeriod>> rule = ZoneFooterPeriods(file.footer, from, kZoneTableEnd);
    if (!rule) return;
    while (periods.size() > 1 && periods.back().begin >= from) periods.pop_back();
    if (periods.back().begin >= from) periods.clear();
    for (const ZoneRulePeriod& p : *rule) periods.push_back({p.begin, p.utcOffsetSeconds, p.saveSeconds});
    if (periods.front().begin > kZoneTableStart) periods.front().begin = kZoneTableStart;
}

// Neighbours with the same clock and saving are one period.
void MergeEqualNeighbours(std::vector<ZonePeriod>& periods)
{
    const auto same = [](const ZonePeriod& a, const ZonePeriod& b) {
        return a.utcOffsetSeconds == b.utcOffsetSeconds && a.saveSeconds == b.saveSeconds;
    };
    periods.erase(std::unique(periods.begin(), periods.end(), same), periods.end());
}

}  // namespace

ZoneTable BuildZoneTable(const ZoneFileData& file, const std::vector<ZoneSourceLine>* source)
{
    ZoneTable table;
    if (file.types.empty()) return table;
    const std::vector<FilePeriod> filePeriods = FilePeriods(file);
    std::optional<std::vector<ZonePeriod>> fromSource;
    if (source != nullptr && !source->empty()) fromSource = SavingsFromSource(filePeriods, *source);
    table.savingFromSource = fromSource.has_value();
    table.periods = fromSource ? std::move(*fromSource) : GuessedSavings(filePeriods);
    AppendFooterPeriods(file, table.periods);
    MergeEqualNeighbours(table.periods);
    return table;
}

ZoneTableReading ReadZoneTableAtLocal(const ZoneTable& table, int64_t local) noexcept
{
    const std::vector<ZonePeriod>& p = table.periods;
    if (p.empty()) return {};
    // The last period whose first local clock time is not after `local`.
    const auto localBegin = [&](std::size_t k) {
        return k == 0 ? kZoneTableStart : p[k].begin + p[k].utcOffsetSeconds;
    };
    std::size_t low = 0, high = p.size();  // the answer lies in [low, high)
    while (high - low > 1) {
        const std::size_t mid = low + (high - low) / 2;
        if (localBegin(mid) <= local)
            low = mid;
        else
            high = mid;
    }
    const std::size_t k = low;
    // Skipped: the clock jumped from before `local` to after it; read with the offset before.
    if (k + 1 < p.size() && local >= p[k + 1].begin + p[k].utcOffsetSeconds) return {&p[k], ClockAmbiguity::Skipped};
    // Repeated: the period before still showed `local`; the first reading is that one.
    if (k > 0 && local < p[k].begin + p[k - 1].utcOffsetSeconds) return {&p[k - 1], ClockAmbiguity::Repeated};
    return {&p[k], ClockAmbiguity::None};
}

}  // namespace twf
