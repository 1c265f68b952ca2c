#include "view/qt/chart_sheet_painter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string_view>

#include "calendar/birth_moment.h"
#include "calendar/lunar_calendar.h"
#include "engine/flying_transformations.h"
#include "model/qt/shown_text.h"
#include "model/simplified_text.h"
#include "platform/qt/chart_font.h"
#include "platform/qt/qpainter_surface.h"
#include "platform/qt/qt_colour.h"
#include "platform/whole_file.h"
#include "view/chart_geometry.h"
#include "view/chart_painter.h"
#include "view/chart_sheet_words.h"
#include "view/qt/analysis_picture.h"
#include "view/qt/reading_font.h"
#include "view/qt/reading_painter.h"
#include "view/reading_layout.h"

namespace twf {
namespace {

// The painter works in twentieths of a point, so that every font size of the sheet (7.5 pt and
// up) is a whole number of units.
constexpr double kUnitsPerPoint = 20.0;
// A PDF's resolution: its coordinates are written at this many units per inch.
constexpr int kPdfDotsPerInch = 1200;

QString Q(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

QRectF Units(const SheetRect& r)
{
    return QRectF(r.left * kUnitsPerPoint, r.top * kUnitsPerPoint, r.width * kUnitsPerPoint, r.height * kUnitsPerPoint);
}

// The chart font at a size in whole units (its em height), unhinted and without kerning, so that a
// text drawn with it takes the advance the layout measured, scaled to the size.
QFont SheetFont(int units, GlyphForms forms)
{
    QFont font;
    font.setFamilies(ReadingFontFamilies(forms));
    font.setPixelSize(units > 0 ? units : 1);
    font.setStyleHint(QFont::Serif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

bool BirthConverts(const ChartState& state)
{
    LunarDate lunar{};
    FourPillars pillars{};
    SolarTermMemory memory{};
    return GregorianToLunar(ChartMoment(state), lunar, pillars, memory).converted;
}

void PaintTexts(QPainter& painter, const SheetPage& page, GlyphForms forms)
{
    int pixels = -1;
    double ascent = 0;
    for (const SheetText& t : page.texts) {
        const int size = static_cast<int>(std::lround(t.size * kUnitsPerPoint));
        if (size != pixels) {
            pixels = size;
            const QFont font = SheetFont(pixels, forms);
            painter.setFont(font);
            ascent = QFontMetricsF(font).ascent();
        }
        painter.setPen(ToQColor(StyleOf(t.role).colour));
        painter.drawText(QPointF(t.x * kUnitsPerPoint, t.y * kUnitsPerPoint + ascent), Q(t.text));
    }
}

// The canvas as it is shared (kChartPictureRect), enlarged into the rectangle by the chart's own
// painter on a vector surface, with what the analysis panel draws over it on the screen.
void PaintCanvas(QPainter& painter, const SheetRect& rect, const SheetSource& source)
{
    const Rect picture = kChartPictureRect;
    const double width = picture.right - picture.left, height = picture.bottom - picture.top;
    // Kept in proportion, centred, whatever rectangle it is given.
    const double scale = std::min(rect.width / width, rect.height / height) * kUnitsPerPoint;
    painter.save();
    painter.translate((rect.left + rect.width / 2) * kUnitsPerPoint, (rect.top + rect.height / 2) * kUnitsPerPoint);
    painter.scale(scale, scale);
    painter.translate(-(picture.left + width / 2), -(picture.top + height / 2));
    painter.setClipRect(QRectF(picture.left, picture.top, width, height), Qt::IntersectClip);
    {
        QPainterSurface surface(painter, GlyphFormsOf(source.settings.displayScript));
        PaintChart(surface, source.state, source.settings);
    }
    ChartFlights flights;
    if (source.chartFlights >= 0 && source.chartFlights < kPalaceCount)
        ComputeFlights(source.state, source.settings, flights);
    const AnalysisOverlay overlay{source.chartFlow, source.chartFlights >= 0 && source.chartFlights < kPalaceCount
                                                        ? &flights[static_cast<std::size_t>(source.chartFlights)]
                                                        : nullptr};
    PaintAnalysisOverlay(painter, overlay);
    painter.restore();
}

void PaintReading(QPainter& painter, const SheetRect& rect, const SheetSource& source)
{
    auto list = std::make_unique<ReadingDisplayList>();
    LayOutSheetReading(source, rect, *list);
    painter.save();
    painter.translate(rect.left * kUnitsPerPoint, rect.top * kUnitsPerPoint);
    const double scale = SheetReadingScale(rect) * kUnitsPerPoint;
    painter.scale(scale, scale);
    painter.setClipRect(QRectF(0, 0, list->width, list->height), Qt::IntersectClip);
    PaintReadingChart(painter, *list);
    painter.restore();
}

}  // namespace

void LayOutSheetReading(const SheetSource& source, const SheetRect& chart, ReadingDisplayList& list)
{
    ReadingOptions options;
    options.flow = source.chartFlow != nullptr && source.chartFlow->valid ? source.chartFlow : nullptr;
    options.flightsPalace = source.chartFlights;
    const float height = chart.width > 0 ? kSheetReadingSide * static_cast<float>(chart.height / chart.width) : 0;
    LayOutReadingChart(source.state, source.settings, options, BoxF{0, 0, kSheetReadingSide, height},
                       QtTextMeasure::Shared(), list);
}

double SheetReadingScale(const SheetRect& chart) { return chart.width / kSheetReadingSide; }

SheetLayout LayOutSheet(const SheetSource& source, PageSize page, SheetFace face, bool pageTwo)
{
    const SheetContent content = BuildSheetContent(source.state, source.settings, BirthConverts(source.state),
                                                   source.flow, source.printed, source.search);
    return LayoutChartSheet(content, page, face, pageTwo, QtTextMeasure::Shared());
}

SheetLayout LayOutSheet(const SheetSource& source, const SheetOptions& options)
{
    return LayOutSheet(source, SheetPageSize(options.paper, options.orientation), options.face, options.pageTwo);
}

QPageLayout SheetPageLayout(const SheetOptions& options)
{
    const QPageSize size(options.paper == SheetPaper::Letter ? QPageSize::Letter : QPageSize::A4);
    return QPageLayout(
        size, options.orientation == SheetOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

PageSize PageSizeOf(const QPageLayout& layout)
{
    const QRectF paper = layout.fullRect(QPageLayout::Point);
    return {paper.width(), paper.height()};
}

void PaintSheetPage(QPainter& painter, const SheetLayout& layout, std::size_t index, const SheetSource& source,
                    double dotsPerInchX, double dotsPerInchY)
{
    if (index >= layout.pages.size()) return;
    const SheetPage& page = layout.pages[index];
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(dotsPerInchX / 72.0 / kUnitsPerPoint, dotsPerInchY / 72.0 / kUnitsPerPoint);
    for (const SheetBox& box : page.boxes) painter.fillRect(Units(box.rect), ToQColor(box.fill));
    for (const SheetLine& line : page.lines) {
        painter.setPen(QPen(ToQColor(line.colour), line.width * kUnitsPerPoint, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(line.x1 * kUnitsPerPoint, line.y1 * kUnitsPerPoint),
                         QPointF(line.x2 * kUnitsPerPoint, line.y2 * kUnitsPerPoint));
    }
    PaintTexts(painter, page, GlyphFormsOf(source.settings.displayScript));
    if (page.chart && layout.face == SheetFace::Reading) PaintReading(painter, *page.chart, source);
    if (page.chart && layout.face == SheetFace::Canvas) PaintCanvas(painter, *page.chart, source);
    painter.restore();
}

bool PaintSheet(QPagedPaintDevice& device, const SheetLayout& layout, const SheetSource& source)
{
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const double dpiX = device.logicalDpiX(), dpiY = device.logicalDpiY();
    for (std::size_t k = 0; k < layout.pages.size(); ++k) {
        if (k > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        PaintSheetPage(painter, layout, k, source, dpiX, dpiY);
    }
    return painter.end();
}

QByteArray SheetPdf(const SheetSource& source, const SheetOptions& options)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    const SheetLayout layout = LayOutSheet(source, options);
    bool painted = false;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfDotsPerInch);
        writer.setPageLayout(SheetPageLayout(options));
        writer.setCreator(QStringLiteral("Tarnwickfold"));
        if (!layout.pages.empty() && !layout.pages[0].texts.empty())
            writer.setTitle(Q(layout.pages[0].texts[0].text) +
                            Q(FixedTextIn(u" 紫微斗數命盤", source.settings.displayScript)));
        painted = PaintSheet(writer, layout, source);
    }
    return painted ? bytes : QByteArray();
}

PdfWrite WriteSheetPdf(const QString& path, const SheetSource& source, const SheetOptions& options,
                       std::string* problem)
{
    const QFileInfo target(path);
    if (path.isEmpty() || target.fileName().isEmpty()) return PdfWrite::NoFileName;
    const QByteArray pdf = SheetPdf(source, options);
    if (pdf.isEmpty()) return PdfWrite::CannotPaint;
    std::string reason;
    if (WriteWholeFile(std::filesystem::path(QFile::encodeName(path).toStdString()),
                       std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())), reason))
        return PdfWrite::Written;
    if (problem) *problem = reason;
    if (target.isDir()) return PdfWrite::IsFolder;
    if (!target.absoluteDir().exists()) return PdfWrite::NoFolder;
    return PdfWrite::CannotWrite;
}

QString PdfFailureText(PdfWrite status, const QString& path)
{
    const auto i = static_cast<std::size_t>(status);
    if (status == PdfWrite::Written || i >= std::size(kSheetWords.pdfReasons)) return {};
    return Q(kSheetWords.pdfFailed) + Q(kSheetWords.pdfReasons[i]) + QLatin1Char('\n') + QDir::toNativeSeparators(path);
}

}  // namespace twf
