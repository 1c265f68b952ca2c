// The reading chart's layout: the twelve palaces and the centre, sized from the area.
//
// Sizes are given for a palace box of 160 pixels (a 640-pixel chart) and grow with the box; no text
// is drawn smaller than kReadingMinimumText. A palace fills from its foot up: its name, stem and
// branch; its period labels; its series and life stage; its minor-limit ages; then its 流曜; the
// stars take what is left, in columns from the left, and the whole chart's stars shrink together
// when one palace needs it.

#include "view/reading_layout.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "calendar/birth_moment.h"
#include "calendar/correction_minutes_text.h"
#include "engine/chart_steps.h"
#include "engine/flying_transformations.h"
#include "engine/moving_stars.h"
#include "model/lunar_day_name.h"
#include "view/analysis_overlay.h"
#include "view/analysis_panel_rules.h"
#include "view/chart_text.h"
#include "view/composed_text.h"
#include "view/paint_helpers.h"
#include "view/palace_ring.h"
#include "view/reading_vocabulary.h"

namespace twf {
namespace {

using Words = ReadingWords;
using Colours = ReadingColours;
using Line64 = ComposedText<64>;

constexpr float kDesignBox = 160;  // the palace box the sizes below are given for
constexpr int kMaxBadgesPerStar = 2 * kReadingLevelCount;
// The whole chart's stars shrink together down to this share of their size when a palace needs it;
// a palace that needs more shrinks alone, down to the smallest.
constexpr float kSharedStarScale = 0.85f;
constexpr float kSmallestStarScale = 0.5f;

// Text sizes at the design box, in pixels.
struct DesignSizes {
    static constexpr float mainStar = 22, auxStar = 17, minorStar = 14;
    static constexpr float brightness = 12, minorBrightness = 10, badge = 10;
    static constexpr float moving = 10;
    static constexpr float palaceName = 14, bodyMark = 11, stemBranch = 14, layered = 10;
    static constexpr float period = 11, series = 10, ages = 9;
    static constexpr float heading = 21, subheading = 14, pillar = 22, pillarTitle = 10;
    static constexpr float body = 12, small = 10;
};

// The pixel sizes of one layout.
struct Fonts {
    int mainStar, auxStar, minorStar, brightness, minorBrightness, badge, moving;
    int palaceName, bodyMark, stemBranch, layered, period, series, ages;
};

int Px(float design, float k) noexcept
{
    return std::max(kReadingMinimumText, static_cast<int>(std::lround(design * k)));
}

Fonts FontsAt(float starScale, float k) noexcept
{
    const float s = k * starScale;
    return {Px(DesignSizes::mainStar, s),        Px(DesignSizes::auxStar, s),
            Px(DesignSizes::minorStar, s),       Px(DesignSizes::brightness, s),
            Px(DesignSizes::minorBrightness, s), Px(DesignSizes::badge, s),
            Px(DesignSizes::moving, k),          Px(DesignSizes::palaceName, k),
            Px(DesignSizes::bodyMark, k),        Px(DesignSizes::stemBranch, k),
            Px(DesignSizes::layered, k),         Px(DesignSizes::period, k),
            Px(DesignSizes::series, k),          Px(DesignSizes::ages, k)};
}

constexpr Rgb InkOf(Rgb colour, const ChartSettings& settings) noexcept
{
    return settings.colourMode != 0 ? colour : Rgb{0, 0, 0};
}

// The full name of a star without the ideographic space of 衰 病 死 墓 絕 胎 養.
Text Trimmed(Text name) noexcept
{
    while (!name.empty() && name.back() == u'\u3000') name.remove_suffix(1);
    return name;
}

// ---- What the chart shows, read from the state -----------------------------------------------

// One chosen level: where its 命 lies and its stem and branch.
struct ChosenLevel {
    bool chosen = false;
    int palace = -1;  // the period's 命
    int stem = -1, branch = -1;
    FourStars stars = kNoFourStars;  // the four its stem transforms
};

struct Chosen {
    std::array<ChosenLevel, kReadingLevelCount> levels{};
    std::array<MovingStars, kReadingLevelCount> moving{};
    int minorLimit = -1;  // the minor limit of the chosen (or present) year
};

Chosen ReadChosen(const ChartState& s, const ChartSettings& settings, const Flow* flow) noexcept
{
    Chosen c;
    const auto set = [&](ReadingLevel level, int palace, int stem, int branch) {
        ChosenLevel& l = c.levels[static_cast<std::size_t>(level)];
        l.chosen = true;
        l.palace = palace;
        l.stem = stem;
        l.branch = branch;
        l.stars = TransformationsOfStem(s, settings, stem).stars;
    };
    // 生年: the stars carry their own transformations; the level stands for the key.
    c.levels[0].chosen = true;
    c.levels[0].palace = s.lifePalace;
    c.levels[0].stem = s.yearStem;
    if (s.periodLevel >= 1 && IsPosition(s.selectedDecade))
        set(ReadingLevel::Decade, s.selectedDecade, At(s.palaceStem, s.selectedDecade),
            BranchOfPosition(s.selectedDecade));
    const bool year = s.periodLevel >= 2 && IsPosition(s.selectedYear) && s.decadeYear[s.selectedYear] >= 0;
    if (year)
        set(ReadingLevel::Year, s.selectedYear, s.decadeYearStem[s.selectedYear], s.decadeYearBranch[s.selectedYear]);
    if (year && s.periodLevel >= 3 && IsPosition(s.selectedMonth))
        set(ReadingLevel::Month, s.selectedMonth, s.monthStem[s.selectedMonth], s.monthBranch[s.selectedMonth]);
    if (flow != nullptr && flow->valid) {
        const FlowPeriod& day = flow->Level(FlowLevel::Day);
        const FlowPeriod& hour = flow->Level(FlowLevel::Hour);
        if (IsPosition(day.palace)) set(ReadingLevel::Day, day.palace, day.stem, day.branch);
        if (IsPosition(hour.palace)) set(ReadingLevel::Hour, hour.palace, hour.stem, hour.branch);
    }
    // 流曜 of the decade, the year and the month.
    constexpr std::array<FlowLevel, 3> kFlowLevels{FlowLevel::Decade, FlowLevel::Year, FlowLevel::Month};
    for (int k = 1; k <= 3; ++k) {
        const ChosenLevel& l = c.levels[static_cast<std::size_t>(k)];
        if (l.chosen) c.moving[static_cast<std::size_t>(k)] = ComputeMovingStars(kFlowLevels[k - 1], l.stem, l.branch);
    }
    // 小限: of the chosen year's age, else of the present age.
    const int age = year ? s.decadeYearAge[s.selectedYear] : s.age;
    c.minorLimit = age >= 1 ? (year ? MinorLimitPalaceOf(s.yearBranch, s.gender, age) : s.minorLimitPalace) : -1;
    return c;
}

// ---- Emitting -------------------------------------------------------------------------------

class Layout {
public:
    Layout(const ChartState& state, const ChartSettings& settings, const ReadingOptions& options,
           const TextMeasure& measure, ReadingDisplayList& list)
        : s_(state), settings_(settings), options_(options), measure_(measure), list_(list)
    {
    }

