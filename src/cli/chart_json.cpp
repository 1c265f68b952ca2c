#include "cli/chart_json.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include "calendar/birth_moment.h"
#include "calendar/birth_place_text.h"
#include "cli/json_values.h"
#include "engine/moving_stars.h"
#include "model/vocabulary.h"

namespace twf {
namespace {

using namespace json;

constexpr std::size_t kStartCapacity = 32 * 1024;

// Grows the buffer when fewer than `need` characters (and the slack) are left after `at`.
char* Room(std::string& buffer, char* at, std::size_t need)
{
    const auto used = static_cast<std::size_t>(at - buffer.data());
    if (buffer.size() - used >= need + kSlack) [[likely]]
        return at;
    buffer.resize(std::max(2 * buffer.size(), used + need + kSlack));
    return buffer.data() + used;
}

// The texts of every position −1..11 and transformation −1 or one of the four marks, each with the
// comma after it, and last "null," for a star no palace lists: most of a chart's JSON is these
// entries.
struct StarEntry {
    std::array<char, kPadded> text{};
    std::size_t size = 0;
};
constexpr std::size_t kPlacedEntries = (kPalaceCount + 1) * (kTransformationCount + 1);
constexpr std::size_t kNullEntry = kPlacedEntries;
constexpr std::array<StarEntry, kPlacedEntries + 1> kStarEntries = [] {
    std::array<StarEntry, kPlacedEntries + 1> entries{};
    constexpr std::string_view position = "{\"position\":", transformation = ",\"transformation\":";
    for (int p = -1; p < kPalaceCount; ++p)
        for (int t = -1; t < kTransformationCount; ++t) {
            StarEntry& e = entries[static_cast<std::size_t>((p + 1) * (kTransformationCount + 1) + (t + 1))];
            std::size_t at = 0;
            for (const char c : position) e.text[at++] = c;
            at = PutDigits(e.text, at, p);
            for (const char c : transformation) e.text[at++] = c;
            at = PutDigits(e.text, at, t < 0 ? -1 : star::HuaLu + t);
            e.text[at++] = '}';
            e.text[at++] = ',';
            e.size = at;
        }
    StarEntry& null = entries[kNullEntry];
    for (const char c : std::string_view("null,")) null.text[null.size++] = c;
    return entries;
}();

// "stars": the entry of a star that stands in a palace's list, {"position":p,"transformation":t},
// null for the others.
struct StarList {
    static constexpr std::size_t kEntryMaxSize =
        sizeof("{\"position\":,\"transformation\":}") - 1 + 2 * Json<int16_t>::kMaxSize;
    static constexpr std::size_t kMaxSize = 2 + kStarCount * (kEntryMaxSize + 1);

    // The entry of a placement in the table; kPlacedEntries past it, for values no placement makes.
    static std::size_t EntryOf(const StarPlacement& star)
    {
        const auto p = static_cast<unsigned>(star.position + 1);
        const auto t = static_cast<unsigned>(star.transformation == -1 ? 0 : star.transformation - star::HuaLu + 1);
        return p <= kPalaceCount && t <= kTransformationCount ? p * (kTransformationCount + 1) + t : kPlacedEntries + 1;
    }

