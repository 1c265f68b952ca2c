#include "view/qt/analysis_panel_picture.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <climits>

#include "engine/flows.h"
#include "model/palette.h"
#include "model/qt/shown_text.h"
#include "platform/qt/chart_font.h"
#include "platform/qt/qt_colour.h"
#include "view/analysis_overlay.h"
#include "view/analysis_panel_rules.h"

namespace twf {
namespace {

// In pixels at factor 1.
constexpr int kMargin = 6;
constexpr int kColumnWidth = 250;
constexpr int kColumnGap = 12;
constexpr int kLineGap = 2;      // between lines of text
constexpr int kSectionGap = 8;   // before a heading
constexpr int kCellPadding = 3;  // left and right of a table cell's text
constexpr int kIndent = 36;      // the value of a 運限 level, and its second line
// Where a 運限 level's name, value ("閏六月（作七月） 甲申" at the widest) and palace start.
constexpr std::array<int, 3> kFlowColumns{0, kIndent, kIndent + 136};

// The picture's texts are the panel's: in the window's script.
QString Q(std::u16string_view text) { return Shown(text); }

// Lays out and, with a painter, paints one column from its top; gives the y below it.
class Column {
public:
    Column(QPainter* painter, const QFont& font, int left, int top, int scale)
        : painter_(painter), metrics_(font), left_(left), y_(top), scale_(scale)
    {
    }

    int Y() const { return y_; }
    int Line() const { return metrics_.height() + kLineGap * scale_; }

    void Heading(const QString& text)
    {
        if (y_ > kMargin * scale_) y_ += kSectionGap * scale_;
        Text(0, text, ToQColor(Palette::blue));
        y_ += Line();
    }

    // One line of pieces, each in its colour, from `indent`, a space apart.
    void Pieces(int indent, const QStringList& pieces, const std::array<QColor, 4>* colours = nullptr)
    {
        int x = indent;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const QColor colour = colours && i < 4 ? (*colours)[static_cast<std::size_t>(i)] : QColor(Qt::black);
            Text(x, pieces[i], colour);
            x += metrics_.horizontalAdvance(pieces[i] + QLatin1Char(' '));
        }
        y_ += Line();
    }

    // One line of pieces at the given starts (pixels at factor 1), as a table's columns.
    void Tabbed(const QStringList& pieces, const std::array<int, 3>& starts)
    {
        for (qsizetype i = 0; i < pieces.size() && i < 3; ++i)
            Text(starts[static_cast<std::size_t>(i)] * scale_, pieces[i], QColor(Qt::black));
        y_ += Line();
    }

