#include <cstdlib>

#include <QGuiApplication>
#include <QImage>
#include <QString>

#include "cli/chart_output.h"
#include "view/qt/chart_image.h"

namespace twf {
namespace {

// Painting text needs a Qt application; without a display the headless platform serves.
void EnsureGuiApplication()
{
    if (QGuiApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "tarnwickfold-chart";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

}  // namespace

bool WriteChartPng(const std::string& path, const ChartState& state, const ChartSettings& settings, int scale,
                   bool crop, std::string& problem)
{
    EnsureGuiApplication();
    const QImage image = crop ? RenderChartPicture(state, settings, scale) : RenderChartImage(state, settings, scale);
    if (image.isNull()) {
        problem = "the chart image could not be made";
        return false;
    }
    if (!image.save(QString::fromStdString(path), "PNG")) {
        problem = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace twf
