#include "view/chart_sheet_layout.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "view/chart_geometry.h"
#include "view/chart_sheet_words.h"

namespace twf {
namespace {

// Distances in points, or in ems of the text concerned.
constexpr double kPitch = 1.45;             // ems from one line's top to the next
constexpr double kNamePitch = 1.35;         // the same for the name
constexpr double kBlockGap = 12.0;          // between the heading, the chart and the footer
constexpr double kColumnGap = 18.0;         // between columns
constexpr double kLabelGap = 0.6;           // ems between a label and its value
constexpr double kCellGap = 0.9;            // ems between table columns
constexpr double kRowPad = 0.25;            // ems above and below a table row's lines
constexpr double kEntryIndent = 1.0;        // ems an entry's text stands in from its title
constexpr double kSectionGap = 10.0;        // between sections of page two
constexpr double kRuleGap = 4.0;            // between a rule and the text beside it
constexpr double kMinHeadingWidth = 200.0;  // the heading column beside a landscape chart
constexpr double kMinColumnEms = 4.0;       // the narrowest a wrapped table column gets
constexpr double kRuleWidth = 0.5, kCellRuleWidth = 0.25;
constexpr Rgb kRuleColour{120, 120, 120};
constexpr Rgb kCellRuleColour{200, 200, 200};
constexpr Rgb kHeadFill{236, 236, 236};
// The size texts are measured at, in the measure's pixels.
constexpr int kMeasurePixels = 100;

double Pitch(SheetTextRole role) { return StyleOf(role).size * kPitch; }

bool IsLatin(char16_t c) { return c < 0x80 && c != u' '; }
bool IsSpace(char16_t c) { return c == u' ' || c == u'\u3000'; }
// Marks that may not begin a line, and those that may not end one.
bool IsClosing(char16_t c)
{
    return std::u16string_view(u"，。、：；！？）」』】〉》％").find(c) != std::u16string_view::npos;
}
bool IsOpening(char16_t c) { return std::u16string_view(u"（「『【〈《").find(c) != std::u16string_view::npos; }

// The text cut into pieces that a line may break between: a run of Latin letters and digits, one
// other character with the closing marks after it and the opening marks before it, or a space.
std::vector<std::u16string_view> BreakPieces(std::u16string_view text)
{
    std::vector<std::u16string_view> pieces;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        if (IsSpace(text[i])) {
            ++i;
        } else {
            while (i < text.size() && IsOpening(text[i])) ++i;
            if (i < text.size() && IsLatin(text[i]))
                while (i < text.size() && IsLatin(text[i])) ++i;
            else if (i < text.size() && !IsSpace(text[i]))
                ++i;
            while (i < text.size() && IsClosing(text[i])) ++i;
        }
        pieces.push_back(text.substr(start, i - start));
    }
    return pieces;
}

std::u16string Trimmed(std::u16string line)
{
    while (!line.empty() && IsSpace(line.back())) line.pop_back();
    return line;
}

// Texts, rules and boxes relative to a block's top left, with the block's height.
struct Block {
    std::vector<SheetText> texts;
    std::vector<SheetLine> lines;
    std::vector<SheetBox> boxes;
    double height = 0;
    bool keepWithNext = false;  // a title stays with what follows it
    bool tableRow = false;      // a table row continued in a new column repeats the table's head
};

class Builder {
public:
    explicit Builder(const TextMeasure& measure) : measure_(measure) {}

