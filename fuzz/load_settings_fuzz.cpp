// LoadSettings over arbitrary registry file contents: the bytes become the registry file of a
// temporary XDG_CONFIG_HOME. Whatever the file holds, every field loads in its range and the
// birth moment is a possible one; saving what was loaded and loading it again gives it back.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "calendar/day_numbers.h"
#include "fuzz_check.h"
#include "platform/clock.h"
#include "settings/settings_model.h"
#include "settings/settings_store.h"

namespace {

std::filesystem::path g_home;  // the temporary folder, removed at exit

std::filesystem::path g_registryFile;

constexpr twf::SystemTime kNow{2024, 3, 5, 15, 10, 20, 42, 123};

void CheckInRange(const twf::ChartSettings& settings, const twf::ChartState& state)
{
    const twf::SystemTime& t = state.birthTime;
    FUZZ_CHECK(t.year >= 1901 && t.year <= 2099);
    FUZZ_CHECK(t.month >= 1 && t.month <= 12);
    FUZZ_CHECK(t.day >= 1 && t.day <= twf::DaysInMonth(t.year, t.month));
    FUZZ_CHECK(t.hour <= 23 && t.minute <= 59);
    FUZZ_CHECK(state.gender == 0 || state.gender == 1);
    FUZZ_CHECK(state.boardMode >= 0 && state.boardMode <= 2);
    FUZZ_CHECK(state.compoundSurname == 0 || state.compoundSurname == 1);
    FUZZ_CHECK(state.recordIndex >= 0);
    FUZZ_CHECK(state.personName.length <= twf::PersonName::capacity);
    FUZZ_CHECK(settings.colourMode == 0 || settings.colourMode == 1);
    const twf::PackedOptions options = twf::PackOptions(settings);
    for (int i = 0; i < twf::kPackedOptionCount; ++i) FUZZ_CHECK(twf::IsValidOption(i, options[i]));
    const twf::PackedStarFlags flags = twf::PackStarFlags(settings);
    for (int i = 0; i < twf::kPackedStarFlagCount; ++i) FUZZ_CHECK(twf::IsValidStarFlag(i, flags[i]));
    for (const auto& row : settings.activeBrightness)
        for (int16_t level : row) FUZZ_CHECK(level >= -1 && level < twf::kBrightnessLevels);
    // A correction only with a birthplace; every place within the globe.
    const int correction = static_cast<int>(state.birthCorrection);
    FUZZ_CHECK(correction >= 0 && correction < twf::kBirthCorrectionCount);
    FUZZ_CHECK(state.birthCorrection == twf::BirthCorrection::None || state.birthPlace.IsSet());
    FUZZ_CHECK(settings.ziHourRule == twf::ZiHourRule::SameDay || settings.ziHourRule == twf::ZiHourRule::NextDay);
    for (const twf::BirthPlace* place : {&state.birthPlace, &settings.defaultBirthPlace}) {
        FUZZ_CHECK(place->longitude >= -180.0 && place->longitude <= 180.0);
        FUZZ_CHECK(place->latitude >= -90.0 && place->latitude <= 90.0);
    }
}

bool SameMoment(const twf::SystemTime& a, const twf::SystemTime& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // In memory where there is a memory file system: every write here is synced to disk.
    std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    pattern += "/tarnwickfold-fuzz-settings-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    g_home = pattern.c_str();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_home, ignored);
    });
    const std::filesystem::path home = pattern;
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    g_registryFile = home / "config" / "tarnwickfold" / "registry.reg";
    std::filesystem::create_directories(g_registryFile.parent_path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    {
        std::ofstream out(g_registryFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const twf::FixedClock clock(kNow);
    twf::ChartSettings settings;
    twf::ChartState state;
    // Values that loading must overwrite.
    settings.colourMode = 7;
    settings.showStar.fill(9);
    state.gender = 5;
    state.boardMode = -3;
    state.recordIndex = -8;
    state.compoundSurname = 4;
    twf::LoadSettings(settings, state, clock);
    CheckInRange(settings, state);

    FUZZ_CHECK(twf::SaveSettings(settings, state));
    twf::ChartSettings again;
    twf::ChartState againState;
    twf::LoadSettings(again, againState, clock);
    FUZZ_CHECK(twf::PackOptions(again) == twf::PackOptions(settings));
    FUZZ_CHECK(twf::PackStarFlags(again) == twf::PackStarFlags(settings));
    FUZZ_CHECK(again.colourMode == settings.colourMode);
    FUZZ_CHECK(SameMoment(againState.birthTime, state.birthTime));
    FUZZ_CHECK(againState.gender == state.gender);
    FUZZ_CHECK(againState.boardMode == state.boardMode);
    FUZZ_CHECK(againState.compoundSurname == state.compoundSurname);
    FUZZ_CHECK(againState.recordIndex == state.recordIndex);
    FUZZ_CHECK(againState.personName == state.personName);
    FUZZ_CHECK(againState.birthPlace == state.birthPlace);
    FUZZ_CHECK(againState.birthCorrection == state.birthCorrection);
    FUZZ_CHECK(again.ziHourRule == settings.ziHourRule);
    FUZZ_CHECK(again.defaultBirthPlace == settings.defaultBirthPlace);
    return 0;
}