    static char* Put(char* at, const ChartState& s)
    {
        std::array<bool, kStarCount> listed{};
        for (int p = 0; p < kPalaceCount; ++p)
            for (int k = 0; k < s.palaceStarCount[p] && k < kPalaceSlots; ++k) {
                const int id = s.palaceStars[p][k];
                if (id >= 0 && id < kStarCount) listed[id] = true;
            }
        char* const open = at;
        *at++ = '[';
        for (int id = 0; id < kStarCount; ++id) {
            const StarPlacement& star = s.stars[id];
            const std::size_t entry = listed[id] ? EntryOf(star) : kNullEntry;  // chosen without a jump
            if (entry <= kNullEntry) [[likely]] {
                at = PutPadded(at, kStarEntries[entry].text, kStarEntries[entry].size);
                continue;
            }
            at = PutLiteral(at, "{\"position\":");
            at = PutInt(at, star.position);
            at = PutLiteral(at, ",\"transformation\":");
            at = PutInt(at, star.transformation);
            at = PutLiteral(at, "},");
        }
        return CloseList(open, at);
    }
};
static_assert(std::all_of(kStarEntries.begin(), kStarEntries.end(),
                          [](const StarEntry& e) { return e.size <= StarList::kEntryMaxSize + 1; }));

// "palaceStars": each palace's list, as long as its count says.
struct PalaceStarLists {
    static constexpr std::size_t kMaxSize = 2 + kPalaceCount * (2 + kPalaceSlots * (Json<int16_t>::kMaxSize + 1) + 1);

