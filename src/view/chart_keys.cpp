#include "view/chart_keys.h"

#include "view/paint_helpers.h"
#include "view/palace_ring.h"
#include "view/period_selection.h"

namespace twf {

int PalaceAfterArrow(int palace, ChartKey arrow) noexcept
{
    if (!IsPosition(palace)) return 0;
    int dx = 0, dy = 0;
    switch (arrow) {
        case ChartKey::Left:
            dx = -1;
            break;
        case ChartKey::Right:
            dx = 1;
            break;
        case ChartKey::Up:
            dy = -1;
            break;
        case ChartKey::Down:
            dy = 1;
            break;
        default:
            return palace;
    }
    // Step over the centre's cells to the ring on the far side; stop at the grid's edge.
    const RingCell from = kRingCells[static_cast<std::size_t>(palace)];
    for (int column = from.column + dx, row = from.row + dy; column >= 0 && column < 4 && row >= 0 && row < 4;
         column += dx, row += dy) {
        const int next = PalaceInCell(column, row);
        if (next >= 0) return next;
    }
    return palace;
}

bool HandleChartKey(ChartState& s, ChartKey key, const PeriodOperations& engine) noexcept
{
    bool changed = false;
    switch (key) {
        case ChartKey::Left:
        case ChartKey::Right:
        case ChartKey::Up:
        case ChartKey::Down: {
            const int next = IsPosition(s.highlightPalace) ? PalaceAfterArrow(s.highlightPalace, key)
                                                           : (IsPosition(s.lifePalace) ? s.lifePalace : 0);
            changed = next != s.highlightPalace;
            s.highlightPalace = I16(next);
            return changed;  // the selection of periods stays: no series to place again
        }
        case ChartKey::Enter:
            changed = IsPosition(s.highlightPalace) && StepPeriodDown(s, s.highlightPalace, engine);
            break;
        case ChartKey::Back:
            if (s.periodLevel != 0) {
                changed = StepPeriodBack(s);
            } else if (s.highlightPalace >= 0) {
                s.highlightPalace = -1;
                changed = true;
            }
            break;
    }
    if (changed) engine.placeYearSeries(s);
    return changed;
}

}  // namespace twf
