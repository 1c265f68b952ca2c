// The chart's JSON against a document built with plain RapidJSON from the same state, key by key;
// the keys against the members of ChartState; strings that need escaping.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "calendar/birth_place_text.h"
#include "cli/chart_json.h"
#include "cli/json_values.h"
#include "engine/recompute.h"
#include "model/chart_settings.h"
#include "platform/clock.h"
#include "platform/utf8.h"
#include "settings/settings_model.h"
#include "support/birth_places.h"
#include "support/moments.h"
#include "view/chart_geometry.h"
#include "view/tap_handler.h"

namespace twf {
namespace {

using rapidjson::Document;
using rapidjson::SizeType;
using rapidjson::Value;

// The number of members of an aggregate: the most initializers a braced list of it takes.
struct AnyMember {
    template <class T>
    operator T() const;  // only named in unevaluated operands
};

template <class T, class... Members>
constexpr std::size_t MemberCount()
{
    if constexpr (requires { T{std::declval<Members>()..., AnyMember{}}; })
        return MemberCount<T, Members..., AnyMember>();
    else
        return sizeof...(Members);
}

// The document the writer must produce, member by member, in output order; a key the filter
// drops is left out. Written from what each key means, not from the writer's table.
class Reference {
public:
    // `birthMoment`: the command line chose a birthplace or a correction.
    Reference(const ChartState& s, bool ok, const RecordingMessageBox& messages, const ChartFieldFilter& filter,
              bool birthMoment = false)
        : filter_(filter)
    {
        doc_.SetObject();
        if (Keeps("ok")) Add("ok", Value(ok));
        if (Keeps("messages")) {
            Value list(rapidjson::kArrayType);
            for (std::size_t i = 0; i < messages.Count() && i < RecordingMessageBox::kCapacity; ++i)
                list.PushBack(Text(ToUtf8(messages.At(i))), a());
            Add("messages", std::move(list));
        }
        Time("birthTime",
             s.birthCorrection == BirthCorrection::None ? s.birthTime : s.castTime);  // the moment cast for
        if (birthMoment) {
            Time("enteredTime", s.birthTime);
            if (Keeps("place")) Add("place", Place(s.birthPlace));
            if (Keeps("correction")) {
                const char* const words[] = {"none", "dst", "solar"};
                Add("correction", Value(rapidjson::StringRef(words[IndexOf(s.birthCorrection)])));
            }
            Int("correctionMinutes", s.correctionMinutes);
            if (Keeps("daylightSaving")) Add("daylightSaving", Value(s.daylightSaving != 0));
            if (Keeps("clockAmbiguity") && s.clockAmbiguity != ClockAmbiguity::None)
                Add("clockAmbiguity",
                    Value(rapidjson::StringRef(s.clockAmbiguity == ClockAmbiguity::Repeated ? "repeated" : "skipped")));
        }
        Int("gender", s.gender);
        Int("boardMode", s.boardMode);
        if (Keeps("personName")) Add("personName", Text(ToUtf8(s.personName.view())));
        Int("compoundSurname", s.compoundSurname);
        Time("nowTime", s.nowTime);
        Int("recordIndex", s.recordIndex);
        Int("lunarYear", s.lunarYear);
        Int("lunarMonth", s.lunarMonth);
        Int("lunarDay", s.lunarDay);
        Int("lunarLeap", s.lunarLeap);
        Int("hourPosition", s.hourPosition);
        Int("yearPillarStem", s.yearPillarStem);
        Int("yearPillarBranch", s.yearPillarBranch);
        Int("monthPillarStem", s.monthPillarStem);
        Int("monthPillarBranch", s.monthPillarBranch);
        Int("dayPillarStem", s.dayPillarStem);
        Int("dayPillarBranch", s.dayPillarBranch);
        Int("hourPillarStem", s.hourPillarStem);
        Int("hourPillarBranch", s.hourPillarBranch);
        Int("solarTermYear", s.solarTermYear);
        Int("solarTermMonth", s.solarTermMonth);
        Int("currentLunarYear", s.currentLunarYear);
        Int("currentYearStem", s.currentYearStem);
        Int("currentYearBranch", s.currentYearBranch);
        Int("yearStem", s.yearStem);
        Int("yearBranch", s.yearBranch);
        Int("forward", s.forward);
        Ints("palaceStem", s.palaceStem);
        Int("lifePalace", s.lifePalace);
        Int("bodyPalace", s.bodyPalace);
        Ints("palaceRole", s.palaceRole);
        Int("ziDou", s.ziDou);
        Int("bureau", s.bureau);
        Int("age", s.age);
        Ints("decadeStart", s.decadeStart);
        Int("currentDecade", s.currentDecade);
        Int("minorLimitPalace", s.minorLimitPalace);
        Ints("minorLimitAge", s.minorLimitAge);
        if (Keeps("stars")) Add("stars", Stars(s));
        if (Keeps("palaceStars")) Add("palaceStars", PalaceStars(s));
        Ints("palaceStarCount", s.palaceStarCount);
        Ints("stageAt", s.stageAt);
        Ints("boshiAt", s.boshiAt);
        Ints("jiangxingAt", s.jiangxingAt);
        Ints("suijianAt", s.suijianAt);
        Int("periodLevel", s.periodLevel);
        Int("highlightPalace", s.highlightPalace);
        Int("selectedDecade", s.selectedDecade);
        Int("selectedYear", s.selectedYear);
        Int("selectedMonth", s.selectedMonth);
        Ints("decadeYearAge", s.decadeYearAge);
        Ints("decadeYear", s.decadeYear);
        Ints("decadeYearStem", s.decadeYearStem);
        Ints("decadeYearBranch", s.decadeYearBranch);
        Int("selectedYearStem", s.selectedYearStem);
        Int("selectedYearBranch", s.selectedYearBranch);
        Int("selectedYearLeapMonth", s.selectedYearLeapMonth);
        Int("firstMonthPalace", s.firstMonthPalace);
        Ints("monthOfPalace", s.monthOfPalace);
        Ints("monthStem", s.monthStem);
        Ints("monthBranch", s.monthBranch);
        Int("showElements", s.showElements);
        Int("showCalendarYears", s.showCalendarYears);
    }

