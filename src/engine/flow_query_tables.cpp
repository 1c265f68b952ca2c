// The words of a flow query, with what each stands for, and the texts of its refusals.

#include "engine/flow_query_tables.h"

#include <tuple>

#include "engine/flow_query.h"

namespace twf {
namespace {

constexpr int16_t L(QueryLevel level) noexcept { return static_cast<int16_t>(level); }
constexpr int16_t S(QuerySubject subject) noexcept { return static_cast<int16_t>(subject); }
constexpr int16_t P(QueryProblem problem) noexcept { return static_cast<int16_t>(problem); }

}  // namespace

// A condition begins with the level whose periods it reads; 生年 is the birth year itself.
const std::array<QueryWord, 12> kQueryLevelWords{{
    {u"大限", L(QueryLevel::Decade)},
    {u"大", L(QueryLevel::Decade)},
    {u"小限", L(QueryLevel::MinorLimit)},
    {u"流年", L(QueryLevel::Year)},
    {u"年", L(QueryLevel::Year)},
    {u"流月", L(QueryLevel::Month)},
    {u"月", L(QueryLevel::Month)},
    {u"流日", L(QueryLevel::Day)},
    {u"日", L(QueryLevel::Day)},
    {u"流時", L(QueryLevel::Hour)},
    {u"時", L(QueryLevel::Hour)},
    {u"生年", L(QueryLevel::Natal)},
}};

// A palace may be named in a level's frame: 年夫妻 is the 夫妻 palace counted from the year's 命.
// The frames are 本 (the natal chart) and the levels' own words.
const std::array<QueryWord, 13> kQueryFrameWords = [] {
    std::array<QueryWord, std::tuple_size_v<decltype(kQueryLevelWords)> + 1> words{};
    words[0] = {u"本", L(QueryLevel::Natal)};
    for (std::size_t i = 0; i < kQueryLevelWords.size(); ++i) words[i + 1] = kQueryLevelWords[i];
    return words;
}();

// The four stars the level's stem transforms, or the level's own palace.
const std::array<QueryWord, 10> kQuerySubjectWords{{
    {u"祿", S(QuerySubject::Lu)},
    {u"化祿", S(QuerySubject::Lu)},
    {u"權", S(QuerySubject::Quan)},
    {u"化權", S(QuerySubject::Quan)},
    {u"科", S(QuerySubject::Ke)},
    {u"化科", S(QuerySubject::Ke)},
    {u"忌", S(QuerySubject::Ji)},
    {u"化忌", S(QuerySubject::Ji)},
    {u"命", S(QuerySubject::Life)},
    {u"命宮", S(QuerySubject::Life)},
}};

// 入 and 在: stands in; 在 a star: falls on it; 沖 (also written 衝): stands across from.
const std::array<QueryWord, 4> kQueryVerbWords{{
    {u"入", kVerbIn},
    {u"在", kVerbAt},
    {u"沖", kVerbStrike},
    {u"衝", kVerbStrike},
}};

// Role k lies k palaces forward from 命; 官祿 is 事業 and 交友 is also 僕役 or 奴僕.
const std::array<QueryWord, 15> kQueryRoleWords{{
    {u"命", 0},
    {u"父母", 1},
    {u"福德", 2},
    {u"田宅", 3},
    {u"官祿", 4},
    {u"事業", 4},
    {u"交友", 5},
    {u"僕役", 5},
    {u"奴僕", 5},
    {u"遷移", 6},
    {u"疾厄", 7},
    {u"財帛", 8},
    {u"子女", 9},
    {u"夫妻", 10},
    {u"兄弟", 11},
}};

const std::array<QueryWord, 3> kQuerySeparatorWords{{{u"，", 0}, {u",", 0}, {u"且", 0}}};

const std::array<char16_t, 4> kQuerySpaces{u' ', u'\t', u'\u3000', u'\n'};

const std::array<Text, 12> kQueryProblemTexts = [] {
    std::array<Text, 12> texts{};
    texts[P(QueryProblem::None)] = u"";
    texts[P(QueryProblem::Empty)] = u"查詢是空的：請寫下條件，例如「流年忌入夫妻」";
    texts[P(QueryProblem::TooLong)] = u"查詢太長，至多200字";
    texts[P(QueryProblem::TooManyConditions)] = u"條件太多，至多8個";
    texts[P(QueryProblem::ExpectedLevel)] = u"條件應以運限起首（大限、小限、流年、流月、流日、流時或生年）";
    texts[P(QueryProblem::ExpectedSubject)] = u"運限之後應為祿、權、科、忌或命";
    texts[P(QueryProblem::ExpectedVerb)] = u"此處應為入、在或沖";
    texts[P(QueryProblem::ExpectedPalace)] =
        u"此處應為宮位（命、兄弟、夫妻、子女、財帛、疾厄、遷移、交友、官祿、田宅、福德、父母，"
        u"可冠以本、大、年、月、日、時）";
    texts[P(QueryProblem::ExpectedPalaceOrStar)] = u"「在」之後應為宮位或星名";
    texts[P(QueryProblem::StarNeedsZai)] = u"入、沖之後應為宮位；星名只可接在「在」之後";
    texts[P(QueryProblem::NotTransformable)] = u"此星不化祿權科忌（四化只及紫微至右弼）";
    texts[P(QueryProblem::ExpectedSeparator)] = u"條件之間應以「，」或「且」分隔";
    return texts;
}();

}  // namespace twf
