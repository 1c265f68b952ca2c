#pragma once
// Keeping the settings and the last chart's input in the registry, key
// HKEY_LOCAL_MACHINE\Software\Qarn\Velmoran, as twelve values, and four more once the birth
// moment's correction is used: ZBirthPlace and ZCorrection (the last input's birthplace and
// correction), ZZiRule (the 夜子 rule) and ZHomePlace (the default birthplace); and ZScript (the
// display script) once it has been changed.

#include <string_view>

#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "platform/clock.h"
#include "settings/settings_load_report.h"

namespace twf {

inline constexpr std::string_view kSettingsKeyPath = "Software\\Qarn\\Velmoran";

// Reads the values into the settings and the last-input fields of the chart state (birthTime,
// gender, boardMode, personName, compoundSurname, recordIndex, birthPlace, birthCorrection), then
// runs ApplySettings. Missing or unusable values take their defaults; every field ends in its
// range and birthTime is always a possible moment of the years the calendar serves. Only reads:
// the registry file is never written here. Gives what of the file could not be read.
SettingsLoadReport LoadSettings(ChartSettings& settings, ChartState& state, const Clock& clock) noexcept;

// Writes the values (the four later ones only once used). Returns whether the registry was written; callers may ignore
// it, a failed write changes nothing.
bool SaveSettings(const ChartSettings& settings, const ChartState& state) noexcept;

}  // namespace twf