    // A paragraph wrapped to the column.
    void Paragraph(const QString& text)
    {
        const QRect box(left_, y_, kColumnWidth * scale_, INT_MAX / 2);
        const QRect used = metrics_.boundingRect(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        if (painter_) {
            painter_->setPen(Qt::black);
            painter_->drawText(QRect(box.topLeft(), QSize(box.width(), used.height())),
                               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        }
        y_ += used.height() + kLineGap * scale_;
    }

    // The 飛化 table: headings, then a row a palace; the chosen palace's row on pale cyan, a
    // flight into its own palace in its transformation's colour.
    void FlightTable(const FlightRows& rows, int chosenPalace)
    {
        std::array<int, 7> widths{};
        for (std::size_t c = 0; c < widths.size(); ++c)
            widths[c] = metrics_.horizontalAdvance(Q(FlightColumnTitles[c]));
        for (const FlightRow& row : rows)
            for (std::size_t c = 0; c < widths.size(); ++c)
                widths[c] = std::max(widths[c], metrics_.horizontalAdvance(Q(FlightCellText(row, c))));
        for (int& w : widths) w += 2 * kCellPadding * scale_;
        const int rowHeight = Line() + 2 * scale_;
        int tableWidth = 0;
        for (const int w : widths) tableWidth += w;
        const int top = y_;
        const auto paintRow = [&](int rowIndex, const auto& textOf, const auto& colourOf) {
            int x = left_;
            for (std::size_t c = 0; c < widths.size(); ++c) {
                if (painter_) {
                    painter_->setPen(colourOf(c));
                    painter_->drawText(QRect(x + kCellPadding * scale_, top + rowIndex * rowHeight,
                                             widths[c] - 2 * kCellPadding * scale_, rowHeight),
                                       Qt::AlignHCenter | Qt::AlignVCenter, textOf(c));
                }
                x += widths[c];
            }
        };
        if (painter_) {
            for (std::size_t r = 0; r < rows.size(); ++r)
                if (rows[r].palace == chosenPalace && chosenPalace >= 0)
                    painter_->fillRect(QRect(left_, top + static_cast<int>(r + 1) * rowHeight, tableWidth, rowHeight),
                                       ToQColor(Palette::paleCyan));
        }
        paintRow(
            0, [](std::size_t c) { return Q(FlightColumnTitles[c]); },
            [](std::size_t c) { return c >= 2 && c < 6 ? ToQColor(FlightColours[c - 2]) : QColor(Qt::black); });
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const FlightRow& row = rows[r];
            paintRow(
                static_cast<int>(r + 1), [&row](std::size_t c) { return Q(FlightCellText(row, c)); },
                [&row](std::size_t c) {
                    return c >= 2 && c < 6 && row.self[c - 2] ? ToQColor(FlightColours[c - 2]) : QColor(Qt::black);
                });
        }
        const int bottom = top + static_cast<int>(rows.size() + 1) * rowHeight;
        if (painter_) {
            // The grid: one-pixel lines a factor, as blocks.
            const QColor grid = ToQColor(Palette::grey);
            for (std::size_t r = 0; r <= rows.size() + 1; ++r)
                painter_->fillRect(QRect(left_, top + static_cast<int>(r) * rowHeight, tableWidth + scale_, scale_),
                                   grid);
            int x = left_;
            for (std::size_t c = 0; c <= widths.size(); ++c) {
                painter_->fillRect(QRect(x, top, scale_, bottom - top + scale_), grid);
                if (c < widths.size()) x += widths[c];
            }
        }
        y_ = bottom + scale_ + kLineGap * scale_;
    }

private:
    void Text(int x, const QString& text, const QColor& colour)
    {
        if (!painter_) return;
        painter_->setPen(colour);
        painter_->drawText(QPoint(left_ + x, y_ + metrics_.ascent()), text);
    }

    QPainter* painter_;
    QFontMetrics metrics_;
    int left_;
    int y_;
    int scale_;
};

// 運限 and 命盤設定.
int LeftColumn(Column& column, const ChartState& state, const ChartSettings& settings, const Flow& flow, int scale)
{
    const SystemTime& m = flow.moment;
    column.Heading(flow.valid ? Q(u"運限　%1-%2-%3 %4:%5")
                                    .arg(m.year)
                                    .arg(m.month, 2, 10, QLatin1Char('0'))
                                    .arg(m.day, 2, 10, QLatin1Char('0'))
                                    .arg(m.hour, 2, 10, QLatin1Char('0'))
                                    .arg(m.minute, 2, 10, QLatin1Char('0'))
                              : Q(u"運限"));
    std::array<QColor, 4> colours{};
    for (std::size_t k = 0; k < colours.size(); ++k) colours[k] = ToQColor(FlightColours[k]);
    for (const FlowRow& row : BuildFlowRows(state, flow)) {
        column.Tabbed({Q(row.level), Q(row.value), Q(row.palace)}, kFlowColumns);
        if (!row.stars.empty())
            column.Pieces(kIndent * scale, Q(row.stars).split(QLatin1Char(' '), Qt::SkipEmptyParts), &colours);
    }
    column.Heading(Q(u"命盤設定"));
    column.Paragraph(Q(SettingsLine(state, settings)));
    return column.Y();
}

// 飛化 and 三方四正.
int RightColumn(Column& column, const ChartState& state, const ChartSettings& settings, int chosenPalace)
{
    column.Heading(Q(u"飛化"));
    column.FlightTable(BuildFlightRows(state, settings), chosenPalace);
    column.Heading(Q(u"三方四正"));
    for (const TrineEntry& entry : BuildTrineEntries(state, settings))
        column.Paragraph(Q(entry.title) + Q(u"：") + Q(entry.stars));
    return column.Y();
}

}  // namespace

QImage PaintAnalysisPanelPicture(const ChartState& state, const ChartSettings& settings, const Flow& flow,
                                 int chosenPalace, int scale)
{
    const int s = std::clamp(scale, 1, 4);
    const QFont font = ChartFont(s, GlyphFormsOf(settings.displayScript));
    const int top = kMargin * s;
    const int left = kMargin * s;
    const int right = left + (kColumnWidth + kColumnGap) * s;
    // First the sizes, then the picture.
    Column measureLeft(nullptr, font, left, top, s);
    Column measureRight(nullptr, font, right, top, s);
    const int height = std::max(LeftColumn(measureLeft, state, settings, flow, s),
                                RightColumn(measureRight, state, settings, chosenPalace)) +
                       kMargin * s;
    QImage picture(right + (kColumnWidth + kMargin) * s, height, QImage::Format_RGB32);
    if (picture.isNull()) return {};
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    Column paintLeft(&painter, font, left, top, s);
    Column paintRight(&painter, font, right, top, s);
    LeftColumn(paintLeft, state, settings, flow, s);
    RightColumn(paintRight, state, settings, chosenPalace);
    return picture;
}

}  // namespace twf