    static char* Put(char* at, const ChartState& s)
    {
        char* const open = at;
        *at++ = '[';
        for (int p = 0; p < kPalaceCount; ++p) {
            char* const list = at;
            *at++ = '[';
            for (int k = 0; k < s.palaceStarCount[p] && k < kPalaceSlots; ++k)
                at = PutIntAndComma(at, s.palaceStars[p][k]);
            at = CloseList(list, at);
            *at++ = ',';
        }
        return CloseList(open, at);
    }
};

// "birthTime": the moment the chart is cast for (the entered moment while no correction is chosen).
struct CastTime {
    static constexpr std::size_t kMaxSize = Json<SystemTime>::kMaxSize;
    static char* Put(char* at, const ChartState& s) { return Json<SystemTime>::Put(at, ChartMoment(s)); }
};

// "place": {"name","longitude","latitude","timeZone"}, or null without a birthplace; latitude null
// for a place given by longitude and zone.
struct PlaceValue {
    static constexpr std::size_t kMaxSize = sizeof("{\"name\":,\"longitude\":,\"latitude\":,\"timeZone\":}") +
                                            Json<PlaceName>::kMaxSize + 2 * Json<double>::kMaxSize +
                                            Json<TimeZoneName>::kMaxSize;
    static char* Put(char* at, const ChartState& s)
    {
        const BirthPlace& p = s.birthPlace;
        if (!p.IsSet()) return PutLiteral(at, "null");
        at = PutLiteral(at, "{\"name\":");
        at = Json<PlaceName>::Put(at, p.name);
        at = PutLiteral(at, ",\"longitude\":");
        at = Json<double>::Put(at, p.longitude);
        at = PutLiteral(at, ",\"latitude\":");
        at = HasLatitude(p) ? Json<double>::Put(at, p.latitude) : PutLiteral(at, "null");
        at = PutLiteral(at, ",\"timeZone\":");
        at = Json<TimeZoneName>::Put(at, p.timeZone);
        *at++ = '}';
        return at;
    }
};

// "correction": "none", "dst" or "solar". The keywords live in
// the calendar, out of this file's sight at compile time, so the copy is held to kWordMaxSize
// (and the JSON tests see every keyword whole).
struct CorrectionKeyword {
    static constexpr std::size_t kWordMaxSize = 16;
    static constexpr std::size_t kMaxSize = kWordMaxSize + 2;
    static char* Put(char* at, const ChartState& s)
    {
        const std::string_view word = BirthCorrectionKeywords[IndexOf(s.birthCorrection)].substr(0, kWordMaxSize);
        *at++ = '"';
        at = std::copy(word.begin(), word.end(), at);
        *at++ = '"';
        return at;
    }
};

// "daylightSaving": true or false.
struct DaylightSavingFlag {
    static constexpr std::size_t kMaxSize = Json<bool>::kMaxSize;
    static char* Put(char* at, const ChartState& s) { return Json<bool>::Put(at, s.daylightSaving != 0); }
};

// "clockAmbiguity": "repeated" or "skipped", only for a clock time the birthplace's clock showed
// twice or never.
struct ClockAmbiguityWord {
    static constexpr std::size_t kMaxSize = sizeof("\"repeated\"") - 1;
    static bool Present(const ChartState& s) { return s.clockAmbiguity != ClockAmbiguity::None; }
    static char* Put(char* at, const ChartState& s)
    {
        return s.clockAmbiguity == ClockAmbiguity::Repeated ? PutLiteral(at, "\"repeated\"")
                                                            : PutLiteral(at, "\"skipped\"");
    }
};

struct Key {
    std::string_view name;
    std::size_t offset;   // of the member in ChartState
    std::size_t size;     // of the member
    std::size_t maxSize;  // the most characters the value can take
    char* (*put)(char*, const ChartState&);
    bool birthMomentOnly = false;                  // written only with ChartJsonExtras::birthMoment
    bool (*present)(const ChartState&) = nullptr;  // when set, the key is written only where it holds
};

template <auto Member>
char* PutMember(char* at, const ChartState& s)
{
    return Json<std::remove_cvref_t<decltype(s.*Member)>>::Put(at, s.*Member);
}

// TWF_KEY(m): the member m, under its own name, written as its type is (Json<type>).
// TWF_KEY_NAMED("key", m): the member m under another name.
// TWF_KEY_WITH("key", m, W): the member m, written by W::Put(at, state), which may read other
//   members too; W::kMaxSize bounds the text.
#define TWF_KEY_NAMED(name, m)                                                                         \
    Key                                                                                                \
    {                                                                                                  \
        name, offsetof(ChartState, m), sizeof(ChartState::m), Json<decltype(ChartState::m)>::kMaxSize, \
            &PutMember<&ChartState::m>                                                                 \
    }
#define TWF_KEY(m) TWF_KEY_NAMED(#m, m)
#define TWF_KEY_WITH(name, m, W) \
    Key { name, offsetof(ChartState, m), sizeof(ChartState::m), W::kMaxSize, &W::Put }
// TWF_BIRTH_KEY(…): a key of the birth moment's correction, as TWF_KEY_WITH, written only when the
// command line asked for a birthplace or a correction.
#define TWF_BIRTH_KEY(name, m, W) \
    Key { name, offsetof(ChartState, m), sizeof(ChartState::m), W::kMaxSize, &W::Put, true }
// TWF_BIRTH_KEY_WHEN(…): as TWF_BIRTH_KEY, and only where W::Present(state) holds.
#define TWF_BIRTH_KEY_WHEN(name, m, W) \
    Key { name, offsetof(ChartState, m), sizeof(ChartState::m), W::kMaxSize, &W::Put, true, &W::Present }
#define TWF_BIRTH_KEY_NAMED(name, m)                                                                   \
    Key                                                                                                \
    {                                                                                                  \
        name, offsetof(ChartState, m), sizeof(ChartState::m), Json<decltype(ChartState::m)>::kMaxSize, \
            &PutMember<&ChartState::m>, true                                                           \
    }

// The keys after "ok" and "messages", in output order. To add one, put a line here, where it
// belongs in the output: TWF_KEY(member) for a new ChartState member under its own name, or one of
// the other forms above. A member of a type that has no Json<> yet gets one in json_values.h; a
// value that needs more than its member gets a writer struct like StarList. Then add the key to
// the hand-built document of the JSON tests (and take its member off their list of members still
// without a key); they fail while a ChartState member has no key. Values that are not part of the
// chart state (the flights, a flow) come in ChartJsonExtras and are written after these.
constexpr std::array kKeys{
    // "birthTime" is the moment the chart is cast for, "enteredTime" the clock time entered.
    TWF_KEY_WITH("birthTime", castTime, CastTime),
    TWF_BIRTH_KEY_NAMED("enteredTime", birthTime),
    TWF_BIRTH_KEY("place", birthPlace, PlaceValue),
    TWF_BIRTH_KEY("correction", birthCorrection, CorrectionKeyword),
    TWF_BIRTH_KEY_NAMED("correctionMinutes", correctionMinutes),
    TWF_BIRTH_KEY("daylightSaving", daylightSaving, DaylightSavingFlag),
    TWF_BIRTH_KEY_WHEN("clockAmbiguity", clockAmbiguity, ClockAmbiguityWord),
    TWF_KEY(gender),
    TWF_KEY(boardMode),
    TWF_KEY(personName),
    TWF_KEY(compoundSurname),
    TWF_KEY(nowTime),
    TWF_KEY(recordIndex),
    TWF_KEY(lunarYear),
    TWF_KEY(lunarMonth),
    TWF_KEY(lunarDay),
    TWF_KEY(lunarLeap),
    TWF_KEY(hourPosition),
    TWF_KEY(yearPillarStem),
    TWF_KEY(yearPillarBranch),
    TWF_KEY(monthPillarStem),
    TWF_KEY(monthPillarBranch),
    TWF_KEY(dayPillarStem),
    TWF_KEY(dayPillarBranch),
    TWF_KEY(hourPillarStem),
    TWF_KEY(hourPillarBranch),
    TWF_KEY(solarTermYear),
    TWF_KEY(solarTermMonth),
    TWF_KEY(currentLunarYear),
    TWF_KEY(currentYearStem),
    TWF_KEY(currentYearBranch),
    TWF_KEY(yearStem),
    TWF_KEY(yearBranch),
    TWF_KEY(forward),
    TWF_KEY(palaceStem),
    TWF_KEY(lifePalace),
    TWF_KEY(bodyPalace),
    TWF_KEY(palaceRole),
    TWF_KEY(ziDou),
    TWF_KEY(bureau),
    TWF_KEY(age),
    TWF_KEY(decadeStart),
    TWF_KEY(currentDecade),
    TWF_KEY(minorLimitPalace),
    TWF_KEY(minorLimitAge),
    TWF_KEY_WITH("stars", stars, StarList),
    TWF_KEY_WITH("palaceStars", palaceStars, PalaceStarLists),
    TWF_KEY(palaceStarCount),
    TWF_KEY(stageAt),
    TWF_KEY(boshiAt),
    TWF_KEY(jiangxingAt),
    TWF_KEY(suijianAt),
    TWF_KEY(periodLevel),
    TWF_KEY(highlightPalace),
    TWF_KEY(selectedDecade),
    TWF_KEY(selectedYear),
    TWF_KEY(selectedMonth),
    TWF_KEY(decadeYearAge),
    TWF_KEY(decadeYear),
    TWF_KEY(decadeYearStem),
    TWF_KEY(decadeYearBranch),
    TWF_KEY(selectedYearStem),
    TWF_KEY(selectedYearBranch),
    TWF_KEY(selectedYearLeapMonth),
    TWF_KEY(firstMonthPalace),
    TWF_KEY(monthOfPalace),
    TWF_KEY(monthStem),
    TWF_KEY(monthBranch),
    TWF_KEY(showElements),
    TWF_KEY(showCalendarYears),
};

#undef TWF_KEY
#undef TWF_KEY_NAMED
#undef TWF_KEY_WITH
#undef TWF_BIRTH_KEY
#undef TWF_BIRTH_KEY_NAMED
#undef TWF_BIRTH_KEY_WHEN

// Key names go out as they are, so they must need no escaping; and they must differ.
constexpr bool KeyNamesArePlainAndDistinct()
{
    for (std::size_t f = 0; f < kKeys.size(); ++f) {
        const std::string_view name = kKeys[f].name;
        if (name.empty() || name.size() + 4 > kPadded) return false;
        if (name == "ok" || name == "messages" || name == "flyingTransformations" || name == "flow") return false;
        for (const char c : name)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
        for (std::size_t g = 0; g < f; ++g)
            if (kKeys[g].name == name) return false;
    }
    return true;
}
static_assert(KeyNamesArePlainAndDistinct(), "a key name repeats, is too long or holds more than letters and digits");

// "ok" and "messages" come first and are filtered like the others; the keys of the extras come
// last.
constexpr std::size_t kOkField = kKeys.size();
constexpr std::size_t kMessagesField = kKeys.size() + 1;
constexpr std::size_t kFlightsField = kKeys.size() + 2;
constexpr std::size_t kFlowField = kKeys.size() + 3;
static_assert(kKeys.size() + 4 <= kChartJsonFieldCapacity, "raise kChartJsonFieldCapacity");

// ,"name": of every key, with the comma before it, padded for PutPadded.
struct KeyText {
    std::array<char, kPadded> text{};
    std::size_t size = 0;
};

constexpr std::array<KeyText, kKeys.size()> kKeyTexts = [] {
    std::array<KeyText, kKeys.size()> texts{};
    for (std::size_t f = 0; f < kKeys.size(); ++f) {
        KeyText& key = texts[f];
        key.text[key.size++] = ',';
        key.text[key.size++] = '"';
        for (const char c : kKeys[f].name) key.text[key.size++] = c;
        key.text[key.size++] = '"';
        key.text[key.size++] = ':';
    }
    return texts;
}();

// The most characters of every key after "messages" together, with their commas and the '}'.
constexpr std::size_t kKeysMaxSize = [] {
    std::size_t n = 1;
    for (std::size_t f = 0; f < kKeys.size(); ++f) n += kKeyTexts[f].size + kKeys[f].maxSize;
    return n;
}();

// One key after "messages": its name and value when the filter keeps it. A template for each key,
// so that every key's writer is called directly.
template <std::size_t F>
char* PutKeyValue(char* at, const ChartState& state, const ChartFieldFilter& filter, bool birthMoment)
{
    constexpr Key key = kKeys[F];
    if (!filter.Keeps(F)) return at;
    if constexpr (key.birthMomentOnly)
        if (!birthMoment) return at;
    if constexpr (key.present != nullptr)
        if (!key.present(state)) return at;
    at = PutPadded(at, kKeyTexts[F].text, kKeyTexts[F].size);
    [[maybe_unused]] const char* const value = at;
    at = key.put(at, state);
    assert(static_cast<std::size_t>(at - value) <= key.maxSize);
    return at;
}

template <std::size_t... F>
char* PutKeyValues(char* at, const ChartState& state, const ChartFieldFilter& filter, bool birthMoment,
                   std::index_sequence<F...>)
{
    ((at = PutKeyValue<F>(at, state, filter, birthMoment)), ...);
    return at;
}

constexpr std::array<ChartJsonMember, kKeys.size()> kMembers = [] {
    std::array<ChartJsonMember, kKeys.size()> members{};
    for (std::size_t f = 0; f < kKeys.size(); ++f)
        members[f] = {kKeys[f].name, kKeys[f].offset, kKeys[f].size, kKeys[f].maxSize};
    return members;
}();

// ---- The extras ----

char* PutFour(char* at, const FourStars& values) { return Json<FourStars>::Put(at, values); }

// The four 自化 flags as a list, for each of their 16 combinations: ",\"self\":[true,false,…],".
struct SelfList {
    std::array<char, kPadded> text{};
    std::size_t size = 0;
};
constexpr std::array<SelfList, 16> kSelfLists = [] {
    std::array<SelfList, 16> lists{};
    for (std::size_t bits = 0; bits < lists.size(); ++bits) {
        SelfList& l = lists[bits];
        for (const char c : std::string_view(",\"self\":[")) l.text[l.size++] = c;
        for (std::size_t k = 0; k < 4; ++k) {
            if (k) l.text[l.size++] = ',';
            for (const char c : std::string_view((bits >> k) & 1 ? "true" : "false")) l.text[l.size++] = c;
        }
        l.text[l.size++] = ']';
    }
    return lists;
}();
static_assert(kTransformationCount == 4, "kSelfLists holds four flags");

// {"stem":s,"stars":[…],"targets":[…],"self":[…],"strikes":p}, each palace's with its comma.
constexpr std::size_t kFlightMaxSize = sizeof("{\"stem\":,\"stars\":,\"targets\":,\"strikes\":},") - 1 +
                                       2 * Json<int16_t>::kMaxSize + 2 * Json<FourStars>::kMaxSize +
                                       kSelfLists[0].size;  // all false: the longest
constexpr std::size_t kFlightsMaxSize = 2 + kPalaceCount * kFlightMaxSize;

char* PutFlights(char* at, const ChartFlights& flights)
{
    char* const open = at;
    *at++ = '[';
    for (const PalaceFlights& f : flights) {
        at = PutLiteral(at, "{\"stem\":");
        at = PutInt(at, f.stem);
        at = PutLiteral(at, ",\"stars\":");
        at = PutFour(at, f.stars);
        at = PutLiteral(at, ",\"targets\":");
        at = PutFour(at, f.targets);
        const std::size_t bits =
            (f.self[0] ? 1u : 0u) | (f.self[1] ? 2u : 0u) | (f.self[2] ? 4u : 0u) | (f.self[3] ? 8u : 0u);
        at = PutPadded(at, kSelfLists[bits].text, kSelfLists[bits].size);
        at = PutLiteral(at, ",\"strikes\":");
        at = PutInt(at, f.strikes);
        at = PutLiteral(at, "},");
    }
    return CloseList(open, at);
}

// The JSON names of the moving stars, in MovingStar order.
constexpr std::array<std::string_view, kMovingStarCount> kMovingStarKeys{"luCun",    "qingYang", "tuoLuo", "tianKui",
                                                                         "tianYue",  "wenChang", "wenQu",  "tianMa",
                                                                         "hongLuan", "tianXi",   "nianJie"};

// ,"movingStars":{"luCun":p,…}: the level's 流曜; the year's also has "nianJie".
char* PutMovingStars(char* at, const Flow& flow, FlowLevel level)
{
    const MovingStars stars = MovingStarsOf(flow, level);
    const int count = level == FlowLevel::Year ? kMovingStarCount : kMovingStarCount - 1;
    at = PutLiteral(at, ",\"movingStars\":{");
    for (int k = 0; k < count; ++k) {
        if (k) *at++ = ',';
        const std::string_view key = kMovingStarKeys[static_cast<std::size_t>(k)];
        *at++ = '"';
        std::memcpy(at, key.data(), key.size());
        at += key.size();
        *at++ = '"';
        *at++ = ':';
        at = PutInt(at, stars.at[static_cast<std::size_t>(k)]);
    }
    *at++ = '}';
    return at;
}

// {"palace":p,"stem":s,"branch":b,"stars":[…],"targets":[…] and, for a level with a period, its
// "movingStars": the level's members, without the closing brace, so that the decade and the minor
// limit can add theirs.
char* PutLevel(char* at, const Flow& flow, FlowLevel level)
{
    const FlowPeriod& period = flow.Level(level);
    at = PutLiteral(at, "{\"palace\":");
    at = PutInt(at, period.palace);
    at = PutLiteral(at, ",\"stem\":");
    at = PutInt(at, period.stem);
    at = PutLiteral(at, ",\"branch\":");
    at = PutInt(at, period.branch);
    at = PutLiteral(at, ",\"stars\":");
    at = PutFour(at, period.stars);
    at = PutLiteral(at, ",\"targets\":");
    at = PutFour(at, period.targets);
    if (period.palace >= 0) at = PutMovingStars(at, flow, level);
    return at;
}

// Bounds of the flow's text from its pieces: a level's five members (the two lists of four) and
// its moving stars, the decade's ages and the minor limit's age, the moment and the lunar date, and
// the member names.
constexpr std::size_t MovingStarsMaxSize()
{
    std::size_t size = sizeof(",\"movingStars\":{}");
    for (std::string_view key : kMovingStarKeys) size += key.size() + sizeof("\"\":,") + Json<int16_t>::kMaxSize;
    return size;
}
constexpr std::size_t kFlowLevelMaxSize = sizeof("{\"palace\":,\"stem\":,\"branch\":,\"stars\":,\"targets\":}") +
                                          3 * Json<int16_t>::kMaxSize + 2 * (2 + 4 * (Json<int16_t>::kMaxSize + 1)) +
                                          MovingStarsMaxSize();
constexpr std::size_t kFlowMaxSize =
    sizeof(
        "{\"moment\":,\"lunar\":{\"year\":,\"month\":,\"day\":,\"leap\":false},\"decade\":,\"ages\":[,],"
        "\"minorLimit\":,\"age\":,\"year\":,\"month\":,\"day\":,\"hour\":}") +
    Json<SystemTime>::kMaxSize + 6 * Json<int16_t>::kMaxSize + kFlowLevelCount * kFlowLevelMaxSize;

char* PutFlow(char* at, const Flow& flow)
{
    if (!flow.valid) return PutLiteral(at, "null");
    at = PutLiteral(at, "{\"moment\":");
    at = Json<SystemTime>::Put(at, flow.moment);
    at = PutLiteral(at, ",\"lunar\":{\"year\":");
    at = PutInt(at, flow.lunar.year);
    at = PutLiteral(at, ",\"month\":");
    at = PutInt(at, flow.lunar.month);
    at = PutLiteral(at, ",\"day\":");
    at = PutInt(at, flow.lunar.day);
    at = flow.lunar.leap != 0 ? PutLiteral(at, ",\"leap\":true}") : PutLiteral(at, ",\"leap\":false}");
    at = PutLiteral(at, ",\"decade\":");
    at = PutLevel(at, flow, FlowLevel::Decade);
    at = PutLiteral(at, ",\"ages\":[");
    at = PutInt(at, flow.decadeFirstAge);
    *at++ = ',';
    at = PutInt(at, flow.decadeLastAge);
    at = PutLiteral(at, "]},\"minorLimit\":");
    at = PutLevel(at, flow, FlowLevel::MinorLimit);
    at = PutLiteral(at, ",\"age\":");
    at = PutInt(at, flow.age);
    at = PutLiteral(at, "},\"year\":");
    at = PutLevel(at, flow, FlowLevel::Year);
    at = PutLiteral(at, "},\"month\":");
    at = PutLevel(at, flow, FlowLevel::Month);
    at = PutLiteral(at, "},\"day\":");
    at = PutLevel(at, flow, FlowLevel::Day);
    at = PutLiteral(at, "},\"hour\":");
    at = PutLevel(at, flow, FlowLevel::Hour);
    return PutLiteral(at, "}}");
}

}  // namespace

std::size_t ChartJsonFieldCount() { return kKeys.size() + 4; }

std::string_view ChartJsonFieldName(std::size_t field)
{
    if (field == kOkField) return "ok";
    if (field == kMessagesField) return "messages";
    if (field == kFlightsField) return "flyingTransformations";
    if (field == kFlowField) return "flow";
    return field < kKeys.size() ? kKeys[field].name : std::string_view{};
}

std::span<const ChartJsonMember> ChartJsonMembers() { return kMembers; }

std::size_t ChartJsonFlightsMaxSize() { return kFlightsMaxSize; }

bool ChartFieldFilter::Parse(std::string_view list, std::string& unknown)
{
    keep_.reset();
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        bool found = false;
        for (std::size_t f = 0; f < ChartJsonFieldCount(); ++f)
            if (ChartJsonFieldName(f) == name) {
                keep_.set(f);
                found = true;
            }
        if (!found) {
            unknown = std::string(name);
            return false;
        }
        if (comma == std::string_view::npos) return true;
        list.remove_prefix(comma + 1);
    }
}

