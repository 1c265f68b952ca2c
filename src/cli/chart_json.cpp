#include "cli/chart_json.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>

#include "model/vocabulary.h"

namespace twf {
namespace {

// A text is put down piece by piece, each piece by a function taking and returning the write
// position; the structure and the numbers (nearly all of a chart) are plain characters. Before a
// piece the writer makes sure that the room left holds the most that piece can take, plus kSlack:
// copies of a fixed length (kPadded characters, or four digits) may run that far past the piece's
// end, since a copy of a fixed length is a few moves where one of a varying length is a call.
constexpr std::size_t kPadded = 48;
constexpr std::size_t kSlack = 64;
static_assert(kSlack >= kPadded && kSlack >= 12);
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

template <std::size_t N>
char* PutLiteral(char* at, const char (&text)[N])
{
    std::memcpy(at, text, N - 1);
    return at + N - 1;
}

// Copies `size` characters of a buffer of kPadded characters.
char* PutPadded(char* at, const std::array<char, kPadded>& text, std::size_t size)
{
    std::memcpy(at, text.data(), kPadded);
    return at + size;
}

// Nearly every number of a chart is a small index: its digits come from a table made at compile
// time.
constexpr int kFirstSmall = -1;
constexpr int kLastSmall = 255;
struct SmallNumber {
    std::array<char, 4> digits{};
    std::size_t size = 0;
};

// Writes the decimal digits of `value` into `text` from `at`; returns the end.
template <std::size_t N>
constexpr std::size_t PutDigits(std::array<char, N>& text, std::size_t at, int value)
{
    if (value < 0) {
        text[at++] = '-';
        value = -value;
    }
    char reversed[10] = {};
    int count = 0;
    for (int rest = value; count == 0 || rest > 0; rest /= 10) reversed[count++] = static_cast<char>('0' + rest % 10);
    while (count > 0) text[at++] = reversed[--count];
    return at;
}

constexpr std::array<SmallNumber, kLastSmall - kFirstSmall + 1> MakeSmallNumbers()
{
    std::array<SmallNumber, kLastSmall - kFirstSmall + 1> table{};
    for (int v = kFirstSmall; v <= kLastSmall; ++v) {
        SmallNumber& n = table[static_cast<std::size_t>(v - kFirstSmall)];
        n.size = PutDigits(n.digits, 0, v);
    }
    return table;
}
constexpr auto kSmallNumbers = MakeSmallNumbers();

inline char* PutInt(char* at, int value)
{
    if (value >= kFirstSmall && value <= kLastSmall) {
        const SmallNumber& n = kSmallNumbers[static_cast<std::size_t>(value - kFirstSmall)];
        std::memcpy(at, n.digits.data(), 4);
        return at + n.size;
    }
    return std::to_chars(at, at + 12, value).ptr;
}

// Strings: '"', '\' and the controls escaped (\b \t \n \f \r, \u00XX for the others), every
// other character as its UTF-8 bytes; an unpaired surrogate becomes U+FFFD. One UTF-16 unit or
// UTF-8 byte takes at most six characters.
constexpr std::size_t EscapedSize(std::size_t units) { return 2 + 6 * units; }

constexpr std::array<char, 0x20> kControlEscapes{'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'b', 't', 'n',
                                                 'u', 'f', 'r', 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u',
                                                 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u'};
constexpr std::array<char, 16> kHexDigits{'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

// One byte of UTF-8, escaped when it must be.
inline char* PutByte(char* at, char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && c != '"' && c != '\\') {
        *at++ = c;
        return at;
    }
    *at++ = '\\';
    if (u >= 0x20) {
        *at++ = c;
        return at;
    }
    if (const char e = kControlEscapes[u]; e != 'u') {
        *at++ = e;
        return at;
    }
    at = PutLiteral(at, "u00");
    *at++ = kHexDigits[u >> 4];
    *at++ = kHexDigits[u & 15];
    return at;
}

// Room: EscapedSize(utf8.size()).
char* PutString(char* at, std::string_view utf8)
{
    *at++ = '"';
    for (const char c : utf8) at = PutByte(at, c);
    *at++ = '"';
    return at;
}

// Room: EscapedSize(text.size()).
char* PutString(char* at, std::u16string_view text)
{
    *at++ = '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c < 0x80) {
            at = PutByte(at, static_cast<char>(c));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x800) {
            *at++ = static_cast<char>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *at++ = static_cast<char>(0xE0 | (c >> 12));
            *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            *at++ = static_cast<char>(0xF0 | (c >> 18));
            *at++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        *at++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    *at++ = '"';
    return at;
}

// How a member's type is written: kMaxSize, the most characters a value can take, and Put.
template <class T>
struct Json;

template <class T>
requires std::is_integral_v<T>
struct Json<T> {
    static_assert(std::numeric_limits<T>::digits <= std::numeric_limits<int>::digits);
    static constexpr std::size_t kMaxSize = std::numeric_limits<T>::digits10 + 2;
    static char* Put(char* at, T value) { return PutInt(at, static_cast<int>(value)); }
};

template <class T, std::size_t N>
struct Json<std::array<T, N>> {
    static constexpr std::size_t kMaxSize = 2 + N * (Json<T>::kMaxSize + 1);
    static char* Put(char* at, const std::array<T, N>& values)
    {
        *at++ = '[';
        for (std::size_t i = 0; i < N; ++i) {
            if (i) *at++ = ',';
            at = Json<T>::Put(at, values[i]);
        }
        *at++ = ']';
        return at;
    }
};

template <std::size_t N>
struct Json<FixedText<N>> {
    static constexpr std::size_t kMaxSize = EscapedSize(N);
    static char* Put(char* at, const FixedText<N>& text)
    {
        return PutString(at, std::u16string_view(text.units.data(), std::min<std::size_t>(text.length, N)));
    }
};

template <>
struct Json<SystemTime> {
    struct Member {
        std::string_view text;  // the key with the '{' or ',' before it
        uint16_t SystemTime::*value;
    };
    static constexpr std::array<Member, 8> kMembers{{
        {"{\"year\":", &SystemTime::year},
        {",\"month\":", &SystemTime::month},
        {",\"dayOfWeek\":", &SystemTime::dayOfWeek},
        {",\"day\":", &SystemTime::day},
        {",\"hour\":", &SystemTime::hour},
        {",\"minute\":", &SystemTime::minute},
        {",\"second\":", &SystemTime::second},
        {",\"milliseconds\":", &SystemTime::milliseconds},
    }};
    static constexpr std::size_t kMaxSize = [] {
        std::size_t n = 1;
        for (const Member& m : kMembers) n += m.text.size() + Json<uint16_t>::kMaxSize;
        return n;
    }();
    static char* Put(char* at, const SystemTime& t)
    {
        for (const Member& m : kMembers) {
            std::memcpy(at, m.text.data(), m.text.size());
            at = PutInt(at + m.text.size(), t.*m.value);
        }
        *at++ = '}';
        return at;
    }
};

// The texts of every position −1..11 and transformation −1 or one of the four marks: most of a
// chart's JSON is these entries.
struct StarEntry {
    std::array<char, kPadded> text{};
    std::size_t size = 0;
};
constexpr std::array<StarEntry, (kPalaceCount + 1) * (kTransformationCount + 1)> kStarEntries = [] {
    std::array<StarEntry, (kPalaceCount + 1) * (kTransformationCount + 1)> entries{};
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
            e.size = at;
        }
    return entries;
}();

// "stars": the entry of a star that stands in a palace's list, {"position":p,"transformation":t},
// null for the others.
struct StarList {
    static constexpr std::size_t kEntryMaxSize =
        sizeof("{\"position\":,\"transformation\":}") - 1 + 2 * Json<int16_t>::kMaxSize;
    static constexpr std::size_t kMaxSize = 2 + kStarCount * (std::max<std::size_t>(kEntryMaxSize, 4) + 1);