    SheetText Run(std::u16string_view text, double x, double y, SheetTextRole role) const
    {
        const double size = StyleOf(role).size;
        return SheetText{std::u16string(text), x, y, size, SheetAdvance(measure_, text, size), role};
    }
    double Width(std::u16string_view text, SheetTextRole role) const
    {
        return SheetAdvance(measure_, text, StyleOf(role).size);
    }
    std::vector<std::u16string> Wrap(std::u16string_view text, SheetTextRole role, double width) const
    {
        return WrapText(text, StyleOf(role).size, width, measure_);
    }
    // The wrapped lines of `text` from (x, y) down; returns the height they take.
    double Lines(std::vector<SheetText>& out, std::u16string_view text, double x, double y, double width,
                 SheetTextRole role) const
    {
        const std::vector<std::u16string> lines = Wrap(text, role, width);
        for (std::size_t k = 0; k < lines.size(); ++k)
            out.push_back(Run(lines[k], x, y + static_cast<double>(k) * Pitch(role), role));
        return static_cast<double>(lines.size()) * Pitch(role);
    }

private:
    const TextMeasure& measure_;
};

SheetRect Printable(PageSize page)
{
    return {kSheetMargin, kSheetMargin, page.width - 2 * kSheetMargin, page.height - 2 * kSheetMargin};
}

SheetLine Rule(double x1, double x2, double y, SheetLineRole role, double width = kRuleWidth, Rgb colour = kRuleColour)
{
    return SheetLine{x1, y, x2, y, width, role, colour};
}

// ---- the footer ----------------------------------------------------------------------------

// The footer's lines, the same on every page but for the page number: the program on the left
// and the date and page on the right (one line when both fit), then the conventions in force.
struct Footer {
    bool oneLine = true;
    std::vector<std::u16string> settings;
    double height = 0;  // from the rule down to the margin
};

Footer MeasureFooter(const SheetContent& c, double width, const Builder& b)
{
    Footer f;
    const std::u16string widest = c.printed + u"　" + SheetPageNumber(99, 99, c.script);
    f.oneLine = b.Width(c.program, SheetTextRole::Footer) + b.Width(u"　　", SheetTextRole::Footer) +
                    b.Width(widest, SheetTextRole::PageNumber) <=
                width;
    f.settings = b.Wrap(c.settingsLine, SheetTextRole::Footer, width);
    const double lines = static_cast<double>(f.settings.size()) + (f.oneLine ? 1 : 2);
    f.height = kRuleGap + lines * Pitch(SheetTextRole::Footer);
    return f;
}

void PlaceFooter(SheetPage& page, const SheetContent& c, const Footer& f, int number, int count, const Builder& b)
{
    const SheetRect& p = page.printable;
    double y = p.Bottom() - f.height;
    page.lines.push_back(Rule(p.left, p.Right(), y, SheetLineRole::FooterRule));
    y += kRuleGap;
    page.texts.push_back(b.Run(c.program, p.left, y, SheetTextRole::Footer));
    if (!f.oneLine) y += Pitch(SheetTextRole::Footer);
    const std::u16string right = c.printed + u"　" + SheetPageNumber(number, count, c.script);
    page.texts.push_back(
        b.Run(right, p.Right() - b.Width(right, SheetTextRole::PageNumber), y, SheetTextRole::PageNumber));
    y += Pitch(SheetTextRole::Footer);
    for (const std::u16string& line : f.settings) {
        page.texts.push_back(b.Run(line, p.left, y, SheetTextRole::Footer));
        y += Pitch(SheetTextRole::Footer);
    }
}

// ---- page one --------------------------------------------------------------------------------

// Fields as label and value columns from (x, y), the values wrapped to the column's width; returns
// the bottom.
double PlaceFields(SheetPage& page, const std::vector<SheetField>& fields, double x, double y, double width,
                   const Builder& b)
{
    double labels = 0;
    for (const SheetField& f : fields) labels = std::max(labels, b.Width(f.label, SheetTextRole::Label));
    const double valueX = x + labels + kLabelGap * StyleOf(SheetTextRole::Label).size;
    const double valueWidth = std::max(x + width - valueX, 1.0);
    for (const SheetField& f : fields) {
        page.texts.push_back(b.Run(f.label, x, y, SheetTextRole::Label));
        const double taken = b.Lines(page.texts, f.value, valueX, y, valueWidth, SheetTextRole::Value);
        y += std::max(taken, Pitch(SheetTextRole::Label));
    }
    return y;
}

double PlaceName(SheetPage& page, const SheetContent& c, double x, double y, double width, const Builder& b)
{
    const std::vector<std::u16string> lines = b.Wrap(c.name, SheetTextRole::Name, width);
    for (const std::u16string& line : lines) {
        page.texts.push_back(b.Run(line, x, y, SheetTextRole::Name));
        y += StyleOf(SheetTextRole::Name).size * kNamePitch;
    }
    return y;
}

// Portrait: the name across the top, the person's fields on the left and the birth on the right,
// a rule, then the chart as wide as the page allows and centred.
void LayOutPortraitFirst(SheetPage& page, const SheetContent& c, double aspect, double footerTop, const Builder& b)
{
    const SheetRect& p = page.printable;
    double y = PlaceName(page, c, p.left, p.top, p.width, b);
    const double column = (p.width - kColumnGap) / 2;
    const double left = PlaceFields(page, c.person, p.left, y, column, b);
    const double right = PlaceFields(page, c.birth, p.left + column + kColumnGap, y, column, b);
    y = std::max(left, right);
    page.lines.push_back(Rule(p.left, p.Right(), y, SheetLineRole::HeadingRule));
    y += kBlockGap;
    const double height = std::max(std::min(footerTop - kBlockGap - y, p.width / aspect), 0.0);
    const double width = height * aspect;
    page.chart = SheetRect{p.left + (p.width - width) / 2, y, width, height};
}

// Landscape: the chart at the right as tall as the page allows, the heading in a column on its left.
void LayOutLandscapeFirst(SheetPage& page, const SheetContent& c, double aspect, double footerTop, const Builder& b)
{
    const SheetRect& p = page.printable;
    double height = std::max(footerTop - kBlockGap - p.top, 0.0);
    double width = height * aspect;
    if (p.width - width - kColumnGap < kMinHeadingWidth) {
        width = std::max(p.width - kColumnGap - kMinHeadingWidth, 0.0);
        height = width / aspect;
    }
    page.chart = SheetRect{p.Right() - width, p.top, width, height};
    const double column = p.width - width - kColumnGap;
    double y = PlaceName(page, c, p.left, p.top, column, b);
    y = PlaceFields(page, c.person, p.left, y, column, b);
    y += Pitch(SheetTextRole::Value) / 2;
    PlaceFields(page, c.birth, p.left, y, column, b);
}

// ---- page two and after ------------------------------------------------------------------------

Block TitleBlock(std::u16string_view title, const Builder& b)
{
    Block block;
    block.texts.push_back(b.Run(title, 0, 0, SheetTextRole::SectionTitle));
    block.height = Pitch(SheetTextRole::SectionTitle);
    block.keepWithNext = true;
    return block;
}

Block ParagraphBlock(std::u16string_view text, double width, const Builder& b)
{
    Block block;
    block.height = b.Lines(block.texts, text, 0, 0, width, SheetTextRole::Paragraph);
    return block;
}

Block EntryBlock(const SheetEntry& entry, double width, const Builder& b)
{
    Block block;
    block.texts.push_back(b.Run(entry.title, 0, 0, SheetTextRole::EntryTitle));
    const double indent = kEntryIndent * StyleOf(SheetTextRole::Paragraph).size;
    block.height =
        Pitch(SheetTextRole::EntryTitle) + b.Lines(block.texts, entry.text, indent, Pitch(SheetTextRole::EntryTitle),
                                                   std::max(width - indent, 1.0), SheetTextRole::Paragraph);
    return block;
}

// The widths of a table's columns in `width`: each as wide as its widest cell; when they do not
// fit, the last column takes what is left, and when even that is too narrow all share alike.
std::vector<double> ColumnWidths(const SheetTable& table, double width, const Builder& b)
{
    const std::size_t n = table.head.size();
    std::vector<double> widths(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        widths[i] = b.Width(table.head[i], SheetTextRole::TableHead);
        for (const auto& row : table.rows)
            if (i < row.size()) widths[i] = std::max(widths[i], b.Width(row[i], SheetTextRole::TableCell));
    }
    const double gap = kCellGap * StyleOf(SheetTextRole::TableCell).size;
    const double gaps = gap * static_cast<double>(n > 0 ? n - 1 : 0);
    double total = gaps;
    for (double w : widths) total += w;
    if (n == 0 || total <= width) return widths;
    const double others = total - widths[n - 1];
    const double narrowest = kMinColumnEms * StyleOf(SheetTextRole::TableCell).size;
    if (width - others >= narrowest) {
        widths[n - 1] = width - others;
        return widths;
    }
    std::fill(widths.begin(), widths.end(), std::max((width - gaps) / static_cast<double>(n), 1.0));
    return widths;
}

Block TableRowBlock(const std::vector<std::u16string>& cells, const std::vector<double>& widths, bool head,
                    const Builder& b)
{
    Block block;
    const SheetTextRole role = head ? SheetTextRole::TableHead : SheetTextRole::TableCell;
    const double pad = kRowPad * StyleOf(role).size;
    const double gap = kCellGap * StyleOf(SheetTextRole::TableCell).size;
    double x = 0, tallest = Pitch(role);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i < cells.size()) tallest = std::max(tallest, b.Lines(block.texts, cells[i], x, pad, widths[i], role));
        x += widths[i] + (i + 1 < widths.size() ? gap : 0);
    }
    block.height = tallest + 2 * pad;
    if (head)
        block.boxes.push_back(SheetBox{SheetRect{0, 0, x, block.height}, SheetBoxRole::TableHead, kHeadFill});
    else
        block.lines.push_back(Rule(0, x, block.height, SheetLineRole::TableRule, kCellRuleWidth, kCellRuleColour));
    block.tableRow = !head;
    return block;
}

