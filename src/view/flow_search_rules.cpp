// The 搜尋 section's rules: the builder's words, the kept queries, the range and the result rows.

#include "view/flow_search_rules.h"

#include <algorithm>

#include "calendar/birth_moment.h"
#include "model/chart_settings.h"
#include "model/vocabulary.h"
#include "view/flow_search_text.h"

namespace twf {
namespace {

constexpr int kFirstStar = kSearchBuilderPalaces;

using Targets = std::array<std::u16string_view, kSearchBuilderPalaces + kTransformationStars>;

// Palaces in the order practitioners read them from 命宮 (命宮 兄弟 夫妻 … 父母), then the stars
// 紫微 … 右弼 that the four-transformation table can hold.
const Targets& TargetList()
{
    static const Targets targets = [] {
        Targets t{};
        for (int row = 0; row < kSearchBuilderPalaces; ++row)
            t[static_cast<std::size_t>(row)] =
                PalaceRoleFull[static_cast<std::size_t>((kPalaceCount - row) % kPalaceCount)];
        for (int id = 0; id < kTransformationStars; ++id)
            t[static_cast<std::size_t>(kFirstStar + id)] = StarCatalogue[static_cast<std::size_t>(id)].fullName;
        return t;
    }();
    return targets;
}

// What a frame writes before the palace: nothing for the natal one.
constexpr std::array<std::u16string_view, 7> kFrameWords{u"", u"大", u"小限", u"年", u"月", u"日", u"時"};

bool IsSpaceCharacter(char16_t c) noexcept { return c == u' ' || c == u'\t' || c == u'\u3000' || c == u'\n'; }

std::u16string_view Trimmed(std::u16string_view text) noexcept
{
    while (!text.empty() && IsSpaceCharacter(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpaceCharacter(text.back())) text.remove_suffix(1);
    return text;
}

template <typename List>
bool InRange(const List& list, int index) noexcept
{
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

SystemTime StartOfDay(const SearchDay& day) noexcept
{
    SystemTime t{};
    t.year = static_cast<uint16_t>(day.year);
    t.month = static_cast<uint16_t>(day.month);
    t.day = static_cast<uint16_t>(day.day);
    return t;
}

}  // namespace

const std::array<std::u16string_view, 7> SearchBuilderLevels{u"大限", u"小限", u"流年", u"流月",
                                                             u"流日", u"流時", u"生年"};
const std::array<std::u16string_view, 5> SearchBuilderSubjects{u"祿", u"權", u"科", u"忌", u"命"};
const std::array<std::u16string_view, 3> SearchBuilderVerbs{u"入", u"在", u"沖"};
const std::array<std::u16string_view, 7> SearchBuilderFrames{u"本命", u"大限", u"小限", u"流年",
                                                             u"流月", u"流日", u"流時"};
const std::array<std::u16string_view, 4> SearchResultColumnTitles{u"時段", u"農曆", u"年齡", u"宮位"};

std::span<const std::u16string_view> SearchBuilderTargets() { return TargetList(); }

std::u16string SearchConditionWords(const SearchBuilderChoice& c)
{
    if (!InRange(SearchBuilderLevels, c.level) || !InRange(SearchBuilderSubjects, c.subject) ||
        !InRange(SearchBuilderVerbs, c.verb) || !InRange(kFrameWords, c.frame) || !InRange(TargetList(), c.target))
        return {};
    std::u16string words(SearchBuilderLevels[static_cast<std::size_t>(c.level)]);
    words += SearchBuilderSubjects[static_cast<std::size_t>(c.subject)];
    const std::u16string_view target = TargetList()[static_cast<std::size_t>(c.target)];
    // A star is named after 在, in no frame.
    if (c.target >= kFirstStar) return words + u"在" + std::u16string(target);
    words += SearchBuilderVerbs[static_cast<std::size_t>(c.verb)];
    words += kFrameWords[static_cast<std::size_t>(c.frame)];
    // 命宮 in a frame reads 年命, without 宮 it is the same palace.
    words += c.frame != 0 && c.target == 0 ? std::u16string_view(u"命") : target;
    return words;
}

std::u16string AppendSearchCondition(std::u16string_view query, std::u16string_view words)
{
    const std::u16string_view kept = Trimmed(query);
    if (words.empty()) return std::u16string(kept);
    if (kept.empty()) return std::u16string(words);
    const char16_t last = kept.back();
    const bool joined = last == u'，' || last == u',' || last == u'且';
    return std::u16string(kept) + (joined ? u"" : u"，") + std::u16string(words);
}

std::vector<std::u16string> RememberSearchQuery(const std::vector<std::u16string>& kept, std::u16string_view query,
                                                std::size_t keep)
{
    const std::u16string_view text = Trimmed(query);
    if (text.empty()) return kept;
    std::vector<std::u16string> out{std::u16string(text)};
    for (const std::u16string& q : kept) {
        if (out.size() >= keep) break;
        if (q != text && !Trimmed(q).empty()) out.push_back(q);
    }
    return out;
}

FlowSearchRange SearchRangeOfDays(const ChartState& state, const SearchDay& from, const SearchDay& to)
{
    FlowSearchRange range{StartOfDay(from), AddMinutes(StartOfDay(to), 24 * 60)};
    const SystemTime& birth = ChartMoment(state);
    if (birth.year == from.year && birth.month == from.month && birth.day == from.day) range.from = birth;
    range.from = AddMinutes(range.from, 0);  // its day of the week
    return range;
}

std::u16string SearchDaysProblem(const SearchDay& from, const SearchDay& to)
{
    const auto order = [](const SearchDay& d) { return (d.year * 100 + d.month) * 100 + d.day; };
    if (order(from) > order(to)) return u"「從」的日期在「至」之後：請改正日期範圍";
    return {};
}

SearchChartKey SearchChartKeyOf(const ChartState& state, const ChartSettings& settings)
{
    SearchChartKey key;
    key.cast = ChartMoment(state);
    key.gender = state.gender;
    key.boardMode = state.boardMode;
    key.lunarYear = state.lunarYear;
    key.yearBranch = state.yearBranch;
    key.lifePalace = state.lifePalace;
    key.ziDou = state.ziDou;
    key.palaceStem = state.palaceStem;
    key.decadeStart = state.decadeStart;
    for (std::size_t id = 0; id < key.positions.size(); ++id) key.positions[id] = state.stars[id].position;
    key.fourTransformations = settings.fourTransformations;
    key.leapMonthRule = settings.leapMonthRule;
    key.ziHourRule = settings.ziHourRule;
    return key;
}

std::array<int, 4> SearchResultColumnWidths(const std::array<int, 4>& wanted, int room) noexcept
{
    constexpr std::array<std::size_t, 3> kFirst{0, 2, 1};  // 時段 年齡 農曆
    std::array<int, 4> widths{};
    int left = std::max(0, room);
    for (const std::size_t c : kFirst) {
        widths[c] = std::clamp(wanted[c], 0, left);
        left -= widths[c];
    }
    widths[3] = left;
    return widths;
}

SearchResultRow BuildSearchResultRow(const ChartState& state, const FlowSearchRun& run, FlowLevel step)
{
    // The end leaves out what it shares with the start: its year ("MM-DD HH:MM"), or within one day
    // its date too ("HH:MM").
    const bool sameYear = run.from.year == run.to.year;
    const bool sameDay = sameYear && run.from.month == run.to.month && run.from.day == run.to.day;
    const std::u16string end = SearchMomentText(run.to);  // "YYYY-MM-DD HH:MM"
    const std::size_t shared = sameDay ? 11 : sameYear ? 5 : 0;
    return {SearchMomentText(run.from) + u" – " + end.substr(shared), FlowSearchRunLabel(run, step),
            FlowSearchAgeText(run), FlowSearchLevelsText(state, run, step)};
}

std::u16string SearchOutcomeText(const FlowSearchOutcome& outcome, std::size_t listed)
{
    switch (outcome.status) {
        case FlowSearchStatus::Stopped:
            return u"已停止";
        case FlowSearchStatus::EmptyRange:
            return u"範圍不在曆表之內（1901–2099年）";
        case FlowSearchStatus::BadQuery:
            return u"查詢是空的";
        case FlowSearchStatus::Done:
            break;
    }
    return FlowSearchCountText(outcome.runs, std::min<std::size_t>(listed, static_cast<std::size_t>(outcome.runs)));
}

}  // namespace twf
