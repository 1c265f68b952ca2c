// Reading a flow query: each condition is level · subject · verb · object, each taken as the
// longest word of the table its place asks for; and what a condition means on a flow.

#include "engine/flow_query.h"

#include <algorithm>
#include <string>

#include "engine/flow_query_tables.h"
#include "model/simplified_text.h"
#include "model/vocabulary.h"

namespace twf {
namespace {

constexpr bool IsPosition(int p) noexcept { return p >= 0 && p < kPalaceCount; }
constexpr bool IsHighSurrogate(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) noexcept { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr char16_t kNoCharacter = 0xFFFF;  // stands for a character outside the words (beyond the BMP)

// The query as the parser reads it: each character read in simplified script (as the words are
// when they are compared), the spaces left out, with the place (1-based) where it stands in the
// query as written.
struct QueryText {
    std::array<char16_t, kMaxQueryCharacters> c{};
    std::array<int16_t, kMaxQueryCharacters> at{};
    int size = 0;
    int16_t end = 1;  // the place after the last character
};

// A query and its words are compared with every character read in simplified script, through the
// program's one table of simplified forms, so either script (or both mixed) reads the same.
char16_t Folded(char16_t c) noexcept { return SimplifiedCharacter(c); }

bool IsSpace(char16_t c) noexcept
{
    return std::find(kQuerySpaces.begin(), kQuerySpaces.end(), c) != kQuerySpaces.end();
}

// False when the query has more characters than a query may.
bool ReadText(std::u16string_view text, QueryText& q) noexcept
{
    int place = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            ++i;
            c = kNoCharacter;
        }
        ++place;
        if (IsSpace(c)) continue;
        if (q.size == kMaxQueryCharacters || place > kMaxQueryCharacters) return false;
        q.c[static_cast<std::size_t>(q.size)] = c == kNoCharacter ? c : Folded(c);
        q.at[static_cast<std::size_t>(q.size)] = static_cast<int16_t>(place);
        ++q.size;
    }
    q.end = static_cast<int16_t>(place + 1);
    return true;
}

// The characters of `word` at `i`, or 0 when it does not stand there.
int Matches(const QueryText& q, int i, Text word) noexcept
{
    if (word.empty() || i + static_cast<int>(word.size()) > q.size) return 0;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (q.c[static_cast<std::size_t>(i) + k] != Folded(word[k])) return 0;
    return static_cast<int>(word.size());
}

struct Match {
    int16_t value = -1;
    int length = 0;  // 0: nothing of the table stands there
};

template <std::size_t N>
Match Longest(const std::array<QueryWord, N>& table, const QueryText& q, int i) noexcept
{
    Match best;
    for (const QueryWord& w : table) {
        const int n = Matches(q, i, w.word);
        if (n > best.length) best = {w.value, n};
    }
    return best;
}

// The stars a query may name: every star of the palace lists (ids 0..70), not the four marks.
constexpr bool IsNamedStar(int id) noexcept { return id >= 0 && id <= star::LastPlaceable && !IsTransformation(id); }

struct StarMatch {
    int16_t star = -1;
    int16_t twin = -1;
    int length = 0;
};

StarMatch StarAt(const QueryText& q, int i) noexcept
{
    StarMatch best;
    for (int id = 0; id <= star::LastPlaceable; ++id) {
        if (!IsNamedStar(id)) continue;
        const int n = Matches(q, i, StarCatalogue[static_cast<std::size_t>(id)].fullName);
        if (n == 0) continue;
        if (n > best.length) {
            best = {static_cast<int16_t>(id), -1, n};
        } else if (n == best.length && best.twin < 0) {
            best.twin = static_cast<int16_t>(id);  // 截空 and 旬空 are two stars each
        }
    }
    return best;
}

struct PalaceMatch {
    QueryLevel frame = QueryLevel::Natal;
    int16_t role = -1;
    int length = 0;
};

// [frame] role [宮].
PalaceMatch PalaceAt(const QueryText& q, int i) noexcept
{
    PalaceMatch palace;
    const Match frame = Longest(kQueryFrameWords, q, i);
    Match role = Longest(kQueryRoleWords, q, i + frame.length);
    if (role.length > 0 && frame.length > 0) {
        palace.frame = static_cast<QueryLevel>(frame.value);
        palace.length = frame.length;
    } else {
        role = Longest(kQueryRoleWords, q, i);
    }
    if (role.length == 0) return {};
    palace.role = role.value;
    palace.length += role.length;
    if (i + palace.length < q.size && q.c[static_cast<std::size_t>(i + palace.length)] == Folded(kPalaceSuffix))
        ++palace.length;
    return palace;
}

// The longest word of any table at `i`, so that a refusal quotes a whole word; one character when
// none stands there.
int KnownWordLength(const QueryText& q, int i) noexcept
{
    const int lengths[] = {Longest(kQueryLevelWords, q, i).length,    Longest(kQuerySubjectWords, q, i).length,
                           Longest(kQueryVerbWords, q, i).length,     PalaceAt(q, i).length,
                           Longest(kQueryFrameWords, q, i).length,    StarAt(q, i).length,
                           Longest(kQuerySeparatorWords, q, i).length};
    return std::max(1, *std::max_element(std::begin(lengths), std::end(lengths)));
}

QueryParse Refuse(const QueryText& q, QueryProblem problem, int i) noexcept
{
    if (i >= q.size) return {problem, q.end, 0};
    const int last = std::min(q.size, i + KnownWordLength(q, i)) - 1;
    const auto first = q.at[static_cast<std::size_t>(i)];
    return {problem, first, static_cast<int16_t>(q.at[static_cast<std::size_t>(last)] - first + 1)};
}

constexpr int Fineness(QueryLevel level) noexcept { return level == QueryLevel::Natal ? -1 : static_cast<int>(level); }

// The finest flow level a condition reads, -1 for none.
int FinestOf(const FlowCondition& c) noexcept
{
    const int frame = c.verb == QueryVerb::FallsOnStar ? -1 : Fineness(c.frame);
    return std::max(Fineness(c.level), frame);
}

// 大限 and 小限 change with the lunar year: a search of them steps by years.
FlowLevel StepOf(int finest) noexcept
{
    return finest <= static_cast<int>(FlowLevel::Year) ? FlowLevel::Year : static_cast<FlowLevel>(finest);
}

// Reads one condition at `i`; on success `i` stands after it.
QueryParse ReadCondition(const QueryText& q, int& i, FlowCondition& c) noexcept
{
    const Match level = Longest(kQueryLevelWords, q, i);
    if (level.length == 0) return Refuse(q, QueryProblem::ExpectedLevel, i);
    c.level = static_cast<QueryLevel>(level.value);
    i += level.length;

    const Match subject = Longest(kQuerySubjectWords, q, i);
    if (subject.length == 0) return Refuse(q, QueryProblem::ExpectedSubject, i);
    c.subject = static_cast<QuerySubject>(subject.value);
    i += subject.length;

    const Match verb = Longest(kQueryVerbWords, q, i);
    if (verb.length == 0) return Refuse(q, QueryProblem::ExpectedVerb, i);
    i += verb.length;

    const PalaceMatch palace = PalaceAt(q, i);
    if (palace.length > 0) {
        c.verb = verb.value == kVerbStrike ? QueryVerb::Strikes : QueryVerb::StandsIn;
        c.frame = palace.frame;
        c.role = palace.role;
        i += palace.length;
        return {};
    }
    const StarMatch star = StarAt(q, i);
    if (verb.value != kVerbAt)
        return Refuse(q, star.length > 0 ? QueryProblem::StarNeedsZai : QueryProblem::ExpectedPalace, i);
    if (star.length == 0) return Refuse(q, QueryProblem::ExpectedPalaceOrStar, i);
    // The four-transformation table holds the stars 0..26 only.
    if (c.subject != QuerySubject::Life && star.star >= kTransformationStars)
        return Refuse(q, QueryProblem::NotTransformable, i);
    c.verb = QueryVerb::FallsOnStar;
    c.star = star.star;
    c.twin = star.twin;
    i += star.length;
    return {};
}

std::u16string Decimal(int n)
{
    const std::string digits = std::to_string(n);
    return {digits.begin(), digits.end()};
}

// The characters at places [at, at + length) of the query as written.
std::u16string Quoted(std::u16string_view text, int at, int length)
{
    std::u16string word;
    int place = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool pair = IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
        ++place;
        if (place >= at && place < at + length) {
            word += text[i];
            if (pair) word += text[i + 1];
        }
        if (pair) ++i;
    }
    return word;
}