ChartJsonWriter::ChartJsonWriter() : buffer_(std::max(kStartCapacity, 2 * (kKeysMaxSize + kSlack)), '\0') {}

bool ChartFieldFilter::Keeps(std::string_view name) const
{
    for (std::size_t f = 0; f < ChartJsonFieldCount(); ++f)
        if (ChartJsonFieldName(f) == name) return Keeps(f);
    return false;
}

std::string_view ChartJsonWriter::Chart(const ChartState& state, bool ok, const RecordingMessageBox& messages,
                                        const ChartFieldFilter& filter, const ChartJsonExtras& extras)
{
    size_ = 0;
    PutChart(state, ok, messages, filter, extras);
    return Text();
}

std::string_view ChartJsonWriter::Error(std::string_view error)
{
    size_ = 0;
    PutError(error);
    return Text();
}

void ChartJsonWriter::AppendChartLine(const ChartState& state, bool ok, const RecordingMessageBox& messages,
                                      const ChartFieldFilter& filter, const ChartJsonExtras& extras)
{
    PutChart(state, ok, messages, filter, extras);
    PutNewline();
}

void ChartJsonWriter::AppendErrorLine(std::string_view error)
{
    PutError(error);
    PutNewline();
}

void ChartJsonWriter::PutNewline()
{
    char* at = Room(buffer_, buffer_.data() + size_, 1);
    *at = '\n';
    ++size_;
}