    const Document& Doc() const { return doc_; }

    // The document as RapidJSON's plain writer puts it.
    std::string Serialized() const
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc_.Accept(writer);
        return {buffer.GetString(), buffer.GetSize()};
    }

private:
    Document::AllocatorType& a() { return doc_.GetAllocator(); }

    bool Keeps(std::string_view key) const
    {
        for (std::size_t f = 0; f < ChartJsonFieldCount(); ++f)
            if (ChartJsonFieldName(f) == key) return filter_.Keeps(f);
        ADD_FAILURE() << "the writer has no key " << key;
        return false;
    }

    void Add(const char* key, Value value) { doc_.AddMember(rapidjson::StringRef(key), value, a()); }

    Value Text(const std::string& utf8) { return Value(utf8.data(), static_cast<SizeType>(utf8.size()), a()); }

    void Int(const char* key, int value)
    {
        if (Keeps(key)) Add(key, Value(value));
    }

    void Ints(const char* key, const PalaceArray& values)
    {
        if (!Keeps(key)) return;
        Value list(rapidjson::kArrayType);
        for (const int v : values) list.PushBack(v, a());
        Add(key, std::move(list));
    }

    void Time(const char* key, const SystemTime& t)
    {
        if (!Keeps(key)) return;
        Value time(rapidjson::kObjectType);
        time.AddMember("year", t.year, a());
        time.AddMember("month", t.month, a());
        time.AddMember("dayOfWeek", t.dayOfWeek, a());
        time.AddMember("day", t.day, a());
        time.AddMember("hour", t.hour, a());
        time.AddMember("minute", t.minute, a());
        time.AddMember("second", t.second, a());
        time.AddMember("milliseconds", t.milliseconds, a());
        Add(key, std::move(time));
    }