    static char* PutEntry(char* at, const StarPlacement& star)
    {
        const int t = star.transformation == -1 ? -1 : star.transformation - star::HuaLu;
        if (star.position >= -1 && star.position < kPalaceCount && t >= -1 && t < kTransformationCount) {
            const StarEntry& e =
                kStarEntries[static_cast<std::size_t>((star.position + 1) * (kTransformationCount + 1) + (t + 1))];
            return PutPadded(at, e.text, e.size);
        }
        at = PutLiteral(at, "{\"position\":");
        at = PutInt(at, star.position);
        at = PutLiteral(at, ",\"transformation\":");
        at = PutInt(at, star.transformation);
        *at++ = '}';
        return at;
    }

    static char* Put(char* at, const ChartState& s)
    {
        std::array<bool, kStarCount> listed{};
        for (int p = 0; p < kPalaceCount; ++p)
            for (int k = 0; k < s.palaceStarCount[p] && k < kPalaceSlots; ++k) {
                const int id = s.palaceStars[p][k];
                if (id >= 0 && id < kStarCount) listed[id] = true;
            }
        *at++ = '[';
        for (int id = 0; id < kStarCount; ++id) {
            if (id) *at++ = ',';
            at = listed[id] ? PutEntry(at, s.stars[id]) : PutLiteral(at, "null");
        }
        *at++ = ']';
        return at;
    }
};

// "palaceStars": each palace's list, as long as its count says.
struct PalaceStarLists {
    static constexpr std::size_t kMaxSize = 2 + kPalaceCount * (2 + kPalaceSlots * (Json<int16_t>::kMaxSize + 1) + 1);

