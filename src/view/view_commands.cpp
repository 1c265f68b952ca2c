#include "view/view_commands.h"

#include "calendar/day_numbers.h"
#include "calendar/lunar_calendar.h"
#include "engine/recompute.h"
#include "settings/settings_model.h"
#include "settings/settings_store.h"

namespace twf {
namespace {

void Recalculate(CommandContext& c)
{
    if (c.notices != nullptr)
        Recompute(c.state, c.settings, c.clock, c.messages, c.state.birthTime, *c.notices);
    else
        Recompute(c.state, c.settings, c.clock, c.messages, c.state.birthTime);
}

// A chart that did not come from the record browser has no name.
void ForgetPerson(ChartState& s)
{
    s.boardMode = 0;
    s.compoundSurname = 0;
    s.personName.clear();
}

void BackToNatal(ChartState& s)
{
    s.periodLevel = 0;
    s.highlightPalace = -1;
    s.selectedDecade = -1;
    s.selectedYear = -1;
}

void SetDateAndTime(SystemTime& t, int year, int month, int day, int hour, int minute)
{
    t.year = static_cast<uint16_t>(year);
    t.month = static_cast<uint16_t>(month);
    t.day = static_cast<uint16_t>(day);
    t.hour = static_cast<uint16_t>(hour);
    t.minute = static_cast<uint16_t>(minute);
}

void Step(CommandContext& c, HourStep step)
{
    SystemTime& t = c.state.birthTime;
    t.hour = static_cast<uint16_t>(step.hour);
    if (step.dayShift != 0) DayNumberToDate(DateToDayNumber(t.year, t.month, t.day) + step.dayShift, t);
    ForgetPerson(c.state);
    Recalculate(c);
}

}  // namespace

// Back: from 1 on, h − 2 but not below 0; 0 becomes 23 of the day before.
HourStep StepBackFrom(int hour) noexcept
{
    if (hour == 0) return {23, -1};
    if (hour > 23) hour = 23;
    return {static_cast<int16_t>(hour - 2 < 0 ? 0 : hour - 2), 0};
}

// Forward: 0 becomes 1; 1 to 22 become h + 2 but not above 23; 23 becomes 0 of the next day.
HourStep StepForwardFrom(int hour) noexcept
{
    if (hour == 0) return {1, 0};
    if (hour >= 23) return {0, 1};
    return {static_cast<int16_t>(hour + 2 > 23 ? 23 : hour + 2), 0};
}

void CommandNow(CommandContext& c)
{
    c.state.birthTime = c.clock.Now();
    ForgetPerson(c.state);
    Recalculate(c);
}

void CommandInput(CommandContext& c, const DateEntryFields& confirmed)
{
    c.state.gender = confirmed.gender == 1 ? int16_t{1} : int16_t{0};
    if (const auto entered = ComposeEnteredMoment(confirmed)) {
        SystemTime& t = c.state.birthTime;
        if (confirmed.lunar) {
            SystemTime gregorian = t;
            const bool leap = confirmed.leap != 0;
            if (LunarDateExists(entered->year, entered->month, entered->day, leap) &&
                LunarToGregorian(entered->year, entered->month, entered->day, leap, gregorian))
                SetDateAndTime(t, gregorian.year, gregorian.month, gregorian.day, entered->hour, entered->minute);
        } else {
            SystemTime moment = t;
            SetDateAndTime(moment, entered->year, entered->month, entered->day, entered->hour, entered->minute);
            LunarDate lunar;
            FourPillars pillars;
            SolarTermMemory memory;
            if (GregorianToLunar(moment, lunar, pillars, memory).ok) t = moment;
        }
    }
    BackToNatal(c.state);
    ForgetPerson(c.state);
    Recalculate(c);
}

void CommandInput(CommandContext& c, const DateEntryResult& confirmed)
{
    c.state.birthPlace = confirmed.birth.place;
    c.state.birthCorrection = confirmed.birth.correction;
    CommandInput(c, confirmed.fields);
}

void CommandSettings(CommandContext& c, const SettingsWorkingCopies& confirmed)
{
    UnpackOptions(confirmed.options, c.settings);
    c.settings.colourMode = confirmed.colourMode == 0 ? int16_t{0} : int16_t{1};
    c.settings.ziHourRule = confirmed.ziHourRule;
    c.settings.defaultBirthPlace = confirmed.defaultBirthPlace;
    c.settings.defaultBirthCorrection = confirmed.defaultBirthCorrection;
    c.settings.displayScript = confirmed.displayScript;
    UnpackStarFlags(confirmed.starFlags, c.settings);
    ApplySettings(c.settings);
    Recalculate(c);
}

bool CommandRecords(CommandContext& c, const RecordHandover& handover)
{
    // A person the chart cannot take (30 February, gender 5) leaves the chart and the registry
    // as they are, and the user is told why.
    if (const RecordFault fault = FindHandoverFault(handover); fault != RecordFault::None) {
        c.messages.Show(RecordFaultMessage(fault));
        return false;
    }
    if (!handover.HasMoment()) return false;
    ChartState& s = c.state;
    const SystemTime& m = handover.moment;
    SetDateAndTime(s.birthTime, m.year, m.month, m.day, m.hour, m.minute);
    s.gender = handover.gender;
    s.boardMode = handover.boardMode;
    s.compoundSurname = handover.compoundSurname;
    s.personName.assign(handover.PersonNameText());
    s.birthPlace = handover.birthPlace;
    s.birthCorrection = handover.birthCorrection;
    // The same year bounds as a start from the registry.
    if (s.birthTime.year < kFirstServedYear)
        SetDateAndTime(s.birthTime, kFirstServedYear, 1, 1, s.birthTime.hour, s.birthTime.minute);
    else if (s.birthTime.year > kLastServedYear)
        SetDateAndTime(s.birthTime, kLastServedYear, 1, 1, s.birthTime.hour, s.birthTime.minute);
    Recalculate(c);
    SaveSettings(c.settings, s);
    return true;
}

void CommandToggleElements(ChartState& state) { state.showElements = static_cast<int16_t>(state.showElements ? 0 : 1); }

void CommandBoardMode(CommandContext& c)
{
    BackToNatal(c.state);
    c.state.boardMode = static_cast<int16_t>(c.state.boardMode < 0 ? 0 : (c.state.boardMode + 1) % 3);
    Recalculate(c);
}

void HourStepBack(CommandContext& c) { Step(c, StepBackFrom(c.state.birthTime.hour)); }
void HourStepForward(CommandContext& c) { Step(c, StepForwardFrom(c.state.birthTime.hour)); }

}  // namespace twf
