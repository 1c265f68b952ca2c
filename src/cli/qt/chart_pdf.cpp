#include <QFile>
#include <QString>

#include "cli/chart_output.h"
#include "cli/qt/gui_application.h"
#include "view/qt/chart_sheet_painter.h"

namespace twf {

bool WriteChartPdf(const std::string& path, const ChartState& state, const ChartSettings& settings, const Flow& flow,
                   bool flowOnChart, const SheetSearch* search, const SheetOptions& options, const SystemTime& printed,
                   std::string& problem)
{
    EnsureGuiApplication();
    SheetSource source{state, settings, flow, printed};
    if (flowOnChart) source.chartFlow = &flow;
    source.search = search;
    const PdfWrite written = WriteSheetPdf(QFile::decodeName(path.c_str()), source, options, &problem);
    if (written == PdfWrite::Written) return true;
    if (written == PdfWrite::NoFileName) problem = "cannot write " + path + ": the path names no file";
    if (written == PdfWrite::CannotPaint) problem = "cannot write " + path + ": the sheet could not be painted";
    return false;
}

}  // namespace twf
