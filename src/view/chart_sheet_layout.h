#pragma once
// The printed chart sheet laid out on paper, without a printer: for each page the text runs, the
// rules and the filled boxes, each with its role, and on page one the rectangle the chart is drawn
// in. Page one: the heading (the person and the birth moment), the chart, the footer (the program,
// the conventions in force, the date printed, the page). Page two: the heading's name and birth
// moment in one line, then the sections of the content in one column (portrait) or two
// (landscape), more pages when they do not fit (a table broken there repeats its headings). Units are points (1/72
// inch) from the paper's top left corner; everything keeps inside the margins of kSheetMargin.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "view/chart_sheet_content.h"
#include "view/sheet_options.h"
#include "view/text_measure.h"

namespace twf {

struct SheetRect {
    double left = 0, top = 0, width = 0, height = 0;

    constexpr double Right() const { return left + width; }
    constexpr double Bottom() const { return top + height; }
    // Whether the two share more than an edge.
    constexpr bool Overlaps(const SheetRect& o) const
    {
        return left < o.Right() && o.left < Right() && top < o.Bottom() && o.top < Bottom();
    }
    // Whether `o` lies inside, to within a millionth of a point of rounding.
    constexpr bool Contains(const SheetRect& o) const
    {
        constexpr double slack = 1e-6;
        return o.left >= left - slack && o.top >= top - slack && o.Right() <= Right() + slack &&
               o.Bottom() <= Bottom() + slack;
    }
};

enum class SheetTextRole : int16_t {
    Name,          // the person's name, large, at the top of page one
    Label,         // a heading field's label: 農曆
    Value,         // a heading field's value
    PageHeader,    // page two's first line
    SectionTitle,  // 運限 宮干四化 三方四正
    Paragraph,     // a section's line, an entry's text
    EntryTitle,    // 本宮 命宮（午）
    TableHead,     // a table's column heading
    TableCell,
    Footer,  // the program, the conventions, the date
    PageNumber,
};
inline constexpr int kSheetTextRoleCount = 11;

struct SheetTextStyle {
    double size;  // points: the em height
    Rgb colour;
};
// By role (chart_sheet_tables.cpp).
extern const std::array<SheetTextStyle, kSheetTextRoleCount> SheetTextStyles;
const SheetTextStyle& StyleOf(SheetTextRole role) noexcept;

// One line of text: its em box from (x, y) on, `width` its measured advance.
struct SheetText {
    std::u16string text;
    double x = 0, y = 0;
    double size = 0;
    double width = 0;
    SheetTextRole role = SheetTextRole::Paragraph;

    constexpr SheetRect Box() const { return {x, y, width, size}; }
};

enum class SheetLineRole : int16_t {
    HeadingRule,  // under page one's heading and page two's header
    FooterRule,   // above the footer
    TableRule,    // under a table's rows
};
struct SheetLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 0;  // points
    SheetLineRole role = SheetLineRole::TableRule;
    Rgb colour{};
};

enum class SheetBoxRole : int16_t {
    TableHead,  // the band behind a table's headings
};
struct SheetBox {
    SheetRect rect;
    SheetBoxRole role = SheetBoxRole::TableHead;
    Rgb fill{};
};

struct SheetPage {
    PageSize size;
    SheetRect printable;  // the paper inside the margins
    std::vector<SheetBox> boxes;
    std::vector<SheetLine> lines;
    std::vector<SheetText> texts;
    std::optional<SheetRect> chart;  // page one: where the chart is drawn
};

struct SheetLayout {
    SheetFace face = SheetFace::Canvas;
    std::vector<SheetPage> pages;
};

// The width over the height of the chart's rectangle for a face: the canvas as it is shared
// (kChartPictureRect), the reading chart square.
double ChartAspect(SheetFace face) noexcept;

// Lays the content out on paper of `page` size (points, as it lies), for the face; page two and
// after only with `pageTwo` and content for it.
SheetLayout LayoutChartSheet(const SheetContent& content, PageSize page, SheetFace face, bool pageTwo,
                             const TextMeasure& measure);
// The same for the options' paper and orientation.
SheetLayout LayoutChartSheet(const SheetContent& content, const SheetOptions& options, const TextMeasure& measure);

// The advance of a text at a font size in points, from the measure's pixels: the measure is read at
// one size, and a sheet's sizes are its multiples (the chart font has no hinted widths there).
double SheetAdvance(const TextMeasure& measure, std::u16string_view text, double size);

// Breaks `text` into lines no wider than `width` at font size `size`: between CJK characters, at
// spaces (which are dropped at a break) and never inside a run of Latin letters or digits unless it
// is wider than a line by itself; a closing mark stays with the character before it.
std::vector<std::u16string> WrapText(std::u16string_view text, double size, double width, const TextMeasure& measure);

}  // namespace twf