// A level's period of the flow, or nothing for 生年.
const FlowPeriod* PeriodOf(QueryLevel level, const Flow& flow) noexcept
{
    return level == QueryLevel::Natal ? nullptr : &flow.Level(static_cast<FlowLevel>(level));
}

// The palace of the subject: the level's 命, or where its transformed star stands; -1.
int SubjectPalace(const FlowCondition& c, const ChartState& state, const StemTransformations& natal,
                  const Flow& flow) noexcept
{
    const auto k = static_cast<std::size_t>(c.subject);
    const FlowPeriod* period = PeriodOf(c.level, flow);
    if (c.subject == QuerySubject::Life) return period ? period->palace : state.lifePalace;
    return period ? period->targets[k] : natal.targets[k];
}

// The star the subject transforms, -1.
int SubjectStar(const FlowCondition& c, const StemTransformations& natal, const Flow& flow) noexcept
{
    const auto k = static_cast<std::size_t>(c.subject);
    const FlowPeriod* period = PeriodOf(c.level, flow);
    return period ? period->stars[k] : natal.stars[k];
}

// The palace of role `role` in the frame: `role` palaces forward from that frame's 命; -1 when the
// flow does not reach the frame's level.
int FramePalace(const FlowCondition& c, const ChartState& state, const Flow& flow) noexcept
{
    const FlowPeriod* period = PeriodOf(c.frame, flow);
    const int life = period ? period->palace : state.lifePalace;
    return IsPosition(life) ? Wrap12(life + c.role) : -1;
}

