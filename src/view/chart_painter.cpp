#include "view/chart_painter.h"

#include "view/centre_panel_painter.h"
#include "view/chart_palette.h"
#include "view/palace_grid_painter.h"
#include "view/simplified_surface.h"

namespace twf {
namespace {

void PaintChartOn(Surface& surface, const ChartState& state, const ChartSettings& settings)
{
    // The brushes of this paint; the grid brush and the trine pen stay selected throughout.
    const ChartBrushes brushes;
    surface.SetPen(brushes.trinePen);

    // The strip behind the buttons, then the chart background: white at the natal level, pale
    // yellow once a period is selected. Row 21, column 0, columns 238 and 239 and everything from
    // row 267 down are left as the screen had them.
    surface.FillRect(Rect{0, 0, 240, 21}, Palette::stripAqua);
    surface.FillRect(Rect{1, 22, 237, 266}, state.periodLevel == 0 ? Palette::white : Palette::paleYellow);

    DrawPalaceGrid(surface, settings, brushes);
    surface.SetBackgroundMode(BackgroundMode::Transparent);
    DrawCellStrips(surface, state, settings);
    DrawZiDouMark(surface, state);

    const CentrePanel panel = ChooseCentrePanel(state);
    if (panel == CentrePanel::Birth) DrawBirthPanel(surface, state, settings, brushes);

    DrawCellLabels(surface, state, settings);
    DrawCellStars(surface, state, settings);

    if (panel == CentrePanel::Period) DrawPeriodPanel(surface, state, settings, brushes);
    if (panel == CentrePanel::PalaceDetail) DrawPalaceDetailPanel(surface, state, settings, brushes);

    DrawSelectedMonthFrame(surface, state, brushes);
    // Nothing to restore: the surface keeps no selected objects beyond this paint's pen and colours.
}

}  // namespace

void PaintChart(Surface& surface, const ChartState& state, const ChartSettings& settings)
{
    // Under 简体 every text of the art goes through the simplified surface; the layout is the same.
    if (settings.displayScript == DisplayScript::Simplified) {
        SimplifiedSurface simplified(surface);
        PaintChartOn(simplified, state, settings);
        return;
    }
    PaintChartOn(surface, state, settings);
}

}  // namespace twf