    Value Place(const BirthPlace& p)
    {
        if (p.timeZone.empty()) return Value();
        Value place(rapidjson::kObjectType);
        place.AddMember("name", Text(ToUtf8(p.name.view())), a());
        place.AddMember("longitude", p.longitude, a());
        place.AddMember("latitude", HasLatitude(p) ? Value(p.latitude) : Value(), a());
        place.AddMember("timeZone", Text(std::string(p.timeZone.view())), a());
        return place;
    }

    // A star's entry where it stands in some palace's list (as far as that list's count and the
    // slots go), null elsewhere.
    Value Stars(const ChartState& s)
    {
        Value list(rapidjson::kArrayType);
        for (int id = 0; id < kStarCount; ++id) {
            bool listed = false;
            for (int p = 0; p < kPalaceCount; ++p)
                for (int k = 0; k < std::min<int>(s.palaceStarCount[p], kPalaceSlots); ++k)
                    listed = listed || s.palaceStars[p][k] == id;
            if (!listed) {
                list.PushBack(Value(), a());
                continue;
            }
            Value entry(rapidjson::kObjectType);
            entry.AddMember("position", s.stars[id].position, a());
            entry.AddMember("transformation", s.stars[id].transformation, a());
            list.PushBack(entry, a());
        }
        return list;
    }

    Value PalaceStars(const ChartState& s)
    {
        Value lists(rapidjson::kArrayType);
        for (int p = 0; p < kPalaceCount; ++p) {
            Value ids(rapidjson::kArrayType);
            for (int k = 0; k < std::min<int>(s.palaceStarCount[p], kPalaceSlots); ++k)
                ids.PushBack(s.palaceStars[p][k], a());
            lists.PushBack(ids, a());
        }
        return lists;
    }