void ChartJsonWriter::PutChart(const ChartState& state, bool ok, const RecordingMessageBox& messages,
                               const ChartFieldFilter& filter, const ChartJsonExtras& extras)
{
    // Every key is written with the comma before it; the object's '{' then goes over the first
    // key's comma. Room() may move the buffer, so the place is kept as an offset.
    const std::size_t open = size_;
    char* at = Room(buffer_, buffer_.data() + size_, sizeof(",\"ok\":false,\"messages\":["));
    if (filter.Keeps(kOkField)) at = ok ? PutLiteral(at, ",\"ok\":true") : PutLiteral(at, ",\"ok\":false");
    if (filter.Keeps(kMessagesField)) {
        at = PutLiteral(at, ",\"messages\":[");
        const auto list = static_cast<std::size_t>(at - buffer_.data()) - 1;
        for (std::size_t i = 0; i < messages.Count() && i < RecordingMessageBox::kCapacity; ++i) {
            const std::u16string_view text = messages.At(i);
            at = Room(buffer_, at, EscapedSize(text.size()) + 1);
            at = PutString(at, text);
            *at++ = ',';
        }
        at = Room(buffer_, at, 1);
        at = CloseList(buffer_.data() + list, at);
    }
    at = Room(buffer_, at, kKeysMaxSize);
    at = PutKeyValues(at, state, filter, extras.birthMoment, std::make_index_sequence<kKeys.size()>{});
    if (extras.flights != nullptr && filter.Keeps(kFlightsField)) {
        at = Room(buffer_, at, sizeof(",\"flyingTransformations\":") + kFlightsMaxSize);
        at = PutLiteral(at, ",\"flyingTransformations\":");
        at = PutFlights(at, *extras.flights);
    }
    if (extras.flow != nullptr && filter.Keeps(kFlowField)) {
        at = Room(buffer_, at, sizeof(",\"flow\":") + kFlowMaxSize);
        at = PutLiteral(at, ",\"flow\":");
        at = PutFlow(at, *extras.flow);
    }
    at = Room(buffer_, at, 2);
    if (at == buffer_.data() + open)
        *at++ = '{';  // no key kept
    else
        buffer_[open] = '{';
    *at++ = '}';
    size_ = static_cast<std::size_t>(at - buffer_.data());
}

void ChartJsonWriter::PutError(std::string_view error)
{
    char* at = Room(buffer_, buffer_.data() + size_, sizeof("{\"error\":}") + EscapedSize(error.size()));
    at = PutLiteral(at, "{\"error\":");
    at = PutString(at, error);
    *at++ = '}';
    size_ = static_cast<std::size_t>(at - buffer_.data());
}

}  // namespace twf