// Pages after the first: columns filled top to bottom with the sections' blocks, a new column (and
// page) where a block does not fit.
class ColumnFlow {
public:
    ColumnFlow(std::vector<SheetPage>& pages, const SheetContent& c, PageSize size, int columns, double footerHeight,
               const Builder& b)
        : pages_(pages), content_(c), size_(size), columns_(columns), footerHeight_(footerHeight), b_(b)
    {
    }

    double ColumnWidth() const
    {
        const SheetRect p = Printable(size_);
        return (p.width - kColumnGap * (columns_ - 1)) / columns_;
    }

    void Section(const SheetSection& s)
    {
        const double width = ColumnWidth();
        if (started_ && y_ > top_) y_ += kSectionGap;
        std::vector<Block> blocks;
        blocks.push_back(TitleBlock(s.title, b_));
        for (const std::u16string& line : s.lines) blocks.push_back(ParagraphBlock(line, width, b_));
        for (const SheetEntry& entry : s.entries) blocks.push_back(EntryBlock(entry, width, b_));
        std::optional<Block> head;
        if (!s.table.head.empty()) {
            const std::vector<double> widths = ColumnWidths(s.table, width, b_);
            head = TableRowBlock(s.table.head, widths, true, b_);
            head->keepWithNext = !s.table.rows.empty();
            blocks.push_back(*head);
            for (const auto& row : s.table.rows) blocks.push_back(TableRowBlock(row, widths, false, b_));
        }
        const std::size_t firstRow = blocks.size() - s.table.rows.size();
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            const Block& block = blocks[k];
            double need = block.height;
            if (block.keepWithNext && k + 1 < blocks.size()) need += blocks[k + 1].height;
            if (!Fits(need)) {
                NextColumn();
                if (block.tableRow && head && k > firstRow) Place(*head);
            }
            Place(block);
        }
    }