    Document doc_;
    const ChartFieldFilter& filter_;
};

ChartSettings BuiltIn(const PackedOptions& options)
{
    ChartSettings settings;
    UnpackOptions(options, settings);
    UnpackStarFlags(DefaultStarFlags, settings);
    settings.colourMode = 1;
    ApplySettings(settings);
    return settings;
}

struct Pinned {
    const char* what;
    SystemTime birth;
    int16_t gender, boardMode;
    bool general;  // the general defaults instead of the built-in ones
    bool walk;     // tapped down to a month of a year of a decade
    const char16_t* name;
};

struct Charted {
    ChartState state;
    ChartSettings settings;
    bool ok = false;
    RecordingMessageBox messages;
};

Charted Chart(const Pinned& pin)
{
    Charted c;
    c.settings = BuiltIn(pin.general ? GeneralDefaults : ZhongzhouDefaults);
    const ChartSettings& settings = c.settings;
    const FixedClock clock(test::Moment(2026, 12, 18, 9, 0));
    c.state.gender = pin.gender;
    c.state.boardMode = pin.boardMode;
    c.state.personName.assign(pin.name);
    c.state.recordIndex = 7;
    c.ok = Recompute(c.state, settings, clock, c.messages, pin.birth);
    if (pin.walk) {
        const auto column = [&](int p) { HandleTap(c.state, cellOrigin[p].x + 50, cellOrigin[p].y + 40); };
        column(c.state.lifePalace);
        int year = 0;
        while (year < 11 && c.state.decadeYear[year] < 0) ++year;
        column(year);
        column(c.state.firstMonthPalace);
        EXPECT_EQ(c.state.periodLevel, 3) << pin.what;
    }
    return c;
}

const Pinned kPinned[] = {
    {"a noon birth", test::Moment(2000, 1, 1, 12, 0), 0, 0, false, false, u""},
    {"a late-night birth, 人盤, general defaults", test::Moment(1984, 2, 4, 23, 30), 1, 2, true, false, u"王小明"},
    {"a birth in a leap month", test::Moment(2033, 12, 22, 3, 15), 0, 1, false, false, u"歐陽 \"靜\""},
    {"the first day served", test::Moment(1901, 2, 19, 0, 0), 1, 0, false, false, u"a\\b"},
    {"walked to the month level", test::Moment(1976, 7, 4, 5, 5), 0, 0, false, true, u"line\nbreak 😀"},
    {"a birth the calendar does not serve", test::Moment(1899, 6, 1, 8, 0), 0, 0, false, false, u""},
};

Document Parsed(std::string_view text)
{
    Document d;
    d.Parse(text.data(), text.size());
    EXPECT_FALSE(d.HasParseError()) << text.substr(0, 200);
    return d;
}

ChartFieldFilter Filter(std::string_view list)
{
    ChartFieldFilter filter;
    std::string unknown;
    EXPECT_TRUE(filter.Parse(list, unknown)) << unknown;
    return filter;
}

void ExpectMatchesReference(ChartJsonWriter& writer, const Charted& c, const ChartFieldFilter& filter,
                            const std::string& what, bool birthMoment = false)
{
    const Reference reference(c.state, c.ok, c.messages, filter, birthMoment);
    ChartJsonExtras extras;
    extras.birthMoment = birthMoment;
    const std::string text(writer.Chart(c.state, c.ok, c.messages, filter, extras));
    EXPECT_TRUE(Parsed(text) == reference.Doc()) << what << "\n" << text;
    // Same members in the same order, same number and string forms.
    EXPECT_EQ(text, reference.Serialized()) << what;
    EXPECT_EQ(writer.Text(), text) << what;
}

TEST(ChartJson, PinnedChartsEqualTheDocumentBuiltByHand)
{
    ChartJsonWriter writer;
    const ChartFieldFilter all;
    for (const Pinned& pin : kPinned) {
        const Charted c = Chart(pin);
        ExpectMatchesReference(writer, c, all, pin.what);
    }
}

TEST(ChartJson, TheChartsArePinnedWhereTheyDiffer)
{
    // The cases above reach what they are named for, so each part of the document is compared
    // with something in it.
    const Charted leap = Chart(kPinned[2]);
    EXPECT_TRUE(leap.ok);
    EXPECT_EQ(leap.state.lunarLeap, 1);
    const Charted walked = Chart(kPinned[4]);
    EXPECT_EQ(walked.state.periodLevel, 3);
    const Charted refused = Chart(kPinned[5]);
    EXPECT_FALSE(refused.ok);
    EXPECT_GE(refused.messages.Count(), 1u);
    const Charted noon = Chart(kPinned[0]);
    int transformed = 0;
    for (const StarPlacement& star : noon.state.stars) transformed += star.transformation >= 0 ? 1 : 0;
    EXPECT_GE(transformed, 4);
}

TEST(ChartJson, FieldListsKeepTheirKeysInOutputOrder)
{
    const char* const lists[] = {
        "ok",
        "messages",
        "stars",
        "personName,birthTime",
        "monthBranch,ok,lunarLeap",
        "showCalendarYears,palaceStars,messages,nowTime",
        "stars,palaceStars,palaceStarCount,recordIndex",
    };
    ChartJsonWriter writer;
    for (const Pinned& pin : {kPinned[4], kPinned[5]}) {
        const Charted c = Chart(pin);
        for (const char* list : lists)
            ExpectMatchesReference(writer, c, Filter(list), std::string(pin.what) + ": " + list);
    }
}

TEST(ChartJson, EveryMemberOfTheChartHasExactlyOneKey)
{
    // A member added to ChartState without a key fails here; so does a key dropped from the
    // writer, or two keys over one member. What this cannot see: a key that writes another
    // member's value, or a member of a nested record (SystemTime, StarPlacement) left out; the
    // comparisons with the hand-built document and the member counts below catch those.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const ChartJsonMember& m : ChartJsonMembers()) {
        EXPECT_LE(m.offset + m.size, sizeof(ChartState)) << m.name;
        spans.emplace_back(m.offset, m.size);
    }
    EXPECT_EQ(spans.size(), MemberCount<ChartState>()) << "every ChartState member needs its key in the JSON writer";
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i)
        EXPECT_GE(spans[i].first, spans[i - 1].first + spans[i - 1].second) << "two keys over one member";

    // The member keys come first in the field list, then "ok", "messages" and the extras.
    const auto members = ChartJsonMembers();
    for (std::size_t i = 0; i < members.size(); ++i) EXPECT_EQ(ChartJsonFieldName(i), members[i].name);
    const std::vector<std::string_view> rest{"ok", "messages", "flyingTransformations", "flow"};
    ASSERT_EQ(ChartJsonFieldCount(), members.size() + rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) EXPECT_EQ(ChartJsonFieldName(members.size() + i), rest[i]);
}

