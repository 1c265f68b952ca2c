#include "view/period_selection.h"

#include "view/paint_helpers.h"

namespace twf {

bool ChooseDecade(ChartState& s, int p, const PeriodOperations& engine) noexcept
{
    if (!IsPosition(p)) return false;
    s.selectedDecade = I16(p);
    s.selectedYear = -1;
    s.periodLevel = 1;
    engine.computeDecadeYears(s);
    return true;
}

bool ChooseYear(ChartState& s, int p, const PeriodOperations& engine) noexcept
{
    if (s.periodLevel < 1 || !IsPosition(p) || s.decadeYear[p] < 0) return false;
    s.selectedYear = I16(p);
    s.periodLevel = 2;
    engine.computeYearMonths(s);
    return true;
}

bool ChooseMonth(ChartState& s, int p) noexcept
{
    if (s.periodLevel < 2 || !IsPosition(p)) return false;
    s.periodLevel = 3;
    s.selectedMonth = I16(p);
    return true;
}

bool StepPeriodDown(ChartState& s, int p, const PeriodOperations& engine) noexcept
{
    switch (s.periodLevel) {
        case 0:
            return ChooseDecade(s, p, engine);
        case 1:
            return ChooseYear(s, p, engine);
        default:
            return ChooseMonth(s, p);
    }
}

bool StepPeriodBack(ChartState& s) noexcept
{
    switch (s.periodLevel) {
        case 1:
            s.selectedDecade = -1;
            s.selectedYear = -1;
            s.periodLevel = 0;
            return true;
        case 2:
            s.selectedYear = -1;
            s.periodLevel = 1;
            return true;
        case 3:
            s.periodLevel = 2;  // the month stays chosen, unseen at the year's level
            return true;
        default:
            return false;
    }
}

bool ReturnToNatal(ChartState& s) noexcept
{
    if (s.periodLevel == 0) return false;
    s.periodLevel = 0;
    s.highlightPalace = -1;
    s.selectedDecade = -1;
    s.selectedYear = -1;
    return true;
}

}  // namespace twf