    void Run(BoxF area) noexcept;

private:
    // A star's column: its name, its mark and its badges stacked.
    struct Badge {
        int16_t level = 0, transformation = 0;
        bool self = false;
    };
    struct StarColumn {
        int16_t star = -1;
        bool minor = false;
        Text name, mark;
        Rgb nameColour{}, markColour{};
        int nameSize = 0, markSize = 0;
        std::array<Badge, kMaxBadgesPerStar> badges{};
        int badgeCount = 0;
        int badgeColumns = 1;  // badges side by side when a stack would be too tall
        float badgeWidth = 0;
        float width = 0, height = 0;
        float x = 0, y = 0;  // placed, from the star area's top left
    };
    struct Column {
        float x = 0, width = 0, used = 0;
        bool stackable = false;
    };

    float Advance(Text text, int size) const noexcept { return measure_.Advance(text, size); }
    float Gap() const noexcept { return std::max(1.0f, 2.0f * k_); }
    float BadgeHeight(const Fonts& f) const noexcept { return static_cast<float>(f.badge) + 2 * BadgePad(); }
    float BadgePad() const noexcept { return std::max(1.0f, 1.5f * k_); }

    ReadingText Run(BoxF box, int size, Rgb colour, ReadingRole role, int palace) const noexcept
    {
        ReadingText run;
        run.box = box;
        run.pixelSize = static_cast<int16_t>(size);
        run.colour = InkOf(colour, settings_);
        run.role = role;
        run.palace = static_cast<int16_t>(palace);
        return run;
    }
    // A run on one line from (x, y); returns its box.
    BoxF Text1(Text text, float x, float y, int size, Rgb colour, ReadingRole role, int palace, int16_t star = -1,
               int16_t level = -1, bool bold = false, bool typed = false) noexcept
    {
        const BoxF box{x, y, x + Advance(text, size), y + static_cast<float>(size)};
        if (text.empty()) return {x, y, x, y};
        ReadingText run = Run(box, size, colour, role, palace);
        run.star = star;
        run.level = level;
        run.bold = bold;
        run.typed = typed;
        list_.Add(run, text);
        return box;
    }
    // A run stacked top to bottom, each character centred in `width`.
    BoxF Vertical(Text text, float x, float y, float width, int size, Rgb colour, ReadingRole role, int palace,
                  int16_t star, bool bold) noexcept
    {
        const float height = static_cast<float>(size) * static_cast<float>(CharacterCount(text));
        const BoxF box{x, y, x + width, y + height};
        ReadingText run = Run(box, size, colour, role, palace);
        run.vertical = true;
        run.star = star;
        run.bold = bold;
        list_.Add(run, text);
        return box;
    }
    // A label on a filled ground: the box, then the text centred in it.
    BoxF Chip(Text text, float x, float y, int size, Rgb ground, Rgb ink, Rgb edge, ReadingRole role, int palace,
              int16_t star, int16_t level, bool filled) noexcept
    {
        const float pad = BadgePad();
        const float w = Advance(text, size) + 2 * pad;
        const BoxF box{x, y, x + w, y + static_cast<float>(size) + 2 * pad};
        ReadingBox b;
        b.box = box;
        b.fill = filled ? InkOf(ground, settings_) : ground;
        b.filled = filled || ground != Colours::palace;
        b.stroke = InkOf(edge, settings_);
        b.strokeWidth = filled ? 0 : std::max(1.0f, 0.8f * k_);
        b.radius = std::max(1.0f, 1.5f * k_);
        b.role = role;
        b.palace = static_cast<int16_t>(palace);
        b.level = level;
        list_.Add(b);
        ReadingText run =
            Run({x + pad, y + pad, x + w - pad, y + pad + static_cast<float>(size)}, size, ink, role, palace);
        if (filled && settings_.colourMode == 0) run.colour = Colours::onBadge;
        run.star = star;
        run.level = level;
        list_.Add(run, text);
        return box;
    }
    static std::size_t CharacterCount(Text text) noexcept
    {
        std::size_t n = 0;
        for (char16_t c : text)
            if (c < 0xDC00 || c > 0xDFFF) ++n;
        return n;
    }

    // Palaces.
    void Palace(int p, BoxF box) noexcept;
    float PalaceFoot(int p, BoxF inner) noexcept;
    float MovingStarsOf(int p, BoxF inner, float bottom, bool emit) noexcept;
    int StarColumnsOf(int p, std::array<StarColumn, kPalaceSlots>& columns, const Fonts& f) const noexcept;
    void Measure(StarColumn& c, const Fonts& f) const noexcept;
    bool PackStars(std::array<StarColumn, kPalaceSlots>& columns, int count, float width, float height,
                   const Fonts& f) const noexcept;
    void EmitStars(int p, const std::array<StarColumn, kPalaceSlots>& columns, int count, BoxF area,
                   const Fonts& f) noexcept;
    float StarAreaHeight(int p, BoxF inner) noexcept;
    float FittingStarScale(int p) noexcept;
    BoxF Inner(BoxF box) const noexcept
    {
        const float pad = std::max(2.0f, 4.0f * k_);
        return {box.left + pad, box.top + pad, box.right - pad, box.bottom - pad};
    }

    // Centre.
    void Centre(BoxF box) noexcept;
    float CentreLines(BoxF box, float scale, bool emit) noexcept;
    void TrineLines(BoxF centre) noexcept;
    void FlightArrows() noexcept;