    static char* Put(char* at, const ChartState& s)
    {
        *at++ = '[';
        for (int p = 0; p < kPalaceCount; ++p) {
            if (p) *at++ = ',';
            *at++ = '[';
            for (int k = 0; k < s.palaceStarCount[p] && k < kPalaceSlots; ++k) {
                if (k) *at++ = ',';
                at = PutInt(at, s.palaceStars[p][k]);
            }
            *at++ = ']';
        }
        *at++ = ']';
        return at;
    }
};

struct Key {
    std::string_view name;
    std::size_t offset;   // of the member in ChartState
    std::size_t size;     // of the member
    std::size_t maxSize;  // the most characters the value can take
    char* (*put)(char*, const ChartState&);
};

template <auto Member>
char* PutMember(char* at, const ChartState& s)
{
    return Json<std::remove_cvref_t<decltype(s.*Member)>>::Put(at, s.*Member);
}

// TWF_KEY(m): the member m under its own name, written as its type is.
// TWF_KEY_AS(m, W): the member m under its own name, written by W::Put(at, state), which may read
// other members too; W::kMaxSize bounds its text.
#define TWF_KEY(m)                                                                                      \
    Key                                                                                                 \
    {                                                                                                   \
#m, offsetof(ChartState, m), sizeof(ChartState::m), Json < decltype(ChartState::m)> ::kMaxSize, \
            &PutMember < &ChartState::m>                                                                \
    }
#define TWF_KEY_AS(m, W) \
    Key { #m, offsetof(ChartState, m), sizeof(ChartState::m), W::kMaxSize, &W::Put }

// The keys after "ok" and "messages", in output order. To add one, add its member to ChartState
// and a line here: TWF_KEY(member) names the key after the member. A member of a type that has no
// Json<> above gets one there (kMaxSize and Put, as Json<SystemTime>); a value that reads other
// members too gets a writer like StarList, listed with TWF_KEY_AS. Then add the key to the
// hand-built document of the JSON tests, which also fail while a member has no key.
constexpr std::array kKeys{
    TWF_KEY(birthTime),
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
    TWF_KEY_AS(stars, StarList),
    TWF_KEY_AS(palaceStars, PalaceStarLists),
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
#undef TWF_KEY_AS

// "ok" and "messages" come first and are filtered like the others; the keys of the extras come
// last.
constexpr std::size_t kOkField = kKeys.size();
constexpr std::size_t kMessagesField = kKeys.size() + 1;
constexpr std::size_t kFlightsField = kKeys.size() + 2;
constexpr std::size_t kFlowField = kKeys.size() + 3;
static_assert(kKeys.size() + 4 <= kChartJsonFieldCapacity, "raise kChartJsonFieldCapacity");

// "name": of every key, padded for PutPadded.
struct KeyText {
    std::array<char, kPadded> text{};
    std::size_t size = 0;
};

constexpr std::array<KeyText, kKeys.size()> kKeyTexts = [] {
    std::array<KeyText, kKeys.size()> texts{};
    for (std::size_t f = 0; f < kKeys.size(); ++f) {
        KeyText& key = texts[f];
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
    for (std::size_t f = 0; f < kKeys.size(); ++f) n += 1 + kKeyTexts[f].size + kKeys[f].maxSize;
    return n;
}();

constexpr std::array<ChartJsonMember, kKeys.size()> kMembers = [] {
    std::array<ChartJsonMember, kKeys.size()> members{};
    for (std::size_t f = 0; f < kKeys.size(); ++f) members[f] = {kKeys[f].name, kKeys[f].offset, kKeys[f].size};
    return members;
}();

// ---- The extras ----

char* PutFour(char* at, const FourStars& values)
{
    *at++ = '[';
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k) *at++ = ',';
        at = PutInt(at, values[k]);
    }
    *at++ = ']';
    return at;
}

// {"stem":s,"stars":[…],"targets":[…],"self":[…],"strikes":p}
constexpr std::size_t kFlightsMaxSize =
    2 + kPalaceCount * (sizeof("{\"stem\":,\"stars\":,\"targets\":,\"self\":,\"strikes\":}") + 2 * 7 + 2 * (2 + 4 * 7) +
                        (2 + 4 * 6));

char* PutFlights(char* at, const ChartFlights& flights)
{
    *at++ = '[';
    for (std::size_t p = 0; p < flights.size(); ++p) {
        const PalaceFlights& f = flights[p];
        if (p) *at++ = ',';
        at = PutLiteral(at, "{\"stem\":");
        at = PutInt(at, f.stem);
        at = PutLiteral(at, ",\"stars\":");
        at = PutFour(at, f.stars);
        at = PutLiteral(at, ",\"targets\":");
        at = PutFour(at, f.targets);
        at = PutLiteral(at, ",\"self\":[");
        for (std::size_t k = 0; k < f.self.size(); ++k) {
            if (k) *at++ = ',';
            at = f.self[k] ? PutLiteral(at, "true") : PutLiteral(at, "false");
        }
        at = PutLiteral(at, "],\"strikes\":");
        at = PutInt(at, f.strikes);
        *at++ = '}';
    }
    *at++ = ']';
    return at;
}

// {"palace":p,"stem":s,"branch":b,"stars":[…],"targets":[…]: the level's members, without the
// closing brace, so that the decade and the minor limit can add theirs.
char* PutLevel(char* at, const FlowPeriod& level)
{
    at = PutLiteral(at, "{\"palace\":");
    at = PutInt(at, level.palace);
    at = PutLiteral(at, ",\"stem\":");
    at = PutInt(at, level.stem);
    at = PutLiteral(at, ",\"branch\":");
    at = PutInt(at, level.branch);
    at = PutLiteral(at, ",\"stars\":");
    at = PutFour(at, level.stars);
    at = PutLiteral(at, ",\"targets\":");
    return PutFour(at, level.targets);
}

constexpr std::size_t kFlowMaxSize = 2048;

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
    at = PutLevel(at, flow.Level(FlowLevel::Decade));
    at = PutLiteral(at, ",\"ages\":[");
    at = PutInt(at, flow.decadeFirstAge);
    *at++ = ',';
    at = PutInt(at, flow.decadeLastAge);
    at = PutLiteral(at, "]},\"minorLimit\":");
    at = PutLevel(at, flow.Level(FlowLevel::MinorLimit));
    at = PutLiteral(at, ",\"age\":");
    at = PutInt(at, flow.age);
    at = PutLiteral(at, "},\"year\":");
    at = PutLevel(at, flow.Level(FlowLevel::Year));
    at = PutLiteral(at, "},\"month\":");
    at = PutLevel(at, flow.Level(FlowLevel::Month));
    at = PutLiteral(at, "},\"day\":");
    at = PutLevel(at, flow.Level(FlowLevel::Day));
    at = PutLiteral(at, "},\"hour\":");
    at = PutLevel(at, flow.Level(FlowLevel::Hour));
    return PutLiteral(at, "}}");
}

char* PutKey(char* at, std::string_view name, bool& first)
{
    if (!first) *at++ = ',';
    first = false;
    *at++ = '"';
    std::memcpy(at, name.data(), name.size());
    at += name.size();
    *at++ = '"';
    *at++ = ':';
    return at;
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

std::string_view ChartJsonWriter::Chart(const ChartState& state, bool ok, const RecordingMessageBox& messages,
                                        const ChartFieldFilter& filter, const ChartJsonExtras& extras)
{
    char* at = Room(buffer_, buffer_.data(), sizeof("{\"ok\":false,\"messages\":["));
    bool first = true;
    *at++ = '{';
    if (filter.Keeps(kOkField)) {
        at = PutKey(at, "ok", first);
        at = ok ? PutLiteral(at, "true") : PutLiteral(at, "false");
    }
    if (filter.Keeps(kMessagesField)) {
        at = PutKey(at, "messages", first);
        *at++ = '[';
        for (std::size_t i = 0; i < messages.Count() && i < RecordingMessageBox::kCapacity; ++i) {
            const std::u16string_view text = messages.At(i);
            at = Room(buffer_, at, 1 + EscapedSize(text.size()));
            if (i) *at++ = ',';
            at = PutString(at, text);
        }
        at = Room(buffer_, at, 1);
        *at++ = ']';
    }
    at = Room(buffer_, at, kKeysMaxSize);
    for (std::size_t f = 0; f < kKeys.size(); ++f) {
        if (!filter.Keeps(f)) continue;
        if (!first) *at++ = ',';
        first = false;
        at = PutPadded(at, kKeyTexts[f].text, kKeyTexts[f].size);
        [[maybe_unused]] const char* const value = at;
        at = kKeys[f].put(at, state);
        assert(static_cast<std::size_t>(at - value) <= kKeys[f].maxSize);
    }
    if (extras.flights != nullptr && filter.Keeps(kFlightsField)) {
        at = Room(buffer_, at, sizeof("\"flyingTransformations\":") + 1 + kFlightsMaxSize);
        at = PutKey(at, "flyingTransformations", first);
        at = PutFlights(at, *extras.flights);
    }
    if (extras.flow != nullptr && filter.Keeps(kFlowField)) {
        at = Room(buffer_, at, sizeof("\"flow\":") + 1 + kFlowMaxSize);
        at = PutKey(at, "flow", first);
        at = PutFlow(at, *extras.flow);
    }
    at = Room(buffer_, at, 1);
    *at++ = '}';
    size_ = static_cast<std::size_t>(at - buffer_.data());
    return Text();
}

std::string_view ChartJsonWriter::Error(std::string_view error)
{
    char* at = Room(buffer_, buffer_.data(), sizeof("{\"error\":}") + EscapedSize(error.size()));
    at = PutLiteral(at, "{\"error\":");
    at = PutString(at, error);
    *at++ = '}';
    size_ = static_cast<std::size_t>(at - buffer_.data());
    return Text();
}

}  // namespace twf
