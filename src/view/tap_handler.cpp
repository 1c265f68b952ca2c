#include "view/tap_handler.h"

#include "engine/place_chart.h"
#include "view/chart_geometry.h"
#include "view/period_selection.h"

namespace twf {

const PeriodOperations kEnginePeriodOperations{ComputeDecadeYears, ComputeYearMonths, PlaceYearSeries};

namespace {

// Hit rectangles, as offsets from a cell's origin; left and top edges inside, right and bottom not.
constexpr Rect kDigitStrip{11, 47, 46, 57};
constexpr Rect kUpperHalf{0, 0, 57, 30};
constexpr Rect kStemBranchColumn{45, 34, 55, 57};
constexpr Rect kNameCorner{0, 45, 10, 57};
// Over the centre square: steps back.
constexpr Rect kBackRect{62, 84, 180, 206};

constexpr bool Contains(Rect r, int x, int y) noexcept
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool InCell(int p, Rect offsets, int x, int y) noexcept
{
    const Point o = cellOrigin[p];
    return Contains(offsets, x - o.x, y - o.y);
}

}  // namespace

bool HandleTap(ChartState& s, int x, int y, const PeriodOperations& engine) noexcept
{
    bool changed = false;

    // 1. The digit strip switches between ages and calendar years (at level 1 only where a year lies).
    if (s.periodLevel == 0 || s.periodLevel == 1) {
        for (int p = 0; p < kPalaceCount; ++p) {
            if (InCell(p, kDigitStrip, x, y) && (s.periodLevel != 1 || s.decadeYear[p] >= 0)) {
                s.showCalendarYears = static_cast<int16_t>(1 - s.showCalendarYears);
                changed = true;
            }
        }
    }

    // 2. The upper half of a palace toggles its highlight.
    for (int p = 0; p < kPalaceCount; ++p) {
        if (InCell(p, kUpperHalf, x, y)) {
            s.highlightPalace = static_cast<int16_t>(s.highlightPalace == p ? -1 : p);
            changed = true;
        }
    }

    // 3. The stem-and-branch column steps one period level down.
    for (int p = 0; p < kPalaceCount; ++p) {
        if (!InCell(p, kStemBranchColumn, x, y)) continue;
        changed = StepPeriodDown(s, p, engine) || changed;
        break;
    }

    // 4. The centre clears the highlight, or else steps one level back.
    if (Contains(kBackRect, x, y)) {
        if (s.highlightPalace >= 0) {
            s.highlightPalace = -1;
            changed = true;
        } else {
            changed = StepPeriodBack(s) || changed;
        }
    }

    // 5. A name corner returns straight to the natal chart.
    if (s.periodLevel != 0) {
        for (int p = 0; p < kPalaceCount; ++p) {
            if (InCell(p, kNameCorner, x, y)) {
                changed = ReturnToNatal(s) || changed;
                break;
            }
        }
    }

    // 6. The 將星 and 歲建 series follow the selected year (or the birth year).
    if (changed) engine.placeYearSeries(s);
    return changed;
}

}  // namespace twf