// The keys of the birth moment's correction come after "birthTime" only when asked for; a
// corrected chart's "birthTime" is the moment it is cast for either way.
TEST(ChartJson, BirthMomentKeysOnlyWhenTheCommandLineAsksForThem)
{
    const BirthPlace beijing = test::PlaceAt(u"北京", 116.41, 39.9, "Asia/Shanghai");
    ChartJsonWriter writer;
    for (int16_t correction = 0; correction < 3; ++correction) {
        Charted c;
        c.settings = BuiltIn(ZhongzhouDefaults);
        c.state.birthTime = test::Moment(1988, 6, 1, 10, 0);
        c.state.birthPlace = beijing;
        c.state.birthCorrection = static_cast<BirthCorrection>(correction);
        c.ok =
            Recompute(c.state, c.settings, FixedClock(test::Moment(2026, 12, 18, 9, 0)), c.messages, c.state.birthTime);
        ASSERT_TRUE(c.ok);
        const std::string what = "correction " + std::to_string(correction);
        ExpectMatchesReference(writer, c, ChartFieldFilter{}, what, true);
        ExpectMatchesReference(writer, c, ChartFieldFilter{}, what + " without the keys", false);
        ExpectMatchesReference(writer, c, Filter("daylightSaving,birthTime,place"), what + " filtered", true);
        const Document d =
            Parsed(writer.Chart(c.state, c.ok, c.messages, ChartFieldFilter{}, {nullptr, nullptr, true}));
        const int castHour[] = {10, 9, 8};
        EXPECT_EQ(d["birthTime"]["hour"].GetInt(), castHour[correction]);
        EXPECT_EQ(d["enteredTime"]["hour"].GetInt(), 10);
        EXPECT_EQ(d["correctionMinutes"].GetInt(), (std::array{0, -60, -72})[static_cast<std::size_t>(correction)]);
        EXPECT_TRUE(d["daylightSaving"].GetBool());
        EXPECT_STREQ(d["place"]["timeZone"].GetString(), "Asia/Shanghai");
        const Document plain = Parsed(writer.Chart(c.state, c.ok, c.messages, ChartFieldFilter{}));
        EXPECT_FALSE(plain.HasMember("enteredTime"));
        EXPECT_FALSE(plain.HasMember("place"));
        EXPECT_FALSE(plain.HasMember("correctionMinutes"));
    }
    // No place: null.
    Charted none;
    none.state.birthTime = test::Moment(1990, 1, 1, 0, 0);
    ExpectMatchesReference(writer, none, ChartFieldFilter{}, "no place", true);
    EXPECT_TRUE(
        Parsed(writer.Chart(none.state, false, none.messages, ChartFieldFilter{}, {nullptr, nullptr, true}))["place"]
            .IsNull());
}