int StarPosition(const ChartState& state, int id) noexcept
{
    return id >= 0 && id < kStarCount ? state.stars[static_cast<std::size_t>(id)].position : -1;
}

}  // namespace

QueryParse ParseFlowQuery(std::u16string_view text, FlowQuery& query) noexcept
{
    query = FlowQuery{};
    QueryText q;
    if (!ReadText(text, q)) return {QueryProblem::TooLong, static_cast<int16_t>(kMaxQueryCharacters + 1), 0};
    if (q.size == 0) return {QueryProblem::Empty, 1, 0};
    int i = 0;
    int finest = -1;
    while (true) {
        if (query.count == kMaxQueryConditions) return Refuse(q, QueryProblem::TooManyConditions, i);
        FlowCondition& c = query.conditions[static_cast<std::size_t>(query.count)];
        if (const QueryParse read = ReadCondition(q, i, c); !read.Ok()) return read;
        ++query.count;
        finest = std::max(finest, FinestOf(c));
        if (!IsFixedCondition(c)) query.flowing = true;
        if (i == q.size) break;
        const Match separator = Longest(kQuerySeparatorWords, q, i);
        if (separator.length == 0) return Refuse(q, QueryProblem::ExpectedSeparator, i);
        i += separator.length;
        if (i == q.size) break;  // a separator at the end joins nothing more
    }
    query.step = StepOf(finest);
    return {};
}

std::u16string QueryProblemMessage(std::u16string_view text, const QueryParse& parse)
{
    if (parse.Ok()) return {};
    const Text what = kQueryProblemTexts[static_cast<std::size_t>(parse.problem)];
    if (parse.problem == QueryProblem::Empty || parse.problem == QueryProblem::TooLong) return std::u16string(what);
    std::u16string message = u"第" + Decimal(parse.at) + u"字";
    if (parse.length > 0)
        message += u"「" + Quoted(text, parse.at, parse.length) + u"」：";
    else
        message += u"：查詢未完，";
    message += what;
    return message;
}

bool ConditionHolds(const FlowCondition& c, const ChartState& state, const StemTransformations& natal,
                    const Flow& flow) noexcept
{
    if (!IsFixedCondition(c) && !flow.valid) return false;
    const int subject = SubjectPalace(c, state, natal, flow);
    switch (c.verb) {
        case QueryVerb::StandsIn: {
            const int palace = FramePalace(c, state, flow);
            return IsPosition(subject) && subject == palace;
        }
        case QueryVerb::Strikes: {
            const int palace = FramePalace(c, state, flow);
            return IsPosition(subject) && IsPosition(palace) && subject == OppositePalace(palace);
        }
        case QueryVerb::FallsOnStar:
            if (c.subject != QuerySubject::Life) return c.star >= 0 && SubjectStar(c, natal, flow) == c.star;
            return IsPosition(subject) &&
                   (StarPosition(state, c.star) == subject || (c.twin >= 0 && StarPosition(state, c.twin) == subject));
    }
    return false;
}

bool QueryHolds(const FlowQuery& query, const ChartState& state, const ChartSettings& settings,
                const Flow& flow) noexcept
{
    const StemTransformations natal = TransformationsOfStem(state, settings, state.yearStem);
    for (int k = 0; k < query.count && k < kMaxQueryConditions; ++k)
        if (!ConditionHolds(query.conditions[static_cast<std::size_t>(k)], state, natal, flow)) return false;
    return true;
}

}  // namespace twf