private:
    bool Fits(double height) const { return started_ && y_ + height <= bottom_ + 1e-6; }

    void NextColumn()
    {
        if (started_ && column_ + 1 < columns_) {
            ++column_;
            y_ = top_;
            return;
        }
        NewPage();
    }

    void NewPage()
    {
        SheetPage page;
        page.size = size_;
        page.printable = Printable(size_);
        const SheetRect& p = page.printable;
        const double height =
            b_.Lines(page.texts, content_.pageHeader, p.left, p.top, p.width, SheetTextRole::PageHeader);
        page.lines.push_back(Rule(p.left, p.Right(), p.top + height, SheetLineRole::HeadingRule));
        top_ = p.top + height + kBlockGap;
        bottom_ = p.Bottom() - footerHeight_ - kBlockGap;
        y_ = top_;
        column_ = 0;
        started_ = true;
        pages_.push_back(std::move(page));
    }

    void Place(const Block& block)
    {
        if (!started_ || (y_ + block.height > bottom_ + 1e-6 && y_ > top_)) NextColumn();
        SheetPage& page = pages_.back();
        const double x = page.printable.left + column_ * (ColumnWidth() + kColumnGap);
        for (SheetText t : block.texts) {
            t.x += x;
            t.y += y_;
            page.texts.push_back(std::move(t));
        }
        for (SheetLine l : block.lines) {
            l.x1 += x;
            l.x2 += x;
            l.y1 += y_;
            l.y2 += y_;
            page.lines.push_back(l);
        }
        for (SheetBox box : block.boxes) {
            box.rect.left += x;
            box.rect.top += y_;
            page.boxes.push_back(box);
        }
        y_ += block.height;
    }

    std::vector<SheetPage>& pages_;
    const SheetContent& content_;
    PageSize size_;
    int columns_;
    double footerHeight_;
    const Builder& b_;
    bool started_ = false;
    int column_ = 0;
    double top_ = 0, bottom_ = 0, y_ = 0;
};

}  // namespace

