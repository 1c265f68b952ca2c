#pragma once
// The printed chart sheet painted with QPainter: page by page onto a printer, a PDF writer or a
// picture, all at the device's own resolution. Text is drawn as text in the chart font (a PDF
// carries it searchable, with the font embedded), rules and boxes as vectors, and the chart on page
// one: the reading chart laid out for its rectangle, or the canvas by its own painter through a
// vector surface.

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include <cstdint>
#include <string>

#include "engine/flows.h"
#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "platform/system_time.h"
#include "view/chart_sheet_layout.h"
#include "view/reading_display_list.h"
#include "view/sheet_options.h"

class QPagedPaintDevice;
class QPainter;

namespace twf {

// What a sheet is made from: the chart, the flow of the moment chosen (page two's; its decade,
// year and month are the chart's selection), and the day it is printed. What the screen draws over
// the chart beside the analysis panel is drawn on the sheet's chart too: the flow's day and hour,
// and one palace's flights as arrows.
struct SheetSource {
    const ChartState& state;
    const ChartSettings& settings;
    const Flow& flow;
    SystemTime printed{};
    const Flow* chartFlow = nullptr;      // the flow whose day and hour the chart shows, none for none
    int chartFlights = -1;                // the palace whose flights the chart draws, -1 for none
    const SheetSearch* search = nullptr;  // a search whose query and runs end page two, none for none
};

// The sheet laid out in the chart font for a page of that size (points, as it lies).
SheetLayout LayOutSheet(const SheetSource& source, PageSize page, SheetFace face, bool pageTwo);
SheetLayout LayOutSheet(const SheetSource& source, const SheetOptions& options);

// The reading chart on a sheet is laid out for an area this many of its pixels across, as tall as
// the sheet's rectangle is in proportion, and drawn into the rectangle: at this size every text of
// its layout is a whole pixel size well above its smallest, so its proportions are the chart's own
// on any paper.
inline constexpr float kSheetReadingSide = 1600;
// The reading chart of a sheet's rectangle, laid out with what the sheet's chart shows (the chart
// flow's day and hour, the flights), and the points on the page of one of its pixels.
void LayOutSheetReading(const SheetSource& source, const SheetRect& chart, ReadingDisplayList& list);
double SheetReadingScale(const SheetRect& chart);

// The page layout of the options' paper: A4 or Letter as Qt names them, in the orientation, with
// no margins of its own (the sheet keeps its own).
QPageLayout SheetPageLayout(const SheetOptions& options);
// The size in points of a device's page as it lies.
PageSize PageSizeOf(const QPageLayout& layout);

// Paints one page on `painter`, whose device has the paper's top left corner at its origin and
// `dotsPerInchX` × `dotsPerInchY` resolution. The painter's state is left as it was.
void PaintSheetPage(QPainter& painter, const SheetLayout& layout, std::size_t page, const SheetSource& source,
                    double dotsPerInchX, double dotsPerInchY);

// Paints every page on the device, which must paint from the paper's corner (a printer in full-page
// mode, a PDF writer without margins). False when painting cannot begin.
bool PaintSheet(QPagedPaintDevice& device, const SheetLayout& layout, const SheetSource& source);

// The sheet as the bytes of a PDF file of the options' paper; empty when it could not be painted.
QByteArray SheetPdf(const SheetSource& source, const SheetOptions& options);

enum class PdfWrite : int16_t {
    Written,
    NoFileName,   // the path names no file
    IsFolder,     // the path is a folder
    NoFolder,     // the folder it would go in does not exist
    CannotPaint,  // the PDF could not be painted
    CannotWrite,  // the file could not be written (rights, disk full)
};

// Writes the sheet as a PDF file, whole: the file is painted first, then written beside the
// target and renamed over it (WriteWholeFile), so a failure leaves no half-written file and an
// existing one as it was. `problem`, when given, receives the system's reason, naming the file,
// when the file could not be written (IsFolder, NoFolder, CannotWrite).
PdfWrite WriteSheetPdf(const QString& path, const SheetSource& source, const SheetOptions& options,
                       std::string* problem = nullptr);
// What the window tells the user when writing failed: "無法匯出 PDF：" with the reason and the path.
QString PdfFailureText(PdfWrite status, const QString& path);

}  // namespace twf
