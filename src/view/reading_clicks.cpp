#include "view/reading_clicks.h"

#include "view/paint_helpers.h"
#include "view/period_selection.h"

namespace twf {
namespace {

// Labels take clicks a little beyond their edges, so a small one is easy to hit.
constexpr float kLabelSlack = 2.0f;

ReadingTarget TargetOf(ReadingRole role) noexcept
{
    switch (role) {
        case ReadingRole::DecadeRange:
            return ReadingTarget::DecadeRange;
        case ReadingRole::YearLabel:
            return ReadingTarget::YearLabel;
        case ReadingRole::MonthLabel:
            return ReadingTarget::MonthLabel;
        default:
            return ReadingTarget::None;
    }
}

}  // namespace

ReadingHit HitReadingChart(const ReadingDisplayList& list, float x, float y) noexcept
{
    for (const ReadingBox& box : list.Boxes()) {
        const ReadingTarget target = TargetOf(box.role);
        if (target == ReadingTarget::None) continue;
        const BoxF b{box.box.left - kLabelSlack, box.box.top - kLabelSlack, box.box.right + kLabelSlack,
                     box.box.bottom + kLabelSlack};
        if (b.Contains(x, y)) return {target, box.palace};
    }
    for (const ReadingBox& box : list.Boxes()) {
        if (box.role == ReadingRole::Centre && box.box.Contains(x, y)) return {ReadingTarget::Centre, -1};
        if (box.role == ReadingRole::Palace && box.box.Contains(x, y)) return {ReadingTarget::Palace, box.palace};
    }
    return {};
}

bool HandleReadingClick(ChartState& s, const ReadingHit& hit, const PeriodOperations& engine) noexcept
{
    const int p = hit.palace;
    bool changed = false;
    switch (hit.target) {
        case ReadingTarget::None:
            return false;
        case ReadingTarget::Palace:
            if (!IsPosition(p)) return false;
            s.highlightPalace = I16(s.highlightPalace == p ? -1 : p);
            return true;  // the selection of periods stays: no series to place again
        case ReadingTarget::DecadeRange:
            changed = s.periodLevel == 1 && s.selectedDecade == p ? StepPeriodBack(s) : ChooseDecade(s, p, engine);
            break;
        case ReadingTarget::YearLabel:
            changed = s.periodLevel == 2 && s.selectedYear == p ? StepPeriodBack(s) : ChooseYear(s, p, engine);
            break;
        case ReadingTarget::MonthLabel:
            changed = s.periodLevel == 3 && s.selectedMonth == p ? StepPeriodBack(s) : ChooseMonth(s, p);
            break;
        case ReadingTarget::Centre:
            if (s.highlightPalace >= 0) {
                s.highlightPalace = -1;
                return true;
            }
            changed = StepPeriodBack(s);
            break;
    }
    if (changed) engine.placeYearSeries(s);
    return changed;
}

}  // namespace twf