    const ChartState& s_;
    const ChartSettings& settings_;
    const ReadingOptions& options_;
    const TextMeasure& measure_;
    ReadingDisplayList& list_;
    std::array<BoxF, 12> boxes_{};
    BoxF centre_{};
    float k_ = 1;
    Fonts fonts_{};
    std::array<float, 12> starScales_{};
    ChartFlights ownFlights_{};
    Chosen chosen_{};
};

std::array<BoxF, 12> PalaceBoxesIn(BoxF area) noexcept
{
    std::array<BoxF, 12> boxes{};
    const float w = area.Width() / 4, h = area.Height() / 4;
    for (std::size_t p = 0; p < boxes.size(); ++p) {
        const RingCell cell = kRingCells[p];
        boxes[p] = {area.left + w * static_cast<float>(cell.column), area.top + h * static_cast<float>(cell.row),
                    area.left + w * static_cast<float>(cell.column + 1),
                    area.top + h * static_cast<float>(cell.row + 1)};
    }
    return boxes;
}

BoxF CentreIn(BoxF area) noexcept
{
    const float w = area.Width() / 4, h = area.Height() / 4;
    return {area.left + w, area.top + h, area.left + 3 * w, area.top + 3 * h};
}

// ---- A palace's stars -------------------------------------------------------------------------

int Layout::StarColumnsOf(int p, std::array<StarColumn, kPalaceSlots>& columns, const Fonts& f) const noexcept
{
    const auto at = static_cast<std::size_t>(p);
    const auto listed = [&](int id) {
        for (int i = 0; i < s_.palaceStarCount[at] && i < kPalaceSlots; ++i)
            if (s_.palaceStars[at][static_cast<std::size_t>(i)] == id) return true;
        return false;
    };
    int count = 0;
    const auto add = [&](int id) {
        if (count >= kPalaceSlots) return;
        StarColumn& c = columns[static_cast<std::size_t>(count++)];
        c = StarColumn{};
        c.star = static_cast<int16_t>(id);
        const ColourClass colour = StarCatalogue[static_cast<std::size_t>(id)].colourClass;
        c.minor = colour == ColourClass::Minor;
        c.name = Trimmed(StarCatalogue[static_cast<std::size_t>(id)].fullName);
        c.nameSize = id <= 13 ? f.mainStar : (c.minor ? f.minorStar : f.auxStar);
        c.nameColour = id <= 13                         ? Colours::mainStar
                       : colour == ColourClass::Malefic ? Colours::maleficStar
                       : c.minor                        ? Colours::minorStar
                                                        : Colours::auxStar;
        // The mark: the element while 五行 is on, else the brightness (its word, or its symbol).
        c.markSize = c.minor ? f.minorBrightness : f.brightness;
        if (s_.showElements != 0) {
            const int code = id < kBrightnessStars ? StarCatalogue[static_cast<std::size_t>(id)].element : kNoElement;
            if (code >= 0) {
                c.mark = BureauElementNames[static_cast<std::size_t>(code % 10 % 5)];
                c.markColour = code % 10 <= 4 ? Colours::maleficStar : Colours::text;
            }
        } else if (id < kBrightnessStars) {
            const int level = settings_.activeBrightness[static_cast<std::size_t>(id)][at];
            if (level >= 0 && level < kBrightnessLevels) {
                const Text word = BrightnessWords[static_cast<std::size_t>(level)];
                const Text symbol = settings_.brightnessSymbolText[static_cast<std::size_t>(level)];
                c.mark = options_.brightnessSymbols ? (symbol == u"　" ? Text{} : symbol) : word;
                c.markColour = Colours::brightness;
            }
        }
        // The 四化 of every chosen level, then 自化 of the palace's own stem.
        for (int level = 0; level < kReadingLevelCount; ++level) {
            const ChosenLevel& l = chosen_.levels[static_cast<std::size_t>(level)];
            for (int t = 0; t < kTransformationCount; ++t) {
                const bool natal =
                    level == 0 && s_.stars[static_cast<std::size_t>(id)].transformation == star::HuaLu + t;
                const bool period = level > 0 && l.chosen && l.stars[static_cast<std::size_t>(t)] == id;
                if ((natal || period) && c.badgeCount < kMaxBadgesPerStar)
                    c.badges[static_cast<std::size_t>(c.badgeCount++)] = {static_cast<int16_t>(level),
                                                                          static_cast<int16_t>(t), false};
            }
        }
        const PalaceFlights& own = ownFlights_[at];
        for (int t = 0; t < kTransformationCount; ++t)
            if (own.self[static_cast<std::size_t>(t)] && own.stars[static_cast<std::size_t>(t)] == id &&
                c.badgeCount < kMaxBadgesPerStar)
                c.badges[static_cast<std::size_t>(c.badgeCount++)] = {0, static_cast<int16_t>(t), true};
        c.badgeWidth = Advance(BadgeNames[0][0], f.badge) + 2 * BadgePad();
        Measure(c, f);
    };
    // The main, auxiliary and malefic stars in the classic order, then the minor stars as listed.
    for (int16_t id : ReadingStarOrder)
        if (s_.stars[static_cast<std::size_t>(id)].position == p && listed(id)) add(id);
    for (int i = 0; i < s_.palaceStarCount[at] && i < kPalaceSlots; ++i) {
        const int id = s_.palaceStars[at][static_cast<std::size_t>(i)];
        if (id > star::LuCun && id < kStarCatalogueSize) add(id);
    }
    return count;
}

// A star's size: the widest of name, mark and badge rows; their heights stacked.
void Layout::Measure(StarColumn& c, const Fonts& f) const noexcept
{
    const float gap = Gap();
    float width = static_cast<float>(c.nameSize);
    float height = static_cast<float>(c.nameSize) * static_cast<float>(CharacterCount(c.name));
    if (!c.mark.empty()) {
        width = std::max(width, Advance(c.mark, c.markSize));
        height += gap / 2 + static_cast<float>(c.markSize);
    }
    if (c.badgeCount > 0) {
        const int rows = (c.badgeCount + c.badgeColumns - 1) / c.badgeColumns;
        const int across = std::min(c.badgeCount, c.badgeColumns);
        width = std::max(width, static_cast<float>(across) * c.badgeWidth + static_cast<float>(across - 1) * gap / 2);
        height += static_cast<float>(rows) * (gap / 2 + BadgeHeight(f));
    }
    c.width = width;
    c.height = height;
}

// Columns left to right in shelves; a minor star goes under the one before it when the shelf has
// room, so short columns fill the height the tall ones leave.
bool Layout::PackStars(std::array<StarColumn, kPalaceSlots>& columns, int count, float width, float height,
                       const Fonts& f) const noexcept
{
    const float gap = Gap();
    for (int i = 0; i < count; ++i) {
        StarColumn& c = columns[static_cast<std::size_t>(i)];
        c.badgeColumns = 1;
        Measure(c, f);
        while (c.height > height && c.badgeColumns < c.badgeCount) {
            ++c.badgeColumns;
            Measure(c, f);
        }
    }
    float shelfTop = 0, shelfHeight = 0, x = 0;
    Column column;
    bool open = false;
    for (int i = 0; i < count; ++i) {
        StarColumn& c = columns[static_cast<std::size_t>(i)];
        if (open && column.stackable && c.minor && c.width <= column.width + 0.01f &&
            column.used + gap + c.height <= shelfHeight) {
            c.x = column.x;
            c.y = shelfTop + column.used + gap;
            column.used += gap + c.height;
            continue;
        }
        if (open && x + c.width > width) {  // a new shelf below
            shelfTop += shelfHeight + gap;
            shelfHeight = 0;
            x = 0;
        }
        c.x = x;
        c.y = shelfTop;
        column = {x, c.width, c.height, c.minor};
        open = true;
        shelfHeight = std::max(shelfHeight, c.height);
        x += c.width + gap;
        if (c.width > width) return false;
    }
    return shelfTop + shelfHeight <= height + 0.01f;
}

void Layout::EmitStars(int p, const std::array<StarColumn, kPalaceSlots>& columns, int count, BoxF area,
                       const Fonts& f) noexcept
{
    const float gap = Gap();
    for (int i = 0; i < count; ++i) {
        const StarColumn& c = columns[static_cast<std::size_t>(i)];
        const float x = area.left + c.x;
        float y = area.top + c.y;
        const BoxF name =
            Vertical(c.name, x, y, c.width, c.nameSize, c.nameColour, ReadingRole::StarName, p, c.star, c.star <= 13);
        y = name.bottom;
        if (!c.mark.empty()) {
            const float w = Advance(c.mark, c.markSize);
            Text1(c.mark, x + (c.width - w) / 2, y + gap / 2, c.markSize, c.markColour, ReadingRole::Brightness, p,
                  c.star);
            y += gap / 2 + static_cast<float>(c.markSize);
        }
        const int across = std::max(1, std::min(c.badgeCount, c.badgeColumns));
        const float rowWidth = static_cast<float>(across) * c.badgeWidth + static_cast<float>(across - 1) * gap / 2;
        for (int b = 0; b < c.badgeCount; ++b) {
            const Badge& badge = c.badges[static_cast<std::size_t>(b)];
            const Rgb colour = BadgeColours[static_cast<std::size_t>(badge.transformation)];
            const Text text =
                badge.self
                    ? SelfMarkNames[static_cast<std::size_t>(badge.transformation)]
                    : BadgeNames[static_cast<std::size_t>(badge.level)][static_cast<std::size_t>(badge.transformation)];
            const float w = Advance(text, f.badge) + 2 * BadgePad();
            const int row = b / across, column = b % across;
            const float bx = x + (c.width - rowWidth) / 2 + static_cast<float>(column) * (c.badgeWidth + gap / 2) +
                             (c.badgeWidth - w) / 2;
            const float by = y + gap / 2 + static_cast<float>(row) * (gap / 2 + BadgeHeight(f));
            if (badge.self)
                Chip(text, bx, by, f.badge, Colours::palace, colour, colour, ReadingRole::SelfMark, p, c.star, 0,
                     false);
            else
                Chip(text, bx, by, f.badge, colour, Colours::onBadge, colour, ReadingRole::Badge, p, c.star,
                     badge.level, true);
        }
    }
}

// ---- A palace's foot --------------------------------------------------------------------------

// Draws the foot's rows from the bottom of `inner` up and returns the top of the highest.
float Layout::PalaceFoot(int p, BoxF inner) noexcept
{
    const Fonts& f = fonts_;
    const float gap = Gap();
    const auto at = static_cast<std::size_t>(p);

    // Bottom row: the natal role, 身, the layered roles; the stem and branch at the right.
    float top = inner.bottom - static_cast<float>(f.palaceName);
    const int role = s_.palaceRole[at] % 12;
    BoxF name = Text1(PalaceRoleFull[static_cast<std::size_t>(role)], inner.left, top, f.palaceName,
                      Colours::palaceName, ReadingRole::PalaceName, p);
    float x = name.right + gap;
    if (p == s_.bodyPalace) {
        const int size = f.bodyMark;
        x = Chip(Words::body, x, top + (static_cast<float>(f.palaceName) - static_cast<float>(size)) / 2 - BadgePad(),
                 size, LevelColours[0], Colours::onBadge, LevelColours[0], ReadingRole::BodyMark, p, -1, -1, true)
                .right +
            gap;
    }
    const float stemWidth = Advance(StemName(s_.palaceStem[at]), f.stemBranch);
    const float branchWidth = Advance(PositionBranchName(p), f.stemBranch);
    const float stemLeft = inner.right - stemWidth - branchWidth;
    Text1(StemName(s_.palaceStem[at]), stemLeft, top, f.stemBranch, Colours::stem, ReadingRole::StemBranch, p);
    Text1(PositionBranchName(p), stemLeft + stemWidth, top, f.stemBranch, Colours::branch, ReadingRole::StemBranch, p);
    // The day's and hour's roles stay in the panel.
    const auto labelOf = [&](int level) {
        const ChosenLevel& l = chosen_.levels[static_cast<std::size_t>(level)];
        return l.chosen && level <= 3
                   ? LayeredRoleNames[static_cast<std::size_t>(level)][static_cast<std::size_t>(Wrap12(p - l.palace))]
                   : Text{};
    };
    // Every chosen level's label is drawn: where the row is short of room they take a smaller size.
    const auto rowWidth = [&](int size) {
        float w = 0;
        for (int level = 1; level <= 3; ++level)
            if (const Text label = labelOf(level); !label.empty()) w += Advance(label, size) + 2 * BadgePad() + gap;
        return w;
    };
    int layered = f.layered;
    while (layered > kReadingMinimumText && x + rowWidth(layered) > stemLeft) --layered;
    for (int level = 1; level <= 3; ++level) {
        const Text label = labelOf(level);
        if (label.empty()) continue;
        const ChosenLevel& l = chosen_.levels[static_cast<std::size_t>(level)];
        const float labelTop = top + (static_cast<float>(f.palaceName) - static_cast<float>(layered)) / 2 - BadgePad();
        const bool home = l.palace == p;  // the period's own 命 stands out
        x = Chip(label, x, labelTop, layered,
                 home ? LevelColours[static_cast<std::size_t>(level)] : LevelGrounds[static_cast<std::size_t>(level)],
                 home ? Colours::onBadge : LevelColours[static_cast<std::size_t>(level)],
                 LevelColours[static_cast<std::size_t>(level)], ReadingRole::LayeredRole, p, -1,
                 static_cast<int16_t>(level), true)
                .right +
            gap;
    }

    // Period row: the decade's ages, the year of the chosen decade, the month of the chosen year; 小限.
    const float chipHeight = static_cast<float>(f.period) + 2 * BadgePad();
    top = name.top - gap - chipHeight;
    x = inner.left;
    {
        Line64 ages;
        ages << s_.decadeStart[at] << Words::dash << s_.decadeStart[at] + 9;
        const bool chosen = s_.periodLevel >= 1 && s_.selectedDecade == p;
        x = Chip(ages.view(), x, top, f.period, chosen ? LevelColours[1] : Colours::palace,
                 chosen ? Colours::onBadge : Colours::text, LevelColours[1], ReadingRole::DecadeRange, p, -1,
                 chosen ? int16_t{1} : int16_t{-1}, chosen)
                .right +
            gap;
    }
    if (s_.periodLevel >= 1 && IsPosition(s_.selectedDecade) && s_.decadeYear[at] >= 0) {
        Line64 year;
        year << s_.decadeYear[at] << Words::space << s_.decadeYearAge[at] << Words::age;
        const bool chosen = s_.periodLevel >= 2 && s_.selectedYear == p;
        x = Chip(year.view(), x, top, f.period, chosen ? LevelColours[2] : Colours::palace,
                 chosen ? Colours::onBadge : LevelColours[2], LevelColours[2], ReadingRole::YearLabel, p, -1,
                 chosen ? int16_t{2} : int16_t{-1}, chosen)
                .right +
            gap;
    }
    if (s_.periodLevel >= 2 && IsPosition(s_.selectedYear)) {
        Line64 month;
        const int index = s_.monthOfPalace[at];
        month << LunarMonthName(index + 1);
        if (s_.selectedYearLeapMonth > 0 && index == s_.selectedYearLeapMonth - 1) month << Words::leap;
        const bool chosen = s_.periodLevel >= 3 && s_.selectedMonth == p;
        x = Chip(month.view(), x, top, f.period, chosen ? LevelColours[3] : Colours::palace,
                 chosen ? Colours::onBadge : LevelColours[3], LevelColours[3], ReadingRole::MonthLabel, p, -1,
                 chosen ? int16_t{3} : int16_t{-1}, chosen)
                .right +
            gap;
    }
    // Series row: 博士, 將前 and 歲前 stars at the left, the life stage at the right.
    top = top - gap / 2 - static_cast<float>(f.series);
    x = inner.left;
    for (const int id :
         {static_cast<int>(s_.boshiAt[at]), static_cast<int>(s_.jiangxingAt[at]), static_cast<int>(s_.suijianAt[at])}) {
        if (!IsStar(id)) continue;
        x = Text1(StarCatalogue[static_cast<std::size_t>(id)].fullName, x, top, f.series, Colours::series,
                  ReadingRole::Series, p, static_cast<int16_t>(id))
                .right +
            gap * 1.5f;
    }
    if (IsStar(s_.stageAt[at])) {
        const Text stage = Trimmed(StarCatalogue[static_cast<std::size_t>(s_.stageAt[at])].fullName);
        Text1(stage, inner.right - Advance(stage, f.series), top, f.series, Colours::stage, ReadingRole::LifeStage, p,
              s_.stageAt[at]);
    }

    // The minor-limit ages.
    top = top - gap / 2 - static_cast<float>(f.ages);
    Line64 ages;
    for (int k = 0; k < 8; ++k) {
        if (k > 0) ages << Words::space;
        ages << s_.minorLimitAge[at] + 12 * k;
    }
    Text1(ages.view(), inner.left, top, f.ages, Colours::ages, ReadingRole::MinorAges, p);
    // 小限 at the row's end where the year's minor limit lies.
    if (p == chosen_.minorLimit)
        Text1(Words::minorLimit, inner.right - Advance(Words::minorLimit, f.ages), top, f.ages, LevelColours[0],
              ReadingRole::MinorLimit, p);
    return top;
}

// The 流曜 of the decade, the year and the month, in rows above `bottom`; returns their top.
float Layout::MovingStarsOf(int p, BoxF inner, float bottom, bool emit) noexcept
{
    const float gap = Gap();
    const int size = fonts_.moving;
    float lineTop = bottom - gap - static_cast<float>(size);
    float x = inner.left;
    bool any = false;
    for (int level = 1; level <= 3; ++level) {
        const MovingStars& stars = chosen_.moving[static_cast<std::size_t>(level)];
        for (int k = 0; k < kMovingStarCount; ++k) {
            if (stars.at[static_cast<std::size_t>(k)] != p) continue;
            const Text name = MovingStarNames[static_cast<std::size_t>(level)][static_cast<std::size_t>(k)];
            if (name.empty()) continue;
            const float w = Advance(name, size);
            if (any && x + w > inner.right) {  // the next row up
                lineTop -= gap / 2 + static_cast<float>(size);
                x = inner.left;
            }
            if (emit)
                Text1(name, x, lineTop, size, LevelColours[static_cast<std::size_t>(level)], ReadingRole::MovingStar, p,
                      -1, static_cast<int16_t>(level));
            x += w + gap * 1.5f;
            any = true;
        }
    }
    return any ? lineTop : bottom;
}

// The height left for the stars: from the box's top to above the foot and the 流曜. Measures only.
float Layout::StarAreaHeight(int p, BoxF inner) noexcept
{
    const Fonts& f = fonts_;
    const float gap = Gap();
    const float foot = static_cast<float>(f.palaceName) + gap + static_cast<float>(f.period) + 2 * BadgePad() +
                       gap / 2 + static_cast<float>(f.series) + gap / 2 + static_cast<float>(f.ages);
    const float footTop = inner.bottom - foot;
    const float movingTop = MovingStarsOf(p, inner, footTop, false);
    return movingTop - gap - inner.top;
}

// The largest scale of its stars at which palace p holds them all, from 1 down to a half.
float Layout::FittingStarScale(int p) noexcept
{
    std::array<StarColumn, kPalaceSlots> columns{};
    const BoxF inner = Inner(boxes_[static_cast<std::size_t>(p)]);
    const float height = StarAreaHeight(p, inner);
    float scale = 1.0f;
    for (; scale > kSmallestStarScale; scale -= 0.05f) {
        const Fonts f = FontsAt(scale, k_);
        const int count = StarColumnsOf(p, columns, f);
        if (PackStars(columns, count, inner.Width(), height, f)) break;
    }
    return std::max(scale, kSmallestStarScale);
}

void Layout::Palace(int p, BoxF box) noexcept
{
    const bool highlighted = p == s_.highlightPalace;
    ReadingBox frame;
    frame.box = box;
    // A plain palace lies on the chart's ground; only the highlighted one is filled.
    frame.fill = Colours::highlight;
    frame.filled = highlighted;
    frame.stroke = InkOf(Colours::grid, settings_);
    frame.strokeWidth = std::max(1.0f, 0.75f * k_);
    frame.role = ReadingRole::Palace;
    frame.palace = static_cast<int16_t>(p);
    list_.Add(frame);
    if (highlighted) {
        const float w = std::max(2.0f, 2.5f * k_);
        ReadingBox edge = frame;
        edge.box = {box.left + w / 2, box.top + w / 2, box.right - w / 2, box.bottom - w / 2};
        edge.filled = false;
        edge.stroke = InkOf(Colours::highlightEdge, settings_);
        edge.strokeWidth = w;
        edge.role = ReadingRole::Highlight;
        list_.Add(edge);
    }

    const BoxF inner = Inner(box);
    const float footTop = PalaceFoot(p, inner);
    const float movingTop = MovingStarsOf(p, inner, footTop, true);
    const Fonts f = FontsAt(starScales_[static_cast<std::size_t>(p)], k_);
    std::array<StarColumn, kPalaceSlots> columns{};
    const int count = StarColumnsOf(p, columns, f);
    const float height = movingTop - Gap() - inner.top;
    PackStars(columns, count, inner.Width(), height, f);
    EmitStars(p, columns, count, {inner.left, inner.top, inner.right, inner.top + height}, f);
}

// ---- The centre -------------------------------------------------------------------------------

// The point on the centre's edge that faces a palace.
PointF Facing(BoxF centre, BoxF palace) noexcept
{
    const PointF m = palace.Middle();
    return {std::clamp(m.x, centre.left, centre.right), std::clamp(m.y, centre.top, centre.bottom)};
}

void Layout::TrineLines(BoxF centre) noexcept
{
    const int h = s_.highlightPalace;
    if (!IsPosition(h)) return;
    const auto point = [&](int p) { return Facing(centre, boxes_[static_cast<std::size_t>(Wrap12(p))]); };
    const std::array<std::array<int, 2>, 4> legs{{{h, h + 4}, {h + 4, h + 8}, {h + 8, h}, {h, h + 6}}};
    for (const auto& leg : legs) {
        ReadingLine line;
        line.from = point(leg[0]);
        line.to = point(leg[1]);
        line.colour = InkOf(Colours::trine, settings_);
        line.width = std::max(1.0f, 1.5f * k_);
        line.role = ReadingRole::TrineLine;
        line.palace = static_cast<int16_t>(h);
        list_.Add(line);
    }
}

void Layout::FlightArrows() noexcept
{
    const int p = options_.flightsPalace;
    if (!IsPosition(p)) return;
    const PalaceFlights flights = FlightsOfPalace(s_, settings_, p);
    const float shift = 6.0f * k_;
    for (const FlightLeg& leg : LegsOfFlights(flights)) {
        if (leg.transformation < 0) continue;
        const PointF a = boxes_[static_cast<std::size_t>(leg.from)].Middle();
        const PointF b = boxes_[static_cast<std::size_t>(leg.to)].Middle();
        const Point sign = FlightShiftSign(leg.transformation);
        ReadingLine line;
        line.from = {a.x + shift * sign.x, a.y + shift * sign.y};
        line.to = {b.x + shift * sign.x, b.y + shift * sign.y};
        line.colour = InkOf(BadgeColours[static_cast<std::size_t>(leg.transformation)], settings_);
        line.width = std::max(1.5f, 2.0f * k_);
        line.role = ReadingRole::FlightArrow;
        line.palace = static_cast<int16_t>(p);
        line.transformation = leg.transformation;
        line.self = leg.self;
        line.arrowHead = !leg.self;
        list_.Add(line);
    }
}

// Lays the centre's lines out from its top at `scale`; returns the height they take.
float Layout::CentreLines(BoxF box, float scale, bool emit) noexcept
{
    const float k = k_ * scale;
    const float gap = std::max(2.0f, 4.0f * k);
    const float pad = std::max(4.0f, 10.0f * k);
    const float left = box.left + pad, right = box.right - pad;
    const float width = right - left;
    float y = box.top + pad;

    // Centred runs of pieces on one line, each with its own size and colour.
    struct Piece {
        Text text;
        int size;
        Rgb colour;
        ReadingRole role;
        bool typed = false;  // the person's name
    };
    const auto line = [&](std::initializer_list<Piece> pieces, float after) {
        float w = 0;
        int tallest = 0;
        for (const Piece& piece : pieces) {
            w += Advance(piece.text, piece.size);
            tallest = std::max(tallest, piece.size);
        }
        float x = left + std::max(0.0f, (width - w) / 2);
        if (emit)
            for (const Piece& piece : pieces)
                x = Text1(piece.text, x, y + static_cast<float>(tallest - piece.size), piece.size, piece.colour,
                          piece.role, -1, -1, -1, false, piece.typed)
                        .right;
        y += static_cast<float>(tallest) + after;
        return w <= width + 0.5f;
    };
    // A long text broken where it must, one run a line, centred.
    const auto wrapped = [&](Text text, int size, Rgb colour, ReadingRole role, float after) {
        while (!text.empty()) {
            std::size_t n = text.size();
            while (n > 1 && Advance(text.substr(0, n), size) > width) --n;
            // Break after an ideographic space where one lies in the line.
            if (n < text.size()) {
                const std::size_t space = text.substr(0, n).rfind(u'\u3000');
                if (space != Text::npos && space > 0) n = space + 1;
            }
            const Text piece = Trimmed(text.substr(0, n));
            const float w = Advance(piece, size);
            if (emit) Text1(piece, left + std::max(0.0f, (width - w) / 2), y, size, colour, role, -1);
            y += static_cast<float>(size) + gap / 2;
            text = text.substr(n);
        }
        y += after - gap / 2;
    };

    bool fits = true;
    const int heading = Px(DesignSizes::heading, k), sub = Px(DesignSizes::subheading, k);
    const int body = Px(DesignSizes::body, k), small = Px(DesignSizes::small, k);

    // The name, gender and 陰陽.
    const Text name = s_.personName.empty() ? Words::untitled : s_.personName.view();
    ComposedText<8> who;
    who << Words::wideSpace << (s_.yearStem % 2 != 0 ? Words::yin : Words::yang)
        << (s_.gender == 1 ? Words::female : Words::male);
    fits &= line({{name, heading, Colours::text, ReadingRole::Heading, !s_.personName.empty()},
                  {who.view(), sub, LevelColours[0], ReadingRole::Heading}},
                 gap * 1.5f);

    // The entered moment; the cast moment with its birthplace and correction.
    const auto moment = [](Line64& text, const SystemTime& t) {
        text << static_cast<int>(t.year) << Words::year << static_cast<int>(t.month) << Words::month
             << static_cast<int>(t.day) << Words::day << Words::space << static_cast<int>(t.hour) << Words::hour
             << static_cast<int>(t.minute) << Words::minute;
    };
    Line64 entered;
    entered << Words::solar << Words::space;
    moment(entered, s_.birthTime);
    fits &= line({{entered.view(), body, Colours::text, ReadingRole::CentreText}}, gap / 2);
    if (s_.birthPlace.IsSet() || s_.birthCorrection != BirthCorrection::None) {
        Line64 cast;
        const bool corrected = s_.birthCorrection != BirthCorrection::None;
        cast << (corrected ? BirthCorrectionNames[IndexOf(s_.birthCorrection)] : Words::birthPlace) << Words::space;
        if (corrected) moment(cast, ChartMoment(s_));
        cast << Words::open << s_.birthPlace.name.view();
        if (corrected) cast << Words::space << std::u16string_view(CorrectionMinutesText(s_.correctionMinutes));
        cast << Words::close;
        fits &= line({{cast.view(), small, Colours::muted, ReadingRole::CentreText}}, gap / 2);
    }

    // The lunar date and hour.
    Line64 lunar;
    const LunarDayName day = NameOfLunarDay(s_.lunarDay);
    lunar << Words::lunar << Words::space << StemName(StemOf(s_.lunarYear)) << BranchName(BranchOf(s_.lunarYear))
          << Words::year << (s_.lunarLeap != 0 ? Words::leap : Text{}) << LunarMonthName(s_.lunarMonth) << day.tens
          << day.units << Words::space << PositionBranchName(s_.hourPosition) << Words::hour;
    fits &= line({{lunar.view(), body, Colours::text, ReadingRole::CentreText}}, gap * 1.5f);

    // The four pillars: 年 月 日 時, each its stem over its branch.
    {
        const int pillar = Px(DesignSizes::pillar, k), title = Px(DesignSizes::pillarTitle, k);
        const std::array<int, 4> stems{s_.yearPillarStem, s_.monthPillarStem, s_.dayPillarStem, s_.hourPillarStem};
        const std::array<int, 4> branches{s_.yearPillarBranch, s_.monthPillarBranch, s_.dayPillarBranch,
                                          s_.hourPillarBranch};
        const float pitch = static_cast<float>(pillar) * 2.2f;
        const float x0 = left + (width - pitch * 3 - static_cast<float>(pillar)) / 2;
        if (emit) {
            for (std::size_t i = 0; i < 4; ++i) {
                const float x = x0 + pitch * static_cast<float>(i);
                const Text t = PillarTitles[i];
                Text1(t, x + (static_cast<float>(pillar) - Advance(t, title)) / 2, y, title, Colours::muted,
                      ReadingRole::Pillar, -1);
                Text1(StemName(stems[i] % 10), x, y + static_cast<float>(title) + gap / 2, pillar, Colours::stem,
                      ReadingRole::Pillar, -1);
                Text1(BranchName(branches[i] % 12), x, y + static_cast<float>(title + pillar) + gap / 2, pillar,
                      Colours::branch, ReadingRole::Pillar, -1);
            }
        }
        fits &= pitch * 3 + static_cast<float>(pillar) <= width;
        y += static_cast<float>(title + 2 * pillar) + gap * 2;
    }

    // The bureau and the masters.
    {
        const int lifeBranch = settings_.lifeMasterRule == 1 ? BranchOfPosition(s_.lifePalace) : s_.yearBranch % 12;
        Line64 text;
        text << NameAt(BureauElementNames, s_.bureau) << NameAt(BureauNumberNames, s_.bureau) << Words::bureau
             << Words::wideSpace << Words::lifeMaster << Words::space << NameAt(LifeMasterNames, lifeBranch)
             << Words::wideSpace << Words::bodyMaster << Words::space
             << NameAt(BodyMasterNames[settings_.bodyMasterRule == 1 ? 1 : 0], s_.yearBranch % 12);
        fits &= line({{text.view(), sub, Colours::text, ReadingRole::CentreText}}, gap * 1.5f);
    }

    // The natal chart's and each chosen period's stem and four transformations.
    for (int level = 0; level <= 3; ++level) {
        const ChosenLevel& l = chosen_.levels[static_cast<std::size_t>(level)];
        if (!l.chosen) continue;
        Line64 text;
        text << LevelNames[static_cast<std::size_t>(level)] << Words::space;
        if (level == 1) {
            text << s_.decadeStart[static_cast<std::size_t>(l.palace)] << Words::dash
                 << s_.decadeStart[static_cast<std::size_t>(l.palace)] + 9 << Words::space;
        } else if (level == 2) {
            text << s_.decadeYear[static_cast<std::size_t>(l.palace)] << Words::space;
        } else if (level == 3) {
            text << LunarMonthName(s_.monthOfPalace[static_cast<std::size_t>(l.palace)] + 1) << Words::space;
        }
        text << StemName(l.stem) << (level == 0 ? Text{} : BranchName(l.branch));
        if (level == 2) text << Words::space << s_.decadeYearAge[static_cast<std::size_t>(l.palace)] << Words::age;
        text << Words::wideSpace;
        const FourStars stars = level == 0 ? TransformationsOfStem(s_, settings_, s_.yearStem).stars : l.stars;
        for (int t = 0; t < kTransformationCount; ++t) {
            if (!IsStar(stars[static_cast<std::size_t>(t)])) continue;
            if (t > 0) text << Words::space;
            text << StarCatalogue[static_cast<std::size_t>(star::HuaLu + t)].shortName
                 << StarCatalogue[static_cast<std::size_t>(stars[static_cast<std::size_t>(t)])].fullName;
        }
        fits &= line({{text.view(), body, LevelColours[static_cast<std::size_t>(level)], ReadingRole::CentreText}},
                     gap / 2);
    }
    // The analysis panel's moment.
    if (options_.flow != nullptr && options_.flow->valid) {
        const Flow& flow = *options_.flow;
        Line64 text;
        text << Words::flowMoment << Words::space;
        moment(text, flow.moment);
        const LunarDayName flowDay = NameOfLunarDay(flow.lunar.day);
        text << Words::wideSpace << (flow.lunar.leap != 0 ? Words::leap : Text{}) << LunarMonthName(flow.lunar.month)
             << flowDay.tens << flowDay.units << Words::space << PositionBranchName(flow.hour) << Words::hour;
        fits &= line({{text.view(), small, LevelColours[4], ReadingRole::CentreText}}, gap / 2);
    }
    y += gap;

    // The conventions in force.
    const SettingsLineText conventions = ComposeSettingsLine(s_, settings_);
    Line64 titled;
    titled << Words::settings << Words::colon;
    line({{titled.view(), small, Colours::muted, ReadingRole::Legend}}, gap / 4);
    wrapped(conventions.view(), small, Colours::muted, ReadingRole::Legend, gap);

    // The key to the marks: a badge of each level, 自化, a 流曜 and 身.
    {
        const int size = Px(DesignSizes::badge, k);
        const float chipPad = BadgePad();
        float w = 0;
        for (int level = 0; level <= 3; ++level)
            w += Advance(BadgeNames[static_cast<std::size_t>(level)][static_cast<std::size_t>(level)], size) +
                 2 * chipPad + gap;
        w += Advance(Words::keyTransformations, small);
        float x = left + std::max(0.0f, (width - w) / 2);
        if (emit) {
            for (int level = 0; level <= 3; ++level) {
                const auto t = static_cast<std::size_t>(level);
                x = Chip(BadgeNames[t][t], x, y, size, BadgeColours[t], Colours::onBadge, BadgeColours[t],
                         ReadingRole::Legend, -1, -1, static_cast<int16_t>(level), true)
                        .right +
                    gap;
            }
            Text1(Words::keyTransformations, x, y + chipPad, small, Colours::muted, ReadingRole::Legend, -1);
        }
        fits &= w <= width;
        y += static_cast<float>(size) + 2 * chipPad + gap / 2;

        const Text self = SelfMarkNames[3];
        w = Advance(self, size) + 2 * chipPad + gap + Advance(Words::keySelf, small) + 3 * gap +
            Advance(Words::body, size) + 2 * chipPad + gap + Advance(Words::keyBody, small);
        x = left + std::max(0.0f, (width - w) / 2);
        if (emit) {
            x = Chip(self, x, y, size, Colours::palace, BadgeColours[3], BadgeColours[3], ReadingRole::Legend, -1, -1,
                     0, false)
                    .right +
                gap;
            x = Text1(Words::keySelf, x, y + chipPad, small, Colours::muted, ReadingRole::Legend, -1).right + 3 * gap;
            x = Chip(Words::body, x, y, size, LevelColours[0], Colours::onBadge, LevelColours[0], ReadingRole::Legend,
                     -1, -1, -1, true)
                    .right +
                gap;
            Text1(Words::keyBody, x, y + chipPad, small, Colours::muted, ReadingRole::Legend, -1);
        }
        fits &= w <= width;
        y += static_cast<float>(size) + 2 * chipPad + gap / 2;
        // 運祿 流祿 月祿 in their levels' colours, then what they are.
        w = 0;
        for (int level = 1; level <= 3; ++level)
            w += Advance(MovingStarNames[static_cast<std::size_t>(level)][0], small) + gap;
        w += Advance(Words::keyMoving, small);
        x = left + std::max(0.0f, (width - w) / 2);
        if (emit) {
            for (int level = 1; level <= 3; ++level)
                x = Text1(MovingStarNames[static_cast<std::size_t>(level)][0], x, y, small,
                          LevelColours[static_cast<std::size_t>(level)], ReadingRole::Legend, -1, -1,
                          static_cast<int16_t>(level))
                        .right +
                    gap;
            Text1(Words::keyMoving, x, y, small, Colours::muted, ReadingRole::Legend, -1);
        }
        fits &= w <= width;
        y += static_cast<float>(small);
    }
    const float used = y - box.top + pad;
    return fits ? used : box.Height() * 2;
}

void Layout::Centre(BoxF box) noexcept
{
    ReadingBox frame;
    frame.box = box;
    frame.fill = Colours::centre;
    frame.filled = true;
    frame.stroke = InkOf(Colours::grid, settings_);
    frame.strokeWidth = std::max(1.0f, 0.75f * k_);
    frame.role = ReadingRole::Centre;
    list_.Add(frame);
    TrineLines(box);
    // The largest scale whose lines fit, then the lines centred in the height left.
    float scale = 1.0f;
    for (; scale > 0.5f; scale -= 0.05f)
        if (CentreLines(box, scale, false) <= box.Height()) break;
    const float used = CentreLines(box, scale, false);
    const float offset = std::max(0.0f, (box.Height() - used) / 2);
    CentreLines({box.left, box.top + offset, box.right, box.bottom}, scale, true);
}

void Layout::Run(BoxF area) noexcept
{
    list_.Clear();
    list_.width = area.Width();
    list_.height = area.Height();
    boxes_ = PalaceBoxesIn(area);
    centre_ = CentreIn(area);
    k_ = std::min(area.Width(), area.Height()) / 4 / kDesignBox;
    chosen_ = ReadChosen(s_, settings_, options_.flow);
    ComputeFlights(s_, settings_, ownFlights_);

    ReadingBox ground;
    ground.box = area;
    ground.fill = Colours::ground;
    ground.filled = true;
    ground.role = ReadingRole::Ground;
    list_.Add(ground);

    // One scale of the stars for every palace, unless a palace needs a smaller one of its own.
    fonts_ = FontsAt(1.0f, k_);
    float shared = 1.0f;
    for (int p = 0; p < kPalaceCount; ++p) {
        starScales_[static_cast<std::size_t>(p)] = FittingStarScale(p);
        shared = std::min(shared, std::max(starScales_[static_cast<std::size_t>(p)], kSharedStarScale));
    }
    for (float& scale : starScales_) scale = std::min(scale, shared);
    for (int p = 0; p < kPalaceCount; ++p) Palace(p, boxes_[static_cast<std::size_t>(p)]);
    Centre(centre_);

    // The outer frame, over the palaces' edges.
    ReadingBox outer;
    outer.box = area;
    outer.stroke = InkOf(Colours::frame, settings_);
    outer.strokeWidth = std::max(1.5f, 2.0f * k_);
    outer.role = ReadingRole::Ground;
    list_.Add(outer);
    FlightArrows();
}

}  // namespace

void LayOutReadingChart(const ChartState& state, const ChartSettings& settings, const ReadingOptions& options,
                        BoxF area, const TextMeasure& measure, ReadingDisplayList& list) noexcept
{
    Layout(state, settings, options, measure, list).Run(area);
    list.ShowIn(settings.displayScript);
}

std::array<BoxF, 12> ReadingPalaceBoxes(BoxF area) noexcept { return PalaceBoxesIn(area); }

BoxF ReadingCentreBox(BoxF area) noexcept { return CentreIn(area); }

}  // namespace twf
