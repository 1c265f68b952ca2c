#pragma once
// A query of conditions over the flows, in the practitioner's words. Conditions are joined by
// "，", "," or "且" and must all hold; each is  level · subject · verb · object:
//   流年 忌 入 夫妻     the year's 化忌 star stands in the natal 夫妻宮
//   流年 命 在 財帛     the year's 命 (the year's own palace) falls on the natal 財帛宮 (疊宮)
//   流年 忌 沖 命       the year's 化忌 stands in the palace opposite the natal 命宮
//   大限 忌 入 年夫妻   a palace counted in another level's frame: the year's 夫妻 palace
//   流年 忌 在 太陽     the year's 化忌 falls on the star 太陽
//   生年 忌 入 遷移     the birth year's own 化忌: true or false for the whole chart
// Levels 大限 小限 流年 流月 流日 流時 (大 年 月 日 時 for short) and 生年; subjects 祿 權 科 忌 (also
// 化祿 …) and 命; verbs 入 and 在 (stands in a palace; 在 also falls on a star) and 沖; palaces by
// role, with or without 宮, after an optional frame 本 大 小限 年 月 日 時 (or a level's full name);
// stars by their full names. Either script reads the same (model/simplified_text.h). The parsed
// query is a fixed record; nothing is allocated.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/flows.h"

namespace twf {

// Whose periods a condition reads: the six levels of a flow in FlowLevel order, then the birth
// itself (生年 as a subject, 本 as a frame).
enum class QueryLevel : int16_t { Decade, MinorLimit, Year, Month, Day, Hour, Natal };

// The four transformations in table order (化祿 化權 化科 化忌), then the level's own palace (命).
enum class QuerySubject : int16_t { Lu, Quan, Ke, Ji, Life };

enum class QueryVerb : int16_t {
    StandsIn,     // 入, 在 a palace: the subject stands in it
    Strikes,      // 沖: the subject stands in the palace opposite it
    FallsOnStar,  // 在 a star: the transformation falls on it; the level's 命 holds it
};

struct FlowCondition {
    QueryLevel level = QueryLevel::Natal;
    QuerySubject subject = QuerySubject::Ji;
    QueryVerb verb = QueryVerb::StandsIn;
    QueryLevel frame = QueryLevel::Natal;  // whose 命 the palace's role counts from
    int16_t role = -1;                     // [0, 11]: 0 命宮, 1 父母 … 10 夫妻, 11 兄弟; -1 with a star
    int16_t star = -1;                     // StarId 0..70 with FallsOnStar, else -1
    int16_t twin = -1;                     // the other StarId of the same name (截空, 旬空), -1
};

inline constexpr int kMaxQueryConditions = 8;
inline constexpr int kMaxQueryCharacters = 200;

struct FlowQuery {
    std::array<FlowCondition, kMaxQueryConditions> conditions{};
    int16_t count = 0;  // [0, kMaxQueryConditions]
    // The level a search steps by: the finest level the conditions name as a subject or frame;
    // 大限 and 小限 change with the lunar year, so they step by years, and so does a query of 生年
    // conditions alone.
    FlowLevel step = FlowLevel::Year;
    bool flowing = false;  // some condition reads a flow level; without one the query is fixed
};

// Why a query was refused.
enum class QueryProblem : int16_t {
    None,
    Empty,                 // no condition at all
    TooLong,               // more than kMaxQueryCharacters characters
    TooManyConditions,     // more than kMaxQueryConditions conditions
    ExpectedLevel,         // a condition begins with no level
    ExpectedSubject,       // no 祿 權 科 忌 or 命 after the level
    ExpectedVerb,          // no 入 在 沖 after the subject
    ExpectedPalace,        // no palace after 入 or 沖
    ExpectedPalaceOrStar,  // neither a palace nor a star after 在
    StarNeedsZai,          // a star after 入 or 沖, which take palaces
    NotTransformable,      // a transformation 在 a star that the four-transformation table cannot hold
    ExpectedSeparator,     // a word after a whole condition
};

// The outcome of reading a query: where the word in question stands and how long it is.
struct QueryParse {
    QueryProblem problem = QueryProblem::None;
    int16_t at = 0;      // [1, …]: its first character, counted in the query as written; length + 1 at the end
    int16_t length = 0;  // its characters; 0 when the query ended where a word was expected

    bool Ok() const noexcept { return problem == QueryProblem::None; }
};

// Reads `text` into `query`. On a problem `query` holds the conditions read before it and must
// not be searched.
QueryParse ParseFlowQuery(std::u16string_view text, FlowQuery& query) noexcept;

// The refusal as the user reads it, naming the word and where it stands:
// "第5字「太陽」：入、沖之後應為宮位；星名只可接在「在」之後". Empty for a query that was read.
std::u16string QueryProblemMessage(std::u16string_view text, const QueryParse& parse);

// Whether the condition holds on `flow` (a valid flow of the chart in `state`); `natal` is what the
// birth year's stem transforms (TransformationsOfStem of state.yearStem). A level the flow does not
// reach (no decade before the first) holds nothing.
bool ConditionHolds(const FlowCondition& condition, const ChartState& state, const StemTransformations& natal,
                    const Flow& flow) noexcept;

// A condition that reads no flow level: 生年 with a natal palace or a star.
constexpr bool IsFixedCondition(const FlowCondition& c) noexcept
{
    return c.level == QueryLevel::Natal && (c.verb == QueryVerb::FallsOnStar || c.frame == QueryLevel::Natal);
}

// Whether every condition of the query holds on `flow`.
bool QueryHolds(const FlowQuery& query, const ChartState& state, const ChartSettings& settings,
                const Flow& flow) noexcept;

}  // namespace twf
