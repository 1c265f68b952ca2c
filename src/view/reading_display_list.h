#pragma once
// What the reading chart draws, as a list made once per layout: boxes, lines and runs of text in
// pixels of the area the chart was laid out in (0, 0 at its top left, y down), each with its role
// and its palace, drawn in that order (boxes, then lines, then text, then arrows). The window, a
// PNG and a printed page all paint this list; tests read it. Its capacity is fixed: laying a chart
// out again reuses it and allocates nothing.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/display_script.h"
#include "platform/surface.h"

namespace twf {

struct PointF {
    float x = 0, y = 0;
};

// Left and top inside, right and bottom outside.
struct BoxF {
    float left = 0, top = 0, right = 0, bottom = 0;

    constexpr float Width() const noexcept { return right - left; }
    constexpr float Height() const noexcept { return bottom - top; }
    constexpr PointF Middle() const noexcept { return {(left + right) / 2, (top + bottom) / 2}; }
    constexpr bool Contains(float x, float y) const noexcept
    {
        return x >= left && x < right && y >= top && y < bottom;
    }
    // Whether the two share any area (touching edges do not count).
    constexpr bool Overlaps(const BoxF& o) const noexcept
    {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    // Whether `o` lies wholly inside, to within `slack` pixels.
    constexpr bool Holds(const BoxF& o, float slack = 0.01f) const noexcept
    {
        return o.left >= left - slack && o.top >= top - slack && o.right <= right + slack && o.bottom <= bottom + slack;
    }
};

// What an item of the chart is, for the painter's choices and for reading the list back.
enum class ReadingRole : int16_t {
    Ground,       // the chart's background
    Palace,       // a palace's box
    Highlight,    // the highlighted palace's box, over its plain one
    Centre,       // the centre's box
    TrineLine,    // 三方四正 of the highlighted palace
    StarName,     // a star's full name (the run's `star` says which)
    Brightness,   // its brightness (word or symbol) or its element
    Badge,        // a 四化 badge and its text (the run's `level` says whose)
    SelfMark,     // 自化 of the palace's own stem, on the star
    MovingStar,   // a 流曜 of the decade, year or month
    PalaceName,   // the natal role: 命宮 … 父母
    BodyMark,     // 身 beside the body palace's name
    StemBranch,   // the palace's stem and branch
    LayeredRole,  // the palace's role in the chosen decade, year or month: 大命 年財 月兄
    MinorLimit,   // 小限 where the year's minor limit lies
    MinorAges,    // the ages whose minor limit lies in the palace
    DecadeRange,  // the decade's ages: a click chooses the decade
    YearLabel,    // the year of the chosen decade that lies in the palace: a click chooses it
    MonthLabel,   // the month of the chosen year that lies in the palace: a click chooses it
    LifeStage,    // 長生 … 養
    Series,       // the 博士, 將前 and 歲前 stars
    Heading,      // the centre's name line
    CentreText,   // the centre's other lines
    Pillar,       // one of the four pillars
    Legend,       // the key to the marks
    FlightArrow,  // one flight of the chosen palace
};

// One level of the periods, for badges, layered roles and moving stars.
enum class ReadingLevel : int16_t { Natal, Decade, Year, Month, Day, Hour };
inline constexpr int kReadingLevelCount = 6;

struct ReadingBox {
    BoxF box;
    Rgb fill{};
    Rgb stroke{};
    float strokeWidth = 0;  // 0: no outline
    float radius = 0;       // rounded corners
    bool filled = false;
    ReadingRole role = ReadingRole::Ground;
    int16_t palace = -1;  // [-1, 11]: -1 for the centre and the whole chart
    int16_t level = -1;   // ReadingLevel of a badge or a chosen period's label, -1
};

struct ReadingLine {
    PointF from, to;
    Rgb colour{};
    float width = 1;
    ReadingRole role = ReadingRole::TrineLine;
    int16_t palace = -1;          // the palace the line belongs to
    int16_t transformation = -1;  // a flight's 祿 權 科 忌, [0, 3]
    bool self = false;            // a flight into its own palace: a loop round `from`
    bool arrowHead = false;
};

struct ReadingText {
    BoxF box;  // the run's extent: one line of `pixelSize`, or one character per line when vertical
    uint16_t first = 0, length = 0;  // its UTF-16 units in the list's text store
    int16_t pixelSize = 12;
    Rgb colour{};
    bool vertical = false;  // the characters stacked top to bottom, each centred in the box's width
    bool bold = false;
    ReadingRole role = ReadingRole::CentreText;
    int16_t palace = -1;  // [-1, 11]
    int16_t star = -1;    // StarId of a star's name, brightness, badge or self mark
    int16_t level = -1;   // ReadingLevel of a badge, layered role, moving star or period label
    bool typed = false;   // the user's own text (the person's name): shown as typed in either script
};

class ReadingDisplayList {
public:
    static constexpr std::size_t kMaxBoxes = 512;
    static constexpr std::size_t kMaxLines = 64;
    static constexpr std::size_t kMaxTexts = 1536;
    static constexpr std::size_t kMaxUnits = 16384;

    void Clear() noexcept;

    // Each returns false, and adds nothing, when the list is full.
    bool Add(const ReadingBox& box) noexcept;
    bool Add(const ReadingLine& line) noexcept;
    // The text is copied into the list; `run.first` and `run.length` are set here.
    bool Add(ReadingText run, std::u16string_view text) noexcept;

    std::span<const ReadingBox> Boxes() const noexcept { return {boxes_.data(), boxCount_}; }
    std::span<const ReadingLine> Lines() const noexcept { return {lines_.data(), lineCount_}; }
    std::span<const ReadingText> Texts() const noexcept { return {texts_.data(), textCount_}; }
    std::u16string_view TextOf(const ReadingText& run) const noexcept
    {
        return {units_.data() + run.first, run.length};
    }

    // Shows every run but the typed ones in simplified characters, in place (one character for one,
    // so nothing moves), and says so in `script`; under 繁體 nothing changes.
    void ShowIn(DisplayScript shown) noexcept;

    // The size of the area the chart was laid out in.
    float width = 0, height = 0;
    // The script of the texts: the painter draws them in its glyph forms.
    DisplayScript script = DisplayScript::Traditional;
    // Whether something did not fit in the list (a fault of its capacity, never of a chart).
    bool overflowed = false;

private:
    std::array<ReadingBox, kMaxBoxes> boxes_{};
    std::array<ReadingLine, kMaxLines> lines_{};
    std::array<ReadingText, kMaxTexts> texts_{};
    std::array<char16_t, kMaxUnits> units_{};
    std::size_t boxCount_ = 0, lineCount_ = 0, textCount_ = 0, unitCount_ = 0;
};

}  // namespace twf