TEST(ChartJson, NestedRecordsAreWrittenWhole)
{
    const Charted c = Chart(kPinned[0]);
    ChartJsonWriter writer;
    const Document d = Parsed(writer.Chart(c.state, c.ok, c.messages, ChartFieldFilter{}));
    ASSERT_TRUE(d.IsObject());
    EXPECT_EQ(d["birthTime"].MemberCount(), MemberCount<SystemTime>());
    EXPECT_EQ(d["nowTime"].MemberCount(), MemberCount<SystemTime>());
    int listedStar = -1;
    for (int p = 0; p < kPalaceCount && listedStar < 0; ++p)
        if (c.state.palaceStarCount[p] > 0) listedStar = c.state.palaceStars[p][0];
    ASSERT_GE(listedStar, 0);
    EXPECT_EQ(d["stars"][static_cast<SizeType>(listedStar)].MemberCount(), MemberCount<StarPlacement>());
}

TEST(ChartJson, NamesThatNeedEscapingRoundTrip)
{
    const std::u16string names[] = {
        u"\"quoted\"",
        u"back\\slash",
        u"line\nbreak\r\ttab",
        u"😀 smile",
        u"王\"小\\明\n😀",
        u"\x01\x1F\x7F/",
        std::u16string(1, u'\xD800') + u"lone",
        std::u16string(kNameCharacters * 2, u'\x01'),
    };
    ChartJsonWriter writer;
    for (const std::u16string& name : names) {
        ChartState state;
        state.personName.assign(name);
        ASSERT_TRUE(state.personName.view() == name) << ToUtf8(name);
        const std::string text(writer.Chart(state, true, RecordingMessageBox{}, Filter("personName")));
        const Document d = Parsed(text);
        ASSERT_TRUE(d.IsObject() && d.HasMember("personName") && d["personName"].IsString()) << text;
        EXPECT_EQ(std::string(d["personName"].GetString(), d["personName"].GetStringLength()), ToUtf8(name)) << text;
        const ChartFieldFilter filter = Filter("personName");
        EXPECT_EQ(text, Reference(state, true, RecordingMessageBox{}, filter).Serialized());
    }
}

template <class T>
std::string Written(const T& value)
{
    std::array<char, json::Json<T>::kMaxSize + json::kSlack> text{};
    char* end = json::Json<T>::Put(text.data(), value);
    EXPECT_LE(static_cast<std::size_t>(end - text.data()), json::Json<T>::kMaxSize);
    return std::string(text.data(), static_cast<std::size_t>(end - text.data()));
}