const SheetTextStyle& StyleOf(SheetTextRole role) noexcept
{
    const auto i = static_cast<std::size_t>(role);
    return SheetTextStyles[i < SheetTextStyles.size() ? i : 0];
}

double SheetAdvance(const TextMeasure& measure, std::u16string_view text, double size)
{
    return static_cast<double>(measure.Advance(text, kMeasurePixels)) * size / kMeasurePixels;
}

double ChartAspect(SheetFace face) noexcept
{
    if (face == SheetFace::Reading) return 1.0;
    const Rect r = kChartPictureRect;
    return static_cast<double>(r.right - r.left) / static_cast<double>(r.bottom - r.top);
}

std::vector<std::u16string> WrapText(std::u16string_view text, double size, double width, const TextMeasure& measure)
{
    // A line is as wide as its pieces side by side (the chart font has no kerning); the spaces it
    // ends with count only once a piece follows them on the line, and a break drops them.
    std::vector<std::u16string> lines;
    std::u16string line;
    double lineWidth = 0;
    for (const std::u16string_view piece : BreakPieces(text)) {
        const bool space = IsSpace(piece.front());
        if (line.empty() && space) continue;  // no line starts with a space
        const double w = SheetAdvance(measure, piece, size);
        if (space) {
            line += piece;
            lineWidth += w;
            continue;
        }
        if (!line.empty() && lineWidth + w > width) {
            lines.push_back(Trimmed(std::move(line)));
            line.clear();
            lineWidth = 0;
        }
        line += piece;
        lineWidth += w;
    }
    if (!Trimmed(line).empty()) lines.push_back(Trimmed(std::move(line)));
    // A piece wider than the line by itself is cut where it must be.
    std::vector<std::u16string> fitted;
    for (std::u16string& l : lines) {
        while (l.size() > 1 && SheetAdvance(measure, l, size) > width) {
            std::size_t cut = l.size() - 1;
            while (cut > 1 && SheetAdvance(measure, std::u16string_view(l).substr(0, cut), size) > width) --cut;
            fitted.push_back(l.substr(0, cut));
            l.erase(0, cut);
        }
        fitted.push_back(std::move(l));
    }
    return fitted;
}

SheetLayout LayoutChartSheet(const SheetContent& content, PageSize size, SheetFace face, bool pageTwo,
                             const TextMeasure& measure)
{
    const Builder b(measure);
    SheetLayout layout;
    layout.face = face;

    SheetPage first;
    first.size = size;
    first.printable = Printable(size);
    const Footer footer = MeasureFooter(content, first.printable.width, b);
    const double footerTop = first.printable.Bottom() - footer.height;
    if (size.width > size.height)
        LayOutLandscapeFirst(first, content, ChartAspect(face), footerTop, b);
    else
        LayOutPortraitFirst(first, content, ChartAspect(face), footerTop, b);
    layout.pages.push_back(std::move(first));

    if (pageTwo && !content.pageTwo.empty()) {
        ColumnFlow flow(layout.pages, content, size, size.width > size.height ? 2 : 1, footer.height, b);
        for (const SheetSection& section : content.pageTwo) flow.Section(section);
    }

    const int count = static_cast<int>(layout.pages.size());
    for (int k = 0; k < count; ++k)
        PlaceFooter(layout.pages[static_cast<std::size_t>(k)], content, footer, k + 1, count, b);
    return layout;
}

SheetLayout LayoutChartSheet(const SheetContent& content, const SheetOptions& options, const TextMeasure& measure)
{
    return LayoutChartSheet(content, SheetPageSize(options.paper, options.orientation), options.face, options.pageTwo,
                            measure);
}

}  // namespace twf
