#include "settings/settings_store.h"

#include "calendar/birth_place_text.h"
#include "calendar/day_numbers.h"
#include "calendar/lunar_calendar.h"
#include "platform/registry.h"
#include "settings/settings_model.h"

namespace twf {
namespace {

constexpr uint32_t kColourBit = 4096;  // bit 12 of "ZSetting"

uint16_t Low16(uint32_t v) { return static_cast<uint16_t>(v & 0xFFFF); }

// A small enumerated DWORD field: its low 16 bits when they name a value 0..last, else `missing`.
int16_t ReadChoice(const RegistryKey& key, std::string_view name, int last, int16_t missing)
{
    const auto v = key.QueryDword(name);
    if (!v || Low16(*v) > last) return missing;
    return static_cast<int16_t>(Low16(*v));
}

// Month, day, hour or minute that no calendar has takes the present moment's field; a day that
// the present moment cannot give either (31 in a 30-day month) becomes the month's last day.
void CorrectImpossibleMoment(SystemTime& t, const SystemTime& now)
{
    if (t.month < 1 || t.month > 12) t.month = now.month >= 1 && now.month <= 12 ? now.month : 1;
    const int days = DaysInMonth(t.year, t.month);
    if (t.day < 1 || t.day > days) t.day = static_cast<uint16_t>(now.day >= 1 && now.day <= days ? now.day : days);
    if (t.hour > 23) t.hour = now.hour <= 23 ? now.hour : 0;
    if (t.minute > 59) t.minute = now.minute <= 59 ? now.minute : 0;
}

// A birthplace value; none when missing or unusable (an unknown zone, a damaged text).
BirthPlace ReadPlace(const RegistryKey& key, std::string_view name)
{
    const auto text = key.QueryString(name);
    if (!text) return {};
    return ParseBirthPlace(*text).value_or(BirthPlace{});
}

// The values beyond the first twelve are written once they differ from their defaults, and from
// then on always, so that a registry that never used them keeps its twelve values.
void SetDwordUnlessDefault(RegistryKey& key, std::string_view name, int16_t value)
{
    if (value != 0 || key.QueryDword(name)) key.SetDword(name, static_cast<uint32_t>(value));
}
void SetPlaceUnlessNone(RegistryKey& key, std::string_view name, const BirthPlace& place)
{
    if (place.IsSet())
        key.SetString(name, FormatBirthPlace(place));
    else if (key.QueryString(name))
        key.SetString(name, u"");
}

}  // namespace

SettingsLoadReport LoadSettings(ChartSettings& settings, ChartState& state, const Clock& clock) noexcept
{
    // 1. The birth moment starts as the present moment; each value read below replaces its field.
    const SystemTime now = clock.Now();
    SystemTime& birth = state.birthTime;
    birth = now;

    // 2. Open the key for reading; a key that cannot be opened reads as all values missing. It
    //    need not be created here: the first save creates it.
    RegistryKey key;
    const bool opened = key.OpenForReading(kSettingsKeyPath);

    // 3. Hour and minute, from a signed 100 × hour + minute (impossible ones are corrected in 6).
    if (const auto v = key.QueryDword("ZHourMinute")) {
        const int value = static_cast<int16_t>(Low16(*v));
        const int hour = value / 100;
        birth.hour = static_cast<uint16_t>(hour);
        birth.minute = static_cast<uint16_t>(value - 100 * hour);
    }
    // 4. Gender: 0 male, 1 female; any other value reads as male.
    state.gender = ReadChoice(key, "ZGender", 1, 0);
    // 5. Day, year and month as stored, low 16 bits.
    if (const auto v = key.QueryDword("ZDay")) birth.day = Low16(*v);
    if (const auto v = key.QueryDword("ZYear")) birth.year = Low16(*v);
    if (const auto v = key.QueryDword("ZMonth")) birth.month = Low16(*v);
    // 6. A year before the calendar's first becomes 1 January of the first, one after its last
    //    1 January of the last; then an impossible month, day, hour or minute is corrected.
    if (birth.year < kFirstServedYear) {
        birth.year = kFirstServedYear;
        birth.month = 1;
        birth.day = 1;
    } else if (birth.year > kLastServedYear) {
        birth.year = kLastServedYear;
        birth.month = 1;
        birth.day = 1;
    }
    CorrectImpossibleMoment(birth, now);
    // 7. Colour mode from bit 12 of "ZSetting"; colour when the value is missing.
    if (const auto v = key.QueryDword("ZSetting")) {
        settings.colourMode = (Low16(*v) & kColourBit) != 0 ? 1 : 0;
    } else {
        settings.colourMode = 1;
    }
    // 8. The record position, all 32 bits; a negative position reads as the first record.
    if (const auto v = key.QueryDword("ZDataItem")) {
        const auto index = static_cast<int32_t>(*v);
        state.recordIndex = index < 0 ? 0 : index;
    } else {
        state.recordIndex = 0;
    }
    // 9, 10. Two-character surname 0 or 1, board mode 0..2; out of range reads as 0.
    state.compoundSurname = ReadChoice(key, "ZSurName", 1, 0);
    state.boardMode = ReadChoice(key, "ZTinDeiYan", 2, 0);
    // 11. The person's name, cut to its first 20 characters.
    state.personName.clear();
    if (const auto name = key.QueryString("ZName")) state.personName.assign(FirstCharacters(*name, kNameCharacters));
    // 12. The options; missing, they are the 中州 defaults, and a damaged entry takes its default.
    const auto seiFa = key.QueryString("ZSeiFa");
    UnpackOptions(seiFa ? DecodeOptions(*seiFa) : ZhongzhouDefaults, settings);
    // 13. The star flags and symbols start from the defaults…
    UnpackStarFlags(DefaultStarFlags, settings);
    // 14. …and a "ZShowStar" text of all 48 characters replaces them (a damaged entry takes its
    //     default); a text of another length is ignored.
    if (const auto showStar = key.QueryString("ZShowStar")) {
        if (const auto flags = DecodeStarFlags(*showStar)) UnpackStarFlags(*flags, settings);
    }
    // The birthplace and correction of the last input, the 夜子 rule and the default birthplace
    // with the correction a new chart takes. A correction without a usable birthplace is dropped.
    state.birthPlace = ReadPlace(key, "ZBirthPlace");
    state.birthCorrection = state.birthPlace.IsSet()
                                ? *BirthCorrectionOf(ReadChoice(key, "ZCorrection", kBirthCorrectionCount - 1, 0))
                                : BirthCorrection::None;
    settings.ziHourRule = *ZiHourRuleOf(ReadChoice(key, "ZZiRule", kZiHourRuleCount - 1, 0));
    settings.defaultBirthPlace = ReadPlace(key, "ZHomePlace");
    settings.defaultBirthCorrection =
        settings.defaultBirthPlace.IsSet()
            ? *BirthCorrectionOf(ReadChoice(key, "ZHomeCorrection", kBirthCorrectionCount - 1, 0))
            : BirthCorrection::None;
    // The display script: 0 繁體, 1 简体; any other value reads as 繁體.
    settings.displayScript =
        DisplayScriptOf(ReadChoice(key, "ZScript", kDisplayScriptCount - 1, 0)).value_or(DisplayScript::Traditional);
    // 15. Close the key and derive the brightness table and symbols from the options.
    SettingsLoadReport report{key.File(), !opened && !key.File().empty(), key.FileCondition(), key.UnreadableValues()};
    key.Close();
    ApplySettings(settings);
    return report;
}

bool SaveSettings(const ChartSettings& settings, const ChartState& state) noexcept
{
    try {
        RegistryKey key;
        if (!key.CreateOrOpen(kSettingsKeyPath)) return false;
        const SystemTime& birth = state.birthTime;
        key.SetDword("ZGender", static_cast<uint32_t>(state.gender));
        key.SetDword("ZYear", birth.year);
        key.SetDword("ZMonth", birth.month);
        key.SetDword("ZDay", birth.day);
        key.SetDword("ZHourMinute", static_cast<uint32_t>(100 * birth.hour + birth.minute));
        key.SetDword("ZSetting", settings.colourMode == 1 ? kColourBit : 0);
        key.SetDword("ZDataItem", static_cast<uint32_t>(state.recordIndex));
        key.SetDword("ZSurName", static_cast<uint32_t>(state.compoundSurname));
        key.SetDword("ZTinDeiYan", static_cast<uint32_t>(state.boardMode));
        key.SetString("ZName", state.personName.view());
        key.SetString("ZSeiFa", EncodeSettings(PackOptions(settings)));
        key.SetString("ZShowStar", EncodeSettings(PackStarFlags(settings)));
        SetPlaceUnlessNone(key, "ZBirthPlace", state.birthPlace);
        SetDwordUnlessDefault(key, "ZCorrection", static_cast<int16_t>(state.birthCorrection));
        SetDwordUnlessDefault(key, "ZZiRule", static_cast<int16_t>(settings.ziHourRule));
        SetPlaceUnlessNone(key, "ZHomePlace", settings.defaultBirthPlace);
        SetDwordUnlessDefault(
            key, "ZHomeCorrection",
            settings.defaultBirthPlace.IsSet() ? static_cast<int16_t>(settings.defaultBirthCorrection) : int16_t{0});
        SetDwordUnlessDefault(key, "ZScript", static_cast<int16_t>(settings.displayScript));
        return key.Close();
    } catch (...) {
        return false;
    }
}

}  // namespace twf
