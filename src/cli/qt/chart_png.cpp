#include <string_view>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "cli/chart_output.h"
#include "cli/qt/gui_application.h"
#include "platform/whole_file.h"
#include "view/qt/chart_image.h"
#include "view/qt/reading_painter.h"

namespace twf {
namespace {

// Encodes the picture whole before the file is touched, then replaces the file in one step.
bool WritePng(const QImage& image, const std::string& path, std::string& problem)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        problem = "the chart image could not be made";
        return false;
    }
    return WriteWholeFile(path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())), problem);
}

}  // namespace

bool WriteChartPng(const std::string& path, const ChartState& state, const ChartSettings& settings, int scale,
                   bool crop, std::string& problem)
{
    EnsureGuiApplication();
    return WritePng(crop ? RenderChartPicture(state, settings, scale) : RenderChartImage(state, settings, scale), path,
                    problem);
}

bool WriteReadingPng(const std::string& path, const ChartState& state, const ChartSettings& settings, int size,
                     const Flow* flow, std::string& problem)
{
    EnsureGuiApplication();
    ReadingOptions options;
    options.flow = flow != nullptr && flow->valid ? flow : nullptr;
    return WritePng(RenderReadingChart(state, settings, options, size, size), path, problem);
}

}  // namespace twf