TEST(JsonValues, EachTypeIsWrittenAsJsonReadsIt)
{
    enum class Sign : int16_t { Minus = -3 };
    TimeZoneName zone;
    zone.assign("America/Argentina/ComodRivadavia");
    const struct {
        std::string written, expected;
    } cases[] = {
        {Written(int16_t{-32768}), "-32768"},
        {Written(uint16_t{65535}), "65535"},
        {Written(INT32_MIN), "-2147483648"},
        {Written(uint8_t{255}), "255"},
        {Written(Sign::Minus), "-3"},
        {Written(true), "true"},
        {Written(false), "false"},
        {Written(121.5), "121.5"},
        {Written(-180.0), "-180.0"},
        {Written(0.1), "0.1"},
        {Written(1e-7), "1e-07"},
        {Written(-1.7976931348623157e308), "-1.7976931348623157e+308"},
        {Written(std::numeric_limits<double>::infinity()), "null"},
        {Written(std::numeric_limits<double>::quiet_NaN()), "null"},
        {Written(std::array<bool, 2>{true, false}), "[true,false]"},
        {Written(std::array<std::array<int16_t, 2>, 2>{{{1, -1}, {300, 0}}}), "[[1,-1],[300,0]]"},
        {Written(zone), "\"America/Argentina/ComodRivadavia\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.written, c.expected);
        const Document d = Parsed(c.written);
        EXPECT_FALSE(d.HasParseError()) << c.written;
    }
    // Doubles read back as the same value.
    for (const double v : {121.4737, -33.8688, 0.1 + 0.2, 5e-324, 1e21, 123456789012345680000.0}) {
        const Document d = Parsed(Written(v));
        ASSERT_TRUE(d.IsNumber()) << Written(v);
        EXPECT_EQ(d.GetDouble(), v) << Written(v);
        EXPECT_TRUE(d.IsDouble()) << Written(v) << " reads as an integer";
    }
}

// A state no recompute makes: every number at the end of its range, every star listed and
// placed outside the palaces, the counts past the slots.
ChartState Extreme(int16_t value)
{
    ChartState s;
    const auto fill = [&](PalaceArray& a) { a.fill(value); };
    s.birthTime = SystemTime{65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535};
    s.nowTime = s.birthTime;
    s.recordIndex = value < 0 ? INT32_MIN : INT32_MAX;
    for (int16_t* f : {&s.gender,
                       &s.boardMode,
                       &s.compoundSurname,
                       &s.lunarYear,
                       &s.lunarMonth,
                       &s.lunarDay,
                       &s.hourPosition,
                       &s.yearPillarStem,
                       &s.yearPillarBranch,
                       &s.monthPillarStem,
                       &s.monthPillarBranch,
                       &s.dayPillarStem,
                       &s.dayPillarBranch,
                       &s.hourPillarStem,
                       &s.hourPillarBranch,
                       &s.solarTermYear,
                       &s.solarTermMonth,
                       &s.currentLunarYear,
                       &s.currentYearStem,
                       &s.currentYearBranch,
                       &s.yearStem,
                       &s.yearBranch,
                       &s.forward,
                       &s.lifePalace,
                       &s.bodyPalace,
                       &s.ziDou,
                       &s.bureau,
                       &s.age,
                       &s.currentDecade,
                       &s.minorLimitPalace,
                       &s.periodLevel,
                       &s.highlightPalace,
                       &s.selectedDecade,
                       &s.selectedYear,
                       &s.selectedMonth,
                       &s.selectedYearStem,
                       &s.selectedYearBranch,
                       &s.selectedYearLeapMonth,
                       &s.firstMonthPalace,
                       &s.showElements,
                       &s.showCalendarYears})
        *f = value;
    s.lunarLeap = 255;
    for (PalaceArray* a : {&s.palaceStem, &s.palaceRole, &s.decadeStart, &s.minorLimitAge, &s.stageAt, &s.boshiAt,
                           &s.jiangxingAt, &s.suijianAt, &s.decadeYearAge, &s.decadeYear, &s.decadeYearStem,
                           &s.decadeYearBranch, &s.monthOfPalace, &s.monthStem, &s.monthBranch})
        fill(*a);
    for (StarPlacement& star : s.stars) star = {value, value};
    int id = 0;
    for (auto& list : s.palaceStars)
        for (int16_t& slot : list) slot = static_cast<int16_t>(id++ % kStarCount);
    s.palaceStarCount.fill(SHRT_MAX);
    s.personName.assign(std::u16string(PersonName::capacity, u'\x1F'));
    s.castTime = s.birthTime;
    s.birthCorrection = BirthCorrection::TrueSolarTime;  // the longest keyword
    s.correctionMinutes = value;
    s.daylightSaving = 255;
    s.clockAmbiguity = ClockAmbiguity::Repeated;  // the longer word
    s.birthPlace.name.assign(std::u16string(PlaceName::capacity, u'\x1F'));
    s.birthPlace.longitude = -179.99;
    s.birthPlace.latitude = value / 1000.0;
    s.birthPlace.timeZone.assign(std::string(TimeZoneName::capacity, '"'));
    return s;
}

TEST(ChartJson, ValuesAtTheEndsOfTheirRangesAreWrittenWhole)
{
    ChartJsonWriter writer;
    for (const int16_t value : {int16_t{SHRT_MIN}, int16_t{SHRT_MAX}, int16_t{-2}, int16_t{12}}) {
        Charted c;
        c.state = Extreme(value);
        ExpectMatchesReference(writer, c, ChartFieldFilter{}, "every number " + std::to_string(value));
        ExpectMatchesReference(writer, c, ChartFieldFilter{}, "with the birth keys " + std::to_string(value), true);
    }
}

// The length of one key's value as the writer writes it: the object of that key alone, less the
// braces and the key's name.
std::size_t ValueSize(ChartJsonWriter& writer, const ChartState& s, std::string_view key,
                      const ChartJsonExtras& extras = {nullptr, nullptr, true})
{
    ChartFieldFilter filter;
    std::string unknown;
    EXPECT_TRUE(filter.Parse(key, unknown)) << key;
    const std::string_view text = writer.Chart(s, true, RecordingMessageBox{}, filter, extras);
    EXPECT_TRUE(text.starts_with("{\"" + std::string(key) + "\":")) << text;
    return text.size() - key.size() - 5;
}

TEST(ChartJson, NoKeyIsWiderThanTheRoomTheWriterKeepsForIt)
{
    ChartJsonWriter writer;
    std::vector<ChartState> widest;
    for (const int16_t value : {int16_t{SHRT_MIN}, int16_t{SHRT_MAX}}) {
        widest.push_back(Extreme(value));   // every star listed, each at the value
        ChartState lists = Extreme(value);  // every slot of every palace the value: no star listed
        for (auto& list : lists.palaceStars) list.fill(value);
        widest.push_back(lists);
    }
    for (ChartState& s : widest) {
        s.birthTime = s.castTime = s.nowTime = SystemTime{65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535};
        s.birthPlace.longitude = -2.2250738585072014e-308;  // the longest shortest form of a double
        s.birthPlace.latitude = -1.2345678901234567e-300;
    }
    widest.back().birthCorrection = BirthCorrection::TrueSolarTime;  // the longest keyword
    for (const ChartJsonMember& m : ChartJsonMembers()) {
        std::size_t most = 0;
        for (const ChartState& s : widest) most = std::max(most, ValueSize(writer, s, m.name));
        EXPECT_LE(most, m.maxSize) << m.name;
        EXPECT_GE(most, m.maxSize / 4) << m.name << ": a bound this loose hides a mistake";
    }
    ChartFlights flights;
    for (PalaceFlights& f : flights)
        f = {SHRT_MIN, SHRT_MIN, {SHRT_MIN, SHRT_MIN, SHRT_MIN, SHRT_MIN}, {SHRT_MIN, SHRT_MIN, SHRT_MIN, SHRT_MIN},
             {},       SHRT_MIN};
    EXPECT_LE(ValueSize(writer, widest[0], "flyingTransformations", {&flights, nullptr, false}),
              ChartJsonFlightsMaxSize());
}

TEST(ChartJson, LongTextsAreNeverCut)
{
    // Messages and errors far longer than any the program shows: the buffer grows to hold them,
    // and the next, short text is written from the start.
    const std::u16string longText(20000, u'\n');
    RecordingMessageBox messages;
    for (std::size_t i = 0; i < RecordingMessageBox::kCapacity; ++i) messages.Show(longText);
    Charted c = Chart(kPinned[0]);
    c.messages = messages;
    ChartJsonWriter writer;
    ExpectMatchesReference(writer, c, ChartFieldFilter{}, "sixteen long messages");

    const std::string longError(100000, '"');
    const Document error = Parsed(writer.Error(longError));
    ASSERT_TRUE(error.IsObject() && error.HasMember("error"));
    EXPECT_EQ(std::string(error["error"].GetString(), error["error"].GetStringLength()), longError);

    const Charted small = Chart(kPinned[1]);
    ExpectMatchesReference(writer, small, ChartFieldFilter{}, "after the long texts");
    EXPECT_EQ(writer.Error("bad date"), R"({"error":"bad date"})");
}

}  // namespace
}  // namespace twf
