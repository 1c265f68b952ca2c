#pragma once
// The commands of the form's buttons and the two hour-step tool buttons, as rules over the chart
// state and the settings. Each stores its new input, recomputes where it must, and leaves the
// repaint to the caller (every command repaints, confirmed or not). The dialogs are run by the
// window; these take what a confirmed dialog handed back.

#include "dateentry/birth_moment_preview.h"
#include "dateentry/date_entry_rules.h"
#include "engine/recompute.h"
#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "records/record_browser_rules.h"
#include "settings/settings_dialog_rules.h"

namespace twf {

struct CommandContext {
    ChartState& state;
    ChartSettings& settings;
    const Clock& clock;
    MessageBox& messages;
    // What the chart's recomputes have said already; none: every recompute says all.
    RecomputeNotices* notices = nullptr;
};

// "現在": the present moment; board mode 天盤, no name. The gender is kept.
void CommandNow(CommandContext& c);

// "輸入" confirmed: the entered moment (a lunar one converted first); a moment that does not
// convert keeps the previous birth moment, but the entered gender is taken either way.
void CommandInput(CommandContext& c, const DateEntryFields& confirmed);
// The same from the dialog with the birthplace strip: its birthplace and correction become the
// chart's first. The entered moment stays the clock time; Recompute casts the chart from it.
void CommandInput(CommandContext& c, const DateEntryResult& confirmed);

// "設定" confirmed: the dialog's working copies become the settings.
void CommandSettings(CommandContext& c, const SettingsWorkingCopies& confirmed);

// "紀錄" confirmed: the person handed over becomes the chart and the registry is saved. A
// handover without a birth date changes nothing; one that cannot be charted (a day its month
// does not have, hour 25, gender or board mode out of range) changes nothing either and shows
// why. Returns whether the chart was taken over.
bool CommandRecords(CommandContext& c, const RecordHandover& handover);

// "五行": stars show their five element instead of brightness and transformation. No recompute.
void CommandToggleElements(ChartState& state);

// "天地人": 天盤 → 地盤 → 人盤 → 天盤, back at the natal level.
void CommandBoardMode(CommandContext& c);

// One double hour (時辰) back or forward, crossing midnight through day numbers.
void HourStepBack(CommandContext& c);
void HourStepForward(CommandContext& c);

// The hour after one step, and whether the date moves by a day. Hours above 23 (only from a
// damaged registry) step like 23.
struct HourStep {
    int16_t hour;
    int16_t dayShift;  // -1, 0 or +1
};
HourStep StepBackFrom(int hour) noexcept;
HourStep StepForwardFrom(int hour) noexcept;

}  // namespace twf
