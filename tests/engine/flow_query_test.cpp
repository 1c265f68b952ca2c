#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/flow_query.h"
#include "model/simplified_text.h"
#include "model/vocabulary.h"
#include "platform/utf8.h"

// The reading of search queries: every kind of word in both scripts, how the conditions of a
// query join, which level a search steps by, and the refusals of bad queries with their messages.

namespace twf {
namespace {

using L = QueryLevel;
using S = QuerySubject;
using V = QueryVerb;

struct Expected {
    L level;
    S subject;
    V verb;
    L frame;
    int role, star, twin;
};

// Roles counted from 命 as the vocabulary counts them.
constexpr int kLife = 0, kParents = 1, kFortune = 2, kProperty = 3, kCareer = 4, kFriends = 5, kTravel = 6, kHealth = 7,
              kWealth = 8, kChildren = 9, kSpouse = 10, kSiblings = 11;

constexpr Expected In(L level, S subject, int role, L frame = L::Natal)
{
    return {level, subject, V::StandsIn, frame, role, -1, -1};
}
constexpr Expected Strikes(L level, S subject, int role, L frame = L::Natal)
{
    return {level, subject, V::Strikes, frame, role, -1, -1};
}
constexpr Expected OnStar(L level, S subject, int star, int twin = -1)
{
    return {level, subject, V::FallsOnStar, L::Natal, -1, star, twin};
}

std::string Text(std::u16string_view t) { return ToUtf8(t); }

void ExpectCondition(const FlowCondition& c, const Expected& e, std::u16string_view query)
{
    EXPECT_EQ(c.level, e.level) << Text(query);
    EXPECT_EQ(c.subject, e.subject) << Text(query);
    EXPECT_EQ(c.verb, e.verb) << Text(query);
    EXPECT_EQ(c.frame, e.frame) << Text(query);
    EXPECT_EQ(c.role, e.role) << Text(query);
    EXPECT_EQ(c.star, e.star) << Text(query);
    EXPECT_EQ(c.twin, e.twin) << Text(query);
}

struct OneCondition {
    std::u16string_view query;
    Expected condition;
    FlowLevel step;
};

// Each word of each place, alone in a condition.
TEST(FlowQuery, ReadsEveryKindOfWord)
{
    const OneCondition cases[] = {
        // Levels, full and short.
        {u"大限忌入夫妻", In(L::Decade, S::Ji, kSpouse), FlowLevel::Year},
        {u"大忌入夫妻", In(L::Decade, S::Ji, kSpouse), FlowLevel::Year},
        {u"小限忌入夫妻", In(L::MinorLimit, S::Ji, kSpouse), FlowLevel::Year},
        {u"流年忌入夫妻", In(L::Year, S::Ji, kSpouse), FlowLevel::Year},
        {u"年忌入夫妻", In(L::Year, S::Ji, kSpouse), FlowLevel::Year},
        {u"流月忌入夫妻", In(L::Month, S::Ji, kSpouse), FlowLevel::Month},
        {u"月忌入夫妻", In(L::Month, S::Ji, kSpouse), FlowLevel::Month},
        {u"流日忌入夫妻", In(L::Day, S::Ji, kSpouse), FlowLevel::Day},
        {u"日忌入夫妻", In(L::Day, S::Ji, kSpouse), FlowLevel::Day},
        {u"流時忌入夫妻", In(L::Hour, S::Ji, kSpouse), FlowLevel::Hour},
        {u"時忌入夫妻", In(L::Hour, S::Ji, kSpouse), FlowLevel::Hour},
        {u"生年忌入夫妻", In(L::Natal, S::Ji, kSpouse), FlowLevel::Year},
        // Subjects.
        {u"流年祿入命", In(L::Year, S::Lu, kLife), FlowLevel::Year},
        {u"流年化祿入命", In(L::Year, S::Lu, kLife), FlowLevel::Year},
        {u"流年權入命", In(L::Year, S::Quan, kLife), FlowLevel::Year},
        {u"流年化權入命", In(L::Year, S::Quan, kLife), FlowLevel::Year},
        {u"流年科入命", In(L::Year, S::Ke, kLife), FlowLevel::Year},
        {u"流年化科入命", In(L::Year, S::Ke, kLife), FlowLevel::Year},
        {u"流年化忌入命", In(L::Year, S::Ji, kLife), FlowLevel::Year},
        {u"流年命在財帛", In(L::Year, S::Life, kWealth), FlowLevel::Year},
        {u"流年命宮在財帛宮", In(L::Year, S::Life, kWealth), FlowLevel::Year},
        {u"流年命入財帛", In(L::Year, S::Life, kWealth), FlowLevel::Year},
        // Verbs: 在 a palace is 入; 沖 (or 衝) strikes.
        {u"流年忌在夫妻", In(L::Year, S::Ji, kSpouse), FlowLevel::Year},
        {u"流年忌沖命", Strikes(L::Year, S::Ji, kLife), FlowLevel::Year},
        {u"流年忌衝命宮", Strikes(L::Year, S::Ji, kLife), FlowLevel::Year},
        {u"流年命沖遷移", Strikes(L::Year, S::Life, kTravel), FlowLevel::Year},
        // Every role, with and without 宮, and the other names in use.
        {u"流年忌入命宮", In(L::Year, S::Ji, kLife), FlowLevel::Year},
        {u"流年忌入兄弟", In(L::Year, S::Ji, kSiblings), FlowLevel::Year},
        {u"流年忌入夫妻宮", In(L::Year, S::Ji, kSpouse), FlowLevel::Year},
        {u"流年忌入子女", In(L::Year, S::Ji, kChildren), FlowLevel::Year},
        {u"流年忌入財帛", In(L::Year, S::Ji, kWealth), FlowLevel::Year},
        {u"流年忌入疾厄宮", In(L::Year, S::Ji, kHealth), FlowLevel::Year},
        {u"流年忌入遷移", In(L::Year, S::Ji, kTravel), FlowLevel::Year},
        {u"流年忌入交友", In(L::Year, S::Ji, kFriends), FlowLevel::Year},
        {u"流年忌入僕役宮", In(L::Year, S::Ji, kFriends), FlowLevel::Year},
        {u"流年忌入奴僕", In(L::Year, S::Ji, kFriends), FlowLevel::Year},
        {u"流年忌入官祿", In(L::Year, S::Ji, kCareer), FlowLevel::Year},
        {u"流年忌入事業宮", In(L::Year, S::Ji, kCareer), FlowLevel::Year},
        {u"流年忌入田宅", In(L::Year, S::Ji, kProperty), FlowLevel::Year},
        {u"流年忌入福德", In(L::Year, S::Ji, kFortune), FlowLevel::Year},
        {u"流年忌入父母宮", In(L::Year, S::Ji, kParents), FlowLevel::Year},
        // Frames: a palace counted from another level's 命; the finest level named sets the step.
        {u"流年忌入本夫妻", In(L::Year, S::Ji, kSpouse), FlowLevel::Year},
        {u"流年忌入本命", In(L::Year, S::Ji, kLife), FlowLevel::Year},
        {u"流年忌入本命宮", In(L::Year, S::Ji, kLife), FlowLevel::Year},
        {u"大限忌入年夫妻", In(L::Decade, S::Ji, kSpouse, L::Year), FlowLevel::Year},
        {u"流年忌入大夫妻", In(L::Year, S::Ji, kSpouse, L::Decade), FlowLevel::Year},
        {u"流年忌入大限夫妻宮", In(L::Year, S::Ji, kSpouse, L::Decade), FlowLevel::Year},
        {u"流年忌入小限命", In(L::Year, S::Ji, kLife, L::MinorLimit), FlowLevel::Year},
        {u"流年忌入流年財帛", In(L::Year, S::Ji, kWealth, L::Year), FlowLevel::Year},
        {u"大限忌入月夫妻", In(L::Decade, S::Ji, kSpouse, L::Month), FlowLevel::Month},
        {u"流年忌入流月命", In(L::Year, S::Ji, kLife, L::Month), FlowLevel::Month},
        {u"流年忌沖日命", Strikes(L::Year, S::Ji, kLife, L::Day), FlowLevel::Day},
        {u"流年祿入時命宮", In(L::Year, S::Lu, kLife, L::Hour), FlowLevel::Hour},
        {u"生年忌入年夫妻", In(L::Natal, S::Ji, kSpouse, L::Year), FlowLevel::Year},
        {u"生年忌入流日夫妻", In(L::Natal, S::Ji, kSpouse, L::Day), FlowLevel::Day},
        // Stars by their full names: a transformation falls on one, a level's 命 holds one.
        {u"流年忌在太陽", OnStar(L::Year, S::Ji, 2), FlowLevel::Year},
        {u"流月祿在紫微", OnStar(L::Month, S::Lu, 0), FlowLevel::Month},
        {u"流年科在右弼", OnStar(L::Year, S::Ke, 26), FlowLevel::Year},
        {u"流年命在擎羊", OnStar(L::Year, S::Life, 21), FlowLevel::Year},
        {u"流年命在截空", OnStar(L::Year, S::Life, 62, 63), FlowLevel::Year},
        {u"流年命在旬空", OnStar(L::Year, S::Life, 66, 67), FlowLevel::Year},
        {u"流年命在大耗", OnStar(L::Year, S::Life, 69), FlowLevel::Year},  // not the frame 大
        {u"流年命在年解", OnStar(L::Year, S::Life, 68), FlowLevel::Year},  // not the frame 年
        {u"流年命在月德", OnStar(L::Year, S::Life, 61), FlowLevel::Year},  // not the frame 月
        {u"流日命在天刑", OnStar(L::Day, S::Life, 34), FlowLevel::Day},
        // A star condition reads no frame, so 生年 with a star is fixed.
        {u"生年祿在廉貞", OnStar(L::Natal, S::Lu, 5), FlowLevel::Year},
        // Simplified characters, and both scripts in one word.
        {u"流年忌入财帛", In(L::Year, S::Ji, kWealth), FlowLevel::Year},
        {u"流时化禄入迁移宫", In(L::Hour, S::Lu, kTravel), FlowLevel::Hour},
        {u"大限忌冲命宫", Strikes(L::Decade, S::Ji, kLife), FlowLevel::Year},
        {u"流年权入事业", In(L::Year, S::Quan, kCareer), FlowLevel::Year},
        {u"流年忌入仆役", In(L::Year, S::Ji, kFriends), FlowLevel::Year},
        {u"流年忌入官禄", In(L::Year, S::Ji, kCareer), FlowLevel::Year},
        {u"流年忌在太阳", OnStar(L::Year, S::Ji, 2), FlowLevel::Year},
        {u"流年忌在天机", OnStar(L::Year, S::Ji, 1), FlowLevel::Year},
        {u"流年忌在贪狼", OnStar(L::Year, S::Ji, 8), FlowLevel::Year},
        {u"流年命在铃星", OnStar(L::Year, S::Life, 20), FlowLevel::Year},
        {u"流年命在龙池", OnStar(L::Year, S::Life, 49), FlowLevel::Year},
        {u"流年忌入財帛宫", In(L::Year, S::Ji, kWealth), FlowLevel::Year},
        // Spaces between and within words are skipped.
        {u" 流年 忌 入 夫 妻 ", In(L::Year, S::Ji, kSpouse), FlowLevel::Year},
        {u"流年\u3000忌入夫妻", In(L::Year, S::Ji, kSpouse), FlowLevel::Year},
    };
    for (const OneCondition& c : cases) {
        FlowQuery query;
        const QueryParse parse = ParseFlowQuery(c.query, query);
        ASSERT_TRUE(parse.Ok()) << Text(c.query) << ": " << Text(QueryProblemMessage(c.query, parse));
        ASSERT_EQ(query.count, 1) << Text(c.query);
        ExpectCondition(query.conditions[0], c.condition, c.query);
        EXPECT_EQ(query.step, c.step) << Text(c.query);
        EXPECT_EQ(query.flowing, !IsFixedCondition(query.conditions[0])) << Text(c.query);
        // The same words in the simplified characters the window shows them in.
        std::u16string simplified(c.query);
        SimplifyText(simplified, simplified);
        FlowQuery again;
        ASSERT_TRUE(ParseFlowQuery(simplified, again).Ok()) << Text(simplified);
        ExpectCondition(again.conditions[0], c.condition, simplified);
    }
}

// Every star and every palace's name, as the window shows it under 简体, reads as its traditional
// name does.
TEST(FlowQuery, EveryStarAndPalaceReadsTheSameInSimplifiedCharacters)
{
    for (int star = 0; star <= star::LastPlaceable; ++star) {
        if (IsTransformation(star)) continue;
        std::u16string query = u"流年命在" + std::u16string(StarCatalogue[static_cast<std::size_t>(star)].fullName);
        FlowQuery traditional, simplified;
        ASSERT_TRUE(ParseFlowQuery(query, traditional).Ok()) << Text(query);
        SimplifyText(query, query);
        ASSERT_TRUE(ParseFlowQuery(query, simplified).Ok()) << Text(query);
        EXPECT_EQ(simplified.conditions[0].star, traditional.conditions[0].star) << Text(query);
        EXPECT_EQ(simplified.conditions[0].twin, traditional.conditions[0].twin) << Text(query);
    }
    for (int role = 0; role < 12; ++role) {
        std::u16string query = u"流年忌入" + std::u16string(PalaceRoleFull[static_cast<std::size_t>(role)]) +
                               (role == 0 ? u"" : u"宮");  // 命宮 has it already
        SimplifyText(query, query);
        FlowQuery simplified;
        ASSERT_TRUE(ParseFlowQuery(query, simplified).Ok()) << Text(query);
        EXPECT_EQ(simplified.conditions[0].role, role) << Text(query);
    }
}

// Conditions join with "，", "," or "且", in either script and with spaces; a separator at the end
// joins nothing more.
TEST(FlowQuery, JoinsConditions)
{
    const Expected yearJi = In(L::Year, S::Ji, kSpouse);
    const Expected decadeJi = In(L::Decade, S::Ji, kSpouse);
    for (std::u16string_view query : {u"流年忌入夫妻，大限忌入夫妻", u"流年忌入夫妻,大限忌入夫妻",
                                      u"流年忌入夫妻且大限忌入夫妻", u"流年忌入夫妻 ， 大限忌入夫妻，"}) {
        FlowQuery q;
        ASSERT_TRUE(ParseFlowQuery(query, q).Ok()) << Text(query);
        ASSERT_EQ(q.count, 2) << Text(query);
        ExpectCondition(q.conditions[0], yearJi, query);
        ExpectCondition(q.conditions[1], decadeJi, query);
        EXPECT_EQ(q.step, FlowLevel::Year);
        EXPECT_TRUE(q.flowing);
    }

    // The finest level of all the conditions sets the step; 生年 conditions alone make a fixed query.
    struct StepCase {
        std::u16string_view query;
        int count;
        FlowLevel step;
        bool flowing;
    };
    const StepCase steps[] = {
        {u"流年忌入夫妻，流月祿入命，大限忌入夫妻", 3, FlowLevel::Month, true},
        {u"大限忌入夫妻，流時命在命", 2, FlowLevel::Hour, true},
        {u"生年忌入遷移，流日命在命", 2, FlowLevel::Day, true},
        {u"生年忌入遷移，生年祿在廉貞", 2, FlowLevel::Year, false},
        {u"生年忌入遷移，生年祿入月命", 2, FlowLevel::Month, true},
        {u"流年忌入夫妻，流年忌入夫妻，流年忌入夫妻，流年忌入夫妻，流年忌入夫妻，流年忌入夫妻，流年忌入夫妻，"
         u"流日忌入夫妻",
         8, FlowLevel::Day, true},
    };
    for (const StepCase& c : steps) {
        FlowQuery q;
        ASSERT_TRUE(ParseFlowQuery(c.query, q).Ok()) << Text(c.query);
        EXPECT_EQ(q.count, c.count) << Text(c.query);
        EXPECT_EQ(q.step, c.step) << Text(c.query);
        EXPECT_EQ(q.flowing, c.flowing) << Text(c.query);
    }
}

struct BadQuery {
    std::u16string_view query;
    QueryProblem problem;
    int at, length;
    std::u16string_view message;
};

// A refused query names the word and where it stands; nothing of it is to be searched.
TEST(FlowQuery, RefusesBadQueriesNamingTheWord)
{
    const std::u16string tooLong(kMaxQueryCharacters + 1, u'忌');
    const std::u16string nineConditions = [] {
        std::u16string q;
        for (int k = 0; k < 9; ++k) q += k == 0 ? u"流年忌入夫妻" : u"，流年忌入夫妻";
        return q;
    }();
    const BadQuery cases[] = {
        {u"", QueryProblem::Empty, 1, 0, u"查詢是空的：請寫下條件，例如「流年忌入夫妻」"},
        {u" \u3000 ", QueryProblem::Empty, 1, 0, u"查詢是空的：請寫下條件，例如「流年忌入夫妻」"},
        {tooLong, QueryProblem::TooLong, kMaxQueryCharacters + 1, 0, u"查詢太長，至多200字"},
        {u"忌入夫妻", QueryProblem::ExpectedLevel, 1, 1,
         u"第1字「忌」：條件應以運限起首（大限、小限、流年、流月、流日、流時或生年）"},
        {u"夫妻忌入命", QueryProblem::ExpectedLevel, 1, 2,
         u"第1字「夫妻」：條件應以運限起首（大限、小限、流年、流月、流日、流時或生年）"},
        {u"流年入夫妻", QueryProblem::ExpectedSubject, 3, 1, u"第3字「入」：運限之後應為祿、權、科、忌或命"},
        {u"流年化入夫妻", QueryProblem::ExpectedSubject, 3, 1, u"第3字「化」：運限之後應為祿、權、科、忌或命"},
        {u"流年忌夫妻", QueryProblem::ExpectedVerb, 4, 2, u"第4字「夫妻」：此處應為入、在或沖"},
        {u"流年忌入", QueryProblem::ExpectedPalace, 5, 0,
         u"第5字：查詢未完，此處應為宮位（命、兄弟、夫妻、子女、財帛、疾厄、遷移、交友、官祿、田宅、福德、父母，"
         u"可冠以本、大、年、月、日、時）"},
        {u"流年忌入年", QueryProblem::ExpectedPalace, 5, 1,
         u"第5字「年」：此處應為宮位（命、兄弟、夫妻、子女、財帛、疾厄、遷移、交友、官祿、田宅、福德、父母，"
         u"可冠以本、大、年、月、日、時）"},
        {u"流年忌入妻", QueryProblem::ExpectedPalace, 5, 1,
         u"第5字「妻」：此處應為宮位（命、兄弟、夫妻、子女、財帛、疾厄、遷移、交友、官祿、田宅、福德、父母，"
         u"可冠以本、大、年、月、日、時）"},
        {u"流年忌入太陽", QueryProblem::StarNeedsZai, 5, 2,
         u"第5字「太陽」：入、沖之後應為宮位；星名只可接在「在」之後"},
        {u"流年忌沖太阳", QueryProblem::StarNeedsZai, 5, 2,
         u"第5字「太阳」：入、沖之後應為宮位；星名只可接在「在」之後"},
        {u"流年忌在天刑", QueryProblem::NotTransformable, 5, 2,
         u"第5字「天刑」：此星不化祿權科忌（四化只及紫微至右弼）"},
        {u"流年忌在祿存", QueryProblem::NotTransformable, 5, 2,
         u"第5字「祿存」：此星不化祿權科忌（四化只及紫微至右弼）"},
        {u"流年忌在化祿", QueryProblem::ExpectedPalaceOrStar, 5, 2, u"第5字「化祿」：「在」之後應為宮位或星名"},
        {u"流年忌在好", QueryProblem::ExpectedPalaceOrStar, 5, 1, u"第5字「好」：「在」之後應為宮位或星名"},
        {u"流年忌入夫妻大限忌入命", QueryProblem::ExpectedSeparator, 7, 2,
         u"第7字「大限」：條件之間應以「，」或「且」分隔"},
        {u"流年忌入夫妻宮宮", QueryProblem::ExpectedSeparator, 8, 1, u"第8字「宮」：條件之間應以「，」或「且」分隔"},
        {u"流年忌入夫妻，，大限忌入命", QueryProblem::ExpectedLevel, 8, 1,
         u"第8字「，」：條件應以運限起首（大限、小限、流年、流月、流日、流時或生年）"},
        {u"，流年忌入夫妻", QueryProblem::ExpectedLevel, 1, 1,
         u"第1字「，」：條件應以運限起首（大限、小限、流年、流月、流日、流時或生年）"},
        {u"流年忌入夫妻，大限", QueryProblem::ExpectedSubject, 10, 0,
         u"第10字：查詢未完，運限之後應為祿、權、科、忌或命"},
        // Places count the characters as written, spaces too; a word split by a space is quoted whole.
        {u"流年 忌 入 妻子", QueryProblem::ExpectedPalace, 8, 1,
         u"第8字「妻」：此處應為宮位（命、兄弟、夫妻、子女、財帛、疾厄、遷移、交友、官祿、田宅、福德、父母，"
         u"可冠以本、大、年、月、日、時）"},
        {u"流年 忌 在 天 刑", QueryProblem::NotTransformable, 8, 3,
         u"第8字「天 刑」：此星不化祿權科忌（四化只及紫微至右弼）"},
        // A character beyond the Basic Multilingual Plane is one character.
        {u"流年忌入\U0001F004", QueryProblem::ExpectedPalace, 5, 1,
         u"第5字「\U0001F004」：此處應為宮位（命、兄弟、夫妻、子女、財帛、疾厄、遷移、交友、官祿、田宅、福德、父母，"
         u"可冠以本、大、年、月、日、時）"},
        {u"\U0001F004流年忌入命", QueryProblem::ExpectedLevel, 1, 1,
         u"第1字「\U0001F004」：條件應以運限起首（大限、小限、流年、流月、流日、流時或生年）"},
        {nineConditions, QueryProblem::TooManyConditions, 57, 2, u"第57字「流年」：條件太多，至多8個"},
    };
    for (const BadQuery& c : cases) {
        FlowQuery query;
        const QueryParse parse = ParseFlowQuery(c.query, query);
        EXPECT_EQ(parse.problem, c.problem) << Text(c.query);
        EXPECT_EQ(parse.at, c.at) << Text(c.query);
        EXPECT_EQ(parse.length, c.length) << Text(c.query);
        EXPECT_EQ(Text(QueryProblemMessage(c.query, parse)), Text(c.message)) << Text(c.query);
    }
    FlowQuery query;
    EXPECT_EQ(QueryProblemMessage(u"流年忌入夫妻", ParseFlowQuery(u"流年忌入夫妻", query)), u"");
}

// Every word of the tables read in the simplified script means what its traditional form means,
// word by word.
TEST(FlowQuery, BothScriptsReadAlike)
{
    const std::u16string_view pairs[][2] = {
        {u"流時忌入遷移宮，大限祿沖財帛宮", u"流时忌入迁移宫，大限禄冲财帛宫"},
        {u"流年權在武曲，流月命在天馬", u"流年权在武曲，流月命在天马"},
        {u"流日科入僕役，小限忌入事業", u"流日科入仆役，小限忌入事业"},
        {u"流年命在鳳閣，流年命在紅鸞", u"流年命在凤阁，流年命在红鸾"},
        {u"流年命在陀羅，流年命在天虛", u"流年命在陀罗，流年命在天虚"},
        {u"流年命在天壽，流年命在天廚", u"流年命在天寿，流年命在天厨"},
        {u"流年命在天傷，流年命在封誥", u"流年命在天伤，流年命在封诰"},
        {u"流年命在天貴，流年命在台輔", u"流年命在天贵，流年命在台辅"},
        {u"流年忌在廉貞，流年忌在破軍", u"流年忌在廉贞，流年忌在破军"},
        {u"流年忌在巨門，流年忌在天鉞", u"流年忌在巨门，流年忌在天钺"},
        {u"流年忌在七殺，流年忌在太陰", u"流年忌在七杀，流年忌在太阴"},
        {u"流年命在陰煞，流年命在鈴星", u"流年命在阴煞，流年命在铃星"},
    };
    for (const auto& pair : pairs) {
        FlowQuery traditional, simplified;
        ASSERT_TRUE(ParseFlowQuery(pair[0], traditional).Ok()) << Text(pair[0]);
        const QueryParse parse = ParseFlowQuery(pair[1], simplified);
        ASSERT_TRUE(parse.Ok()) << Text(pair[1]) << ": " << Text(QueryProblemMessage(pair[1], parse));
        ASSERT_EQ(traditional.count, simplified.count);
        for (int k = 0; k < traditional.count; ++k) {
            const FlowCondition& t = traditional.conditions[k];
            ExpectCondition(simplified.conditions[k], {t.level, t.subject, t.verb, t.frame, t.role, t.star, t.twin},
                            pair[1]);
        }
    }
}

}  // namespace
}  // namespace twf
