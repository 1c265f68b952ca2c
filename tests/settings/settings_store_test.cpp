#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "calendar/birth_place_text.h"
#include "calendar/day_numbers.h"
#include "model/vocabulary.h"
#include "platform/registry.h"
#include "platform/utf8.h"
#include "settings/settings_model.h"
#include "support/moments.h"
#include "support/temp_home.h"

namespace twf {
namespace {

std::filesystem::path RegFile(const test::TempHome& home) { return home.ConfigDir() / "tarnwickfold" / "registry.reg"; }

void WriteValues(const test::TempHome& home, std::string_view values)
{
    std::filesystem::create_directories(RegFile(home).parent_path());
    std::ofstream out(RegFile(home), std::ios::binary | std::ios::trunc);
    out << kRegistryHeader << "\n\n[HKEY_LOCAL_MACHINE\\Software\\Qarn\\Velmoran]\n" << values;
}

std::string ReadFile(const test::TempHome& home)
{
    std::ifstream in(RegFile(home), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

SystemTime Now()
{
    SystemTime t = test::Moment(2024, 3, 15, 10, 20);
    t.dayOfWeek = 5;
    t.second = 42;
    t.milliseconds = 123;
    return t;
}

std::string Show(const SystemTime& t)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

struct Loaded {
    ChartSettings settings;
    ChartState state;
    SettingsLoadReport report;
};

Loaded Load(const SystemTime& now = Now())
{
    Loaded l;
    // Start from values that LoadSettings must overwrite.
    l.settings.colourMode = 0;
    l.settings.showStar.fill(0);
    l.settings.brightnessSchool = 2;
    l.state.gender = 1;
    l.state.boardMode = 2;
    l.state.recordIndex = 99;
    l.state.compoundSurname = 1;
    l.state.personName.assign(u"舊名");
    l.report = LoadSettings(l.settings, l.state, FixedClock(now));
    return l;
}

void ExpectFirstRunDefaults(const Loaded& l, const SystemTime& now)
{
    EXPECT_EQ(l.state.birthTime, now);
    EXPECT_EQ(l.state.gender, 0);
    EXPECT_EQ(l.state.boardMode, 0);
    EXPECT_TRUE(l.state.personName.empty());
    EXPECT_EQ(l.state.compoundSurname, 0);
    EXPECT_EQ(l.state.recordIndex, 0);
    EXPECT_EQ(PackOptions(l.settings), ZhongzhouDefaults);
    EXPECT_EQ(PackStarFlags(l.settings), DefaultStarFlags);
    EXPECT_EQ(l.settings.colourMode, 1);
    EXPECT_EQ(l.settings.activeBrightness, BrightnessTables[0]);
    const Text symbols[9] = {u"◎", u"○", u"\u3000", u"\u3000", u"●", u"\u3000", u"\u3000", u"\u3000", u"\u3000"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(l.settings.brightnessSymbolText[i], symbols[i]) << i;
}

// Every field the store fills is in its range and birthTime is a possible moment.
void ExpectInRange(const Loaded& l)
{
    const SystemTime& t = l.state.birthTime;
    EXPECT_GE(t.year, 1901);
    EXPECT_LE(t.year, 2099);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
    EXPECT_GE(t.day, 1);
    EXPECT_LE(t.day, DaysInMonth(t.year, t.month));
    EXPECT_LE(t.hour, 23);
    EXPECT_LE(t.minute, 59);
    EXPECT_TRUE(l.state.gender == 0 || l.state.gender == 1);
    EXPECT_GE(l.state.boardMode, 0);
    EXPECT_LE(l.state.boardMode, 2);
    EXPECT_TRUE(l.state.compoundSurname == 0 || l.state.compoundSurname == 1);
    EXPECT_GE(l.state.recordIndex, 0);
    EXPECT_LE(l.state.personName.length, PersonName::capacity);
    EXPECT_TRUE(l.settings.colourMode == 0 || l.settings.colourMode == 1);
    const PackedOptions options = PackOptions(l.settings);
    for (int i = 0; i < kPackedOptionCount; ++i) EXPECT_TRUE(IsValidOption(i, options[i])) << i;
    const PackedStarFlags flags = PackStarFlags(l.settings);
    for (int i = 0; i < kPackedStarFlagCount; ++i) EXPECT_TRUE(IsValidStarFlag(i, flags[i])) << i;
}

TEST(SettingsStore, FirstRunGivesTheDefaultsAndSavesThemAsExpected)
{
    test::TempHome home;
    const Loaded l = Load();
    ExpectFirstRunDefaults(l, Now());
    EXPECT_TRUE(l.report.Whole());
    EXPECT_FALSE(std::filesystem::exists(RegFile(home)));  // loading only reads; the save creates the key

    ASSERT_TRUE(SaveSettings(l.settings, l.state));
    RegistryKey key;
    ASSERT_TRUE(key.CreateOrOpen(kSettingsKeyPath));
    EXPECT_EQ(key.QueryString("ZSeiFa"), u"236492GFB063D9785D321B0741F57419872138BG1000000000000000");
    EXPECT_EQ(key.QueryString("ZShowStar"), u"111111111111111111111111111111111111111015545555");
    EXPECT_EQ(key.QueryDword("ZSetting"), 4096u);
    EXPECT_EQ(key.QueryDword("ZYear"), 2024u);
    EXPECT_EQ(key.QueryDword("ZMonth"), 3u);
    EXPECT_EQ(key.QueryDword("ZDay"), 15u);
    EXPECT_EQ(key.QueryDword("ZHourMinute"), 1020u);
    EXPECT_EQ(key.QueryDword("ZGender"), 0u);
    EXPECT_EQ(key.QueryDword("ZDataItem"), 0u);
    EXPECT_EQ(key.QueryDword("ZSurName"), 0u);
    EXPECT_EQ(key.QueryDword("ZTinDeiYan"), 0u);
    EXPECT_EQ(key.QueryString("ZName"), u"");
}

TEST(SettingsStore, SavesTheValuesInOrder)
{
    test::TempHome home;
    const Loaded l = Load();
    ASSERT_TRUE(SaveSettings(l.settings, l.state));
    const auto doc = ParseRegistryText(ReadFile(home));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->sections.size(), 1u);
    const char* order[] = {"ZGender",   "ZYear",    "ZMonth",     "ZDay",  "ZHourMinute", "ZSetting",
                           "ZDataItem", "ZSurName", "ZTinDeiYan", "ZName", "ZSeiFa",      "ZShowStar"};
    ASSERT_EQ(doc->sections[0].entries.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(doc->sections[0].entries[i].name, order[i]);
}

TEST(SettingsStore, LoadSaveLoadKeepsEveryField)
{
    test::TempHome home;
    std::mt19937 random(2024);
    const std::u16string names[] = {u"", u"王小明", u"歐陽\"引號\"\\斜線", u"𠀀𪚥𠀀𪚥𠀀𪚥𠀀𪚥𠀀𪚥𠀀𪚥𠀀𪚥𠀀𪚥𠀀𪚥𠀀𪚥",
                                    u"line\nbreak"};
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ChartSettings settings;
        PackedOptions options{};
        for (int i = 0; i < kPackedOptionCount; ++i)
            options[i] = static_cast<int16_t>(random() % (PackedOptionLimits[i] + 1));
        PackedStarFlags flags{};
        for (int i = 0; i < kPackedStarFlagCount; ++i)
            flags[i] = static_cast<int16_t>(random() % (PackedStarFlagLimits[i] + 1));
        UnpackOptions(options, settings);
        UnpackStarFlags(flags, settings);
        settings.colourMode = static_cast<int16_t>(round % 2);
        ApplySettings(settings);

        ChartState state;
        const int year = 1901 + static_cast<int>(random() % 199);  // 1901..2099
        const int month = 1 + static_cast<int>(random() % 12);
        state.birthTime = test::Moment(year, month, 1 + static_cast<int>(random() % DaysInMonth(year, month)),
                                       static_cast<int>(random() % 24), static_cast<int>(random() % 60));
        state.gender = static_cast<int16_t>(random() % 2);
        state.boardMode = static_cast<int16_t>(random() % 3);
        state.compoundSurname = static_cast<int16_t>(random() % 2);
        state.recordIndex = round == 0 ? INT32_MAX : static_cast<int32_t>(random() % 100000);
        state.personName.assign(names[round % 5]);
        ASSERT_TRUE(SaveSettings(settings, state));

        const Loaded back = Load();
        EXPECT_EQ(PackOptions(back.settings), options);
        EXPECT_EQ(PackStarFlags(back.settings), flags);
        EXPECT_EQ(back.settings.colourMode, settings.colourMode);
        EXPECT_EQ(back.settings.activeBrightness, settings.activeBrightness);
        EXPECT_EQ(back.settings.brightnessSymbolText, settings.brightnessSymbolText);
        EXPECT_EQ(back.state.birthTime.year, state.birthTime.year);
        EXPECT_EQ(back.state.birthTime.month, state.birthTime.month);
        EXPECT_EQ(back.state.birthTime.day, state.birthTime.day);
        EXPECT_EQ(back.state.birthTime.hour, state.birthTime.hour);
        EXPECT_EQ(back.state.birthTime.minute, state.birthTime.minute);
        EXPECT_EQ(back.state.gender, state.gender);
        EXPECT_EQ(back.state.boardMode, state.boardMode);
        EXPECT_EQ(back.state.compoundSurname, state.compoundSurname);
        EXPECT_EQ(back.state.recordIndex, state.recordIndex);
        EXPECT_EQ(back.state.personName, state.personName);
    }
}

TEST(SettingsStore, YearBounds)
{
    struct Case {
        std::string values;
        SystemTime expected;
    };
    const Case cases[] = {
        {"\"ZYear\"=dword:0000073a\n\"ZHourMinute\"=dword:000004ce\n\"ZMonth\"=dword:6\n\"ZDay\"=dword:9\n",
         test::Moment(1901, 1, 1, 12, 30)},  // 1850
        {"\"ZYear\"=dword:000007f8\n\"ZHourMinute\"=dword:000004ce\n\"ZMonth\"=dword:6\n\"ZDay\"=dword:9\n",
         test::Moment(2040, 6, 9, 12, 30)},  // 2040, inside the years served
        {"\"ZYear\"=dword:0000076d\n\"ZMonth\"=dword:2\n\"ZDay\"=dword:13\n\"ZHourMinute\"=dword:0\n",
         test::Moment(1901, 2, 19, 0, 0)},
        {"\"ZYear\"=dword:000007f2\n\"ZMonth\"=dword:c\n\"ZDay\"=dword:1f\n\"ZHourMinute\"=dword:0\n",
         test::Moment(2034, 12, 31, 0, 0)},
        {"\"ZYear\"=dword:00000833\n\"ZMonth\"=dword:c\n\"ZDay\"=dword:1f\n\"ZHourMinute\"=dword:0\n",
         test::Moment(2099, 12, 31, 0, 0)},  // 2099
        {"\"ZYear\"=dword:00000834\n\"ZMonth\"=dword:6\n\"ZDay\"=dword:9\n\"ZHourMinute\"=dword:0\n",
         test::Moment(2099, 1, 1, 0, 0)},  // 2100
        {"\"ZYear\"=dword:0000ffff\n\"ZHourMinute\"=dword:0\n", test::Moment(2099, 1, 1, 0, 0)},
        {"\"ZYear\"=dword:00000000\n\"ZHourMinute\"=dword:0\n", test::Moment(1901, 1, 1, 0, 0)},
        {"\"ZYear\"=dword:000107c1\n\"ZHourMinute\"=dword:0\n", test::Moment(1985, 3, 15, 0, 0)},  // low 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        test::TempHome home;
        WriteValues(home, c.values);
        const Loaded l = Load();
        const SystemTime& t = l.state.birthTime;
        EXPECT_EQ(Show(t), Show(c.expected));
    }
}

TEST(SettingsStore, HourMinuteAndImpossibleMoments)
{
    // The present moment of these cases is 2024-03-15 10:20 unless a case says otherwise.
    struct Case {
        std::string values;
        SystemTime now;
        SystemTime expected;
    };
    const SystemTime now = Now();
    const Case cases[] = {
        {"\"ZHourMinute\"=dword:5\n", now, test::Moment(2024, 3, 15, 0, 5)},
        {"\"ZHourMinute\"=dword:937\n", now, test::Moment(2024, 3, 15, 23, 59)},      // 2359
        {"\"ZHourMinute\"=dword:10004ce\n", now, test::Moment(2024, 3, 15, 12, 30)},  // high bits ignored
        {"\"ZHourMinute\"=dword:960\n", now, test::Moment(2024, 3, 15, 10, 0)},       // 2400: hour 24
        {"\"ZHourMinute\"=dword:4fb\n", now, test::Moment(2024, 3, 15, 12, 20)},      // 1275: minute 75
        {"\"ZHourMinute\"=dword:ffff\n", now, test::Moment(2024, 3, 15, 0, 20)},      // -1: minute -1
        {"\"ZHourMinute\"=dword:ff9b\n", now, test::Moment(2024, 3, 15, 10, 20)},     // -101: hour -1, minute -1
        {"\"ZMonth\"=dword:d\n\"ZHourMinute\"=dword:0\n", now, test::Moment(2024, 3, 15, 0, 0)},
        {"\"ZMonth\"=dword:0\n\"ZHourMinute\"=dword:0\n", now, test::Moment(2024, 3, 15, 0, 0)},
        {"\"ZYear\"=dword:7d1\n\"ZMonth\"=dword:2\n\"ZDay\"=dword:1f\n\"ZHourMinute\"=dword:0\n", now,
         test::Moment(2001, 2, 15, 0, 0)},  // 31 February
        {"\"ZDay\"=dword:0\n\"ZHourMinute\"=dword:0\n", now, test::Moment(2024, 3, 15, 0, 0)},
        {"\"ZYear\"=dword:7d1\n\"ZMonth\"=dword:2\n\"ZDay\"=dword:1e\n\"ZHourMinute\"=dword:0\n",
         test::Moment(2024, 5, 31, 8, 9), test::Moment(2001, 2, 28, 0, 0)},  // today's 31 does not fit either
        {"\"ZYear\"=dword:7d0\n\"ZMonth\"=dword:2\n\"ZDay\"=dword:1d\n\"ZHourMinute\"=dword:0\n", now,
         test::Moment(2000, 2, 29, 0, 0)},  // a real 29 February stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        test::TempHome home;
        WriteValues(home, c.values);
        const Loaded l = Load(c.now);
        const SystemTime& t = l.state.birthTime;
        EXPECT_EQ(Show(t), Show(c.expected));
        ExpectInRange(l);
    }
}

TEST(SettingsStore, SmallDwordValues)
{
    struct Case {
        std::string values;
        int colourMode, gender, boardMode, surname;
        int32_t recordIndex;
    };
    const Case cases[] = {
        {"\"ZSetting\"=dword:0\n", 0, 0, 0, 0, 0},
        {"\"ZSetting\"=dword:1000\n", 1, 0, 0, 0, 0},
        {"\"ZSetting\"=dword:1001\n", 1, 0, 0, 0, 0},  // 4097: only bit 12 counts
        {"\"ZSetting\"=dword:2000\n", 0, 0, 0, 0, 0},
        {"\"ZSetting\"=dword:10000\n", 0, 0, 0, 0, 0},  // bit 16 lies past the low 16 bits
        {"\"ZSetting\"=\"4096\"\n", 1, 0, 0, 0, 0},     // a string where a DWORD belongs: missing
        {"\"ZGender\"=dword:1\n\"ZTinDeiYan\"=dword:2\n\"ZSurName\"=dword:1\n\"ZDataItem\"=dword:7fffffff\n", 1, 1, 2,
         1, INT32_MAX},
        {"\"ZGender\"=dword:10001\n\"ZTinDeiYan\"=dword:10002\n", 1, 1, 2, 0, 0},
        {"\"ZGender\"=dword:2\n\"ZTinDeiYan\"=dword:3\n\"ZSurName\"=dword:ffff\n\"ZDataItem\"=dword:ffffffff\n", 1, 0,
         0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        test::TempHome home;
        WriteValues(home, c.values);
        const Loaded l = Load();
        EXPECT_EQ(l.settings.colourMode, c.colourMode);
        EXPECT_EQ(l.state.gender, c.gender);
        EXPECT_EQ(l.state.boardMode, c.boardMode);
        EXPECT_EQ(l.state.compoundSurname, c.surname);
        EXPECT_EQ(l.state.recordIndex, c.recordIndex);
    }
}

TEST(SettingsStore, NameIsCutToTwentyCharacters)
{
    struct Case {
        std::string stored;
        std::u16string expected;
    };
    const Case cases[] = {
        {"\"一二三四五六七八九十一二三四五六七八九十廿\"", u"一二三四五六七八九十一二三四五六七八九十"},
        {"\"" + std::string(111, 'a') + "\"", std::u16string(20, u'a')},
        {"\"" + std::string(112, 'a') + "\"", u""},  // past the read buffer: missing
        {"\"𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀\"", u"𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀"},
    };
    for (const Case& c : cases) {
        test::TempHome home;
        WriteValues(home, "\"ZName\"=" + c.stored + "\n");
        EXPECT_EQ(Load().state.personName.view(), c.expected) << c.stored;
    }
}

TEST(SettingsStore, ShortAndLongPackedTexts)
{
    {
        // 40 characters of ZSeiFa: the table from the text and every option 0.
        test::TempHome home;
        WriteValues(home, "\"ZSeiFa\"=\"237492GFB0P3D9785D321B0741F5741987Q138BG\"\n");
        const Loaded l = Load();
        EXPECT_EQ(l.settings.fourTransformations[2][2], 25);
        EXPECT_EQ(l.settings.fourTransformations[8][2], 26);
        EXPECT_EQ(l.settings.leapMonthRule, LeapMonthRule::PreviousMonth);
        EXPECT_EQ(l.settings.shangShiRule, 0);
        EXPECT_EQ(l.settings.bodyMasterRule, 0);
        EXPECT_EQ(l.settings.brightnessDisplay, 0);
        EXPECT_EQ(l.settings.trineLines, 0);
        EXPECT_EQ(l.settings.lifeMasterRule, 0);
        EXPECT_EQ(l.settings.decadeStartRule, 0);
        EXPECT_EQ(l.settings.brightnessSchool, 0);
    }
    {
        // 47 characters of ZShowStar count for nothing.
        test::TempHome home;
        WriteValues(home, "\"ZShowStar\"=\"" + std::string(47, '0') + "\"\n");
        EXPECT_EQ(PackStarFlags(Load().settings), DefaultStarFlags);
    }
    {
        test::TempHome home;
        WriteValues(home,
                    "\"ZShowStar\"=\"000000000000000000000000000000000000000777777777\"\n"
                    "\"ZSeiFa\"=\"237492GFB0P3D9785D321B0741F5741987Q138BG2110010000000000\"\n");
        const Loaded l = Load();
        EXPECT_EQ(PackOptions(l.settings), GeneralDefaults);
        for (int16_t shown : l.settings.showStar) EXPECT_EQ(shown, 0);
        for (Text t : l.settings.brightnessSymbolText) EXPECT_EQ(t, u"＋");
    }
}

// The last input and settings of a saved chart that are not the defaults of a first run.
Loaded SavedChart()
{
    Loaded l;
    UnpackOptions(GeneralDefaults, l.settings);
    UnpackStarFlags(DefaultStarFlags, l.settings);
    l.settings.colourMode = 0;
    l.settings.ziHourRule = ZiHourRule::NextDay;
    l.settings.defaultBirthPlace = *ParseBirthPlace(u"香港|114.17|22.32|Asia/Hong_Kong");
    ApplySettings(l.settings);
    l.state.birthTime = test::Moment(1984, 2, 4, 23, 30);
    l.state.gender = 1;
    l.state.boardMode = 1;
    l.state.recordIndex = 7;
    l.state.personName.assign(u"王小明");
    l.state.birthPlace = *ParseBirthPlace(u"臺北|121.56|25.04|Asia/Taipei");
    l.state.birthCorrection = BirthCorrection::TrueSolarTime;
    return l;
}

// What the registry keeps of a load, field by field.
void ExpectSameInput(const Loaded& a, const Loaded& b)
{
    EXPECT_EQ(Show(a.state.birthTime), Show(b.state.birthTime));
    EXPECT_EQ(a.state.gender, b.state.gender);
    EXPECT_EQ(a.state.boardMode, b.state.boardMode);
    EXPECT_EQ(a.state.recordIndex, b.state.recordIndex);
    EXPECT_EQ(a.state.compoundSurname, b.state.compoundSurname);
    EXPECT_EQ(a.state.personName, b.state.personName);
    EXPECT_EQ(a.state.birthPlace, b.state.birthPlace);
    EXPECT_EQ(a.state.birthCorrection, b.state.birthCorrection);
    EXPECT_EQ(PackOptions(a.settings), PackOptions(b.settings));
    EXPECT_EQ(PackStarFlags(a.settings), PackStarFlags(b.settings));
    EXPECT_EQ(a.settings.colourMode, b.settings.colourMode);
    EXPECT_EQ(a.settings.ziHourRule, b.settings.ziHourRule);
    EXPECT_EQ(a.settings.defaultBirthPlace, b.settings.defaultBirthPlace);
}

std::string Utf16Le(std::string_view utf8)
{
    std::string bytes = "\xFF\xFE";
    const std::u16string units = FromUtf8(utf8).value();
    for (const char16_t unit : units) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

std::string Replaced(std::string text, std::string_view what, std::string_view with)
{
    const std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

// One damaged line loses that line's value and no other; a file with nothing readable in it
// gives the defaults. Loading never writes the file; the save after it keeps the damaged file
// beside the new one, which reads back whole with what was loaded.
TEST(SettingsStore, OneBadLineNeverWipesTheSettings)
{
    const Loaded saved = SavedChart();
    std::string good;
    {
        test::TempHome home;
        ASSERT_TRUE(SaveSettings(saved.settings, saved.state));
        good = ReadFile(home);
    }
    std::mt19937 random(99);
    std::string junk;
    for (int i = 0; i < 4000; ++i) junk.push_back(static_cast<char>(random()));
    std::string huge = good;
    while (huge.size() <= kMaxRegistryFileSize) huge += ";" + std::string(4000, '-') + "\n";

    Loaded withoutName = saved;
    withoutName.state.personName.clear();
    Loaded withoutHomePlace = saved;
    withoutHomePlace.settings.defaultBirthPlace = {};
    struct Case {
        const char* what;
        std::string text;
        const Loaded* expected;  // nullptr: the defaults of a first run
        bool whole;
    } cases[] = {
        {"a line appended", good + "hello\n", &saved, false},
        {"a value without its =", Replaced(good, "\"ZName\"=", "\"ZName\""), &withoutName, false},
        {"a value cut short", Replaced(good, "\"ZName\"=\"王小明\"", "\"ZName\"=\"王小"), &withoutName, false},
        {"the file cut inside its last value", good.substr(0, good.find("\"ZHomePlace\"") + 20), &withoutHomePlace,
         false},
        {"the registry editor's UTF-16", Utf16Le(good), &saved, true},
        {"random bytes", junk, nullptr, false},
        {"the header alone", std::string(kRegistryHeader) + "\n", nullptr, true},
        {"a file over the size limit", huge, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempHome home;
        std::filesystem::create_directories(RegFile(home).parent_path());
        std::ofstream(RegFile(home), std::ios::binary) << c.text;
        const Loaded l = Load();
        if (c.expected) {
            ExpectSameInput(l, *c.expected);
        } else {
            ExpectFirstRunDefaults(l, Now());
        }
        EXPECT_EQ(l.report.Whole(), c.whole);
        EXPECT_EQ(l.report.file, RegFile(home));
        EXPECT_EQ(SettingsLoadNotice(l.report).empty(), c.whole);
        EXPECT_EQ(SettingsLoadMessage(l.report).empty(), c.whole);
        EXPECT_TRUE(ReadFile(home) == c.text) << "loading wrote the file";

        // The save writes the file only where what was loaded differs from what it holds, and
        // then keeps the damaged file first.
        ASSERT_TRUE(SaveSettings(l.settings, l.state));
        const std::filesystem::path copy = DamagedRegistryCopyPath(RegFile(home));
        const bool rewritten = ReadFile(home) != c.text;
        if (c.whole || !rewritten) {
            EXPECT_FALSE(std::filesystem::exists(copy));
        } else {
            std::ifstream in(copy, std::ios::binary);
            std::stringstream kept;
            kept << in.rdbuf();
            EXPECT_TRUE(kept.str() == c.text) << "the damaged file was not kept whole";
        }
        const Loaded back = Load();
        EXPECT_EQ(back.report.Whole(), c.whole || rewritten);
        ExpectSameInput(back, l);
    }
}

// What each kind of damage says: the file, the first line or value that could not be read, and
// that the rest is used; the window's message also says where the old file will be kept.
TEST(SettingsStore, TheNoticeNamesTheFileTheLineAndTheValues)
{
    SettingsLoadReport r;
    r.file = "/home/someone/.config/tarnwickfold/registry.reg";
    r.condition.exists = true;
    r.condition.skippedLines = 3;
    r.condition.firstSkippedLine = 7;
    r.unreadableValues = {"ZYear", "ZName"};
    EXPECT_EQ(SettingsLoadNotice(r),
              "settings file /home/someone/.config/tarnwickfold/registry.reg: line 7: neither a key nor a value (3 "
              "such lines); ZYear, ZName: cannot be read; skipped, the other settings are used");
    EXPECT_EQ(SettingsLoadMessage(r),
              u"設定檔有部分內容無法讀取，已略過：/home/someone/.config/tarnwickfold/registry.reg\n"
              u"（第7行等3行無法讀取；ZYear、ZName 的值無法讀取）\n其餘設定照常使用。"
              u"程式改寫設定檔之前，會先把原檔另存為 /home/someone/.config/tarnwickfold/registry.reg.damaged。");
    r.unreadableValues.clear();
    r.condition.skippedLines = 1;
    EXPECT_EQ(SettingsLoadNotice(r),
              "settings file /home/someone/.config/tarnwickfold/registry.reg: line 7: neither a key nor a value; "
              "skipped, the other settings are used");
    r.condition = {};
    r.condition.tooLarge = true;
    EXPECT_EQ(SettingsLoadNotice(r),
              "settings file /home/someone/.config/tarnwickfold/registry.reg: larger than 16 "
              "MiB, not read; the built-in settings are used");
    r.condition = {};
    r.unreadable = true;
    EXPECT_EQ(SettingsLoadMessage(r),
              u"設定檔無法讀取：/home/someone/.config/tarnwickfold/registry.reg\n本次使用預設設定，檔案保持原狀。");
    EXPECT_EQ(SettingsLoadNotice(SettingsLoadReport{}), "");
}

TEST(SettingsStore, MutatedFilesAlwaysLoadInRange)
{
    test::TempHome home;
    ChartSettings settings;
    UnpackOptions(GeneralDefaults, settings);
    UnpackStarFlags(DefaultStarFlags, settings);
    ChartState state;
    state.birthTime = test::Moment(1999, 12, 31, 23, 59);
    state.personName.assign(u"司馬\"相\"如\n𠀀");
    ASSERT_TRUE(SaveSettings(settings, state));
    const std::string good = ReadFile(home);
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % text.size();
            switch (random() % 3) {
                case 0:
                    text[at] = static_cast<char>(random());
                    break;
                case 1:
                    text.erase(at, 1 + random() % 8);
                    break;
                default:
                    text.insert(at, 1, "0123456789abcdefZ\"\\,:\n"[random() % 23]);
                    break;
            }
            if (text.empty()) text = "x";
        }
        std::ofstream(RegFile(home), std::ios::binary | std::ios::trunc) << text;
        const Loaded l = Load();
        ExpectInRange(l);
        if (HasFailure()) {
            ADD_FAILURE() << text;
            break;
        }
    }
}

TEST(SettingsStore, UnwritablePlacesAreIgnored)
{
    test::TempHome home;
    // The configuration folder is a plain file: nothing can be read or written there.
    std::filesystem::remove_all(home.ConfigDir());
    std::ofstream(home.ConfigDir()) << "in the way";
    const Loaded l = Load();
    ExpectFirstRunDefaults(l, Now());
    EXPECT_FALSE(SaveSettings(l.settings, l.state));
    EXPECT_TRUE(std::filesystem::is_regular_file(home.ConfigDir()));
}

// The birth moment's four values: a registry without them loads no place, no correction and the
// default 夜子 rule (the cases above); these are the values written, read back and refused.
TEST(SettingsStore, KeepsTheBirthplaceCorrectionAndZiRuleOnceUsed)
{
    test::TempHome home;
    Loaded l = Load();
    l.state.birthPlace = *ParseBirthPlace(u"臺北|121.56|25.04|Asia/Taipei");
    l.state.birthCorrection = BirthCorrection::TrueSolarTime;
    l.settings.ziHourRule = ZiHourRule::NextDay;
    l.settings.defaultBirthPlace = *ParseBirthPlace(u"香港|114.17|22.32|Asia/Hong_Kong");
    ASSERT_TRUE(SaveSettings(l.settings, l.state));
    const std::string text = ReadFile(home);
    EXPECT_NE(text.find("\"ZBirthPlace\"=\"臺北|121.56|25.04|Asia/Taipei\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"ZCorrection\"=dword:00000002"), std::string::npos);
    EXPECT_NE(text.find("\"ZZiRule\"=dword:00000001"), std::string::npos);
    EXPECT_NE(text.find("\"ZHomePlace\"=\"香港|114.17|22.32|Asia/Hong_Kong\""), std::string::npos);

    const Loaded back = Load();
    EXPECT_EQ(back.state.birthPlace, l.state.birthPlace);
    EXPECT_EQ(back.state.birthCorrection, BirthCorrection::TrueSolarTime);
    EXPECT_EQ(back.settings.ziHourRule, ZiHourRule::NextDay);
    EXPECT_EQ(back.settings.defaultBirthPlace, l.settings.defaultBirthPlace);
    EXPECT_EQ(back.settings.reservedOptions, l.settings.reservedOptions);

    // Back to the defaults: the values stay, saying none, and read back as none.
    Loaded none = back;
    none.state.birthPlace = {};
    none.state.birthCorrection = BirthCorrection::None;
    none.settings.ziHourRule = ZiHourRule::SameDay;
    none.settings.defaultBirthPlace = {};
    ASSERT_TRUE(SaveSettings(none.settings, none.state));
    EXPECT_NE(ReadFile(home).find("\"ZCorrection\"=dword:00000000"), std::string::npos);
    const Loaded again = Load();
    EXPECT_FALSE(again.state.birthPlace.IsSet());
    EXPECT_EQ(again.state.birthCorrection, BirthCorrection::None);
    EXPECT_EQ(again.settings.ziHourRule, ZiHourRule::SameDay);
    EXPECT_FALSE(again.settings.defaultBirthPlace.IsSet());
}

TEST(SettingsStore, RefusesDamagedBirthMomentValues)
{
    struct Case {
        std::string values;
        bool placeKept;
        int16_t correction;
        int16_t ziRule;
    };
    const Case cases[] = {
        {"\"ZBirthPlace\"=\"北京|116.41|39.9|Asia/Shanghai\"\n\"ZCorrection\"=dword:00000001\n", true, 1, 0},
        {"\"ZBirthPlace\"=\"北京|116.41|39.9|Asia/Peking\"\n\"ZCorrection\"=dword:00000001\n", false, 0, 0},
        {"\"ZBirthPlace\"=\"北京|316.41|39.9|Asia/Shanghai\"\n\"ZCorrection\"=dword:00000002\n", false, 0, 0},
        {"\"ZBirthPlace\"=\"北京|east|39.9|Asia/Shanghai\"\n", false, 0, 0},
        {"\"ZBirthPlace\"=\"Asia/Shanghai\"\n\"ZCorrection\"=dword:00000002\n", false, 0, 0},
        {"\"ZBirthPlace\"=dword:00000002\n\"ZCorrection\"=dword:00000002\n", false, 0, 0},
        {"\"ZCorrection\"=dword:00000002\n", false, 0, 0},  // a correction needs a place
        {"\"ZBirthPlace\"=\"北京|116.41|39.9|Asia/Shanghai\"\n\"ZCorrection\"=dword:00000003\n", true, 0, 0},
        {"\"ZZiRule\"=dword:00000001\n", false, 0, 1},
        {"\"ZZiRule\"=dword:00000002\n", false, 0, 0},
        {"\"ZZiRule\"=\"1\"\n", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        test::TempHome home;
        WriteValues(home, c.values);
        const Loaded l = Load();
        EXPECT_EQ(l.state.birthPlace.IsSet(), c.placeKept);
        EXPECT_EQ(static_cast<int>(l.state.birthCorrection), c.correction);
        EXPECT_EQ(static_cast<int>(l.settings.ziHourRule), c.ziRule);
    }
}

TEST(SettingsStore, KeepsTheCorrectionANewChartOpensWithBesideTheDefaultBirthplace)
{
    {
        test::TempHome home;
        Loaded l = Load();
        EXPECT_EQ(l.settings.defaultBirthCorrection, BirthCorrection::None);
        ASSERT_TRUE(SaveSettings(l.settings, l.state));
        EXPECT_EQ(ReadFile(home).find("ZHomeCorrection"), std::string::npos) << "never used, never written";

        l.settings.defaultBirthPlace = *ParseBirthPlace(u"臺北|121.56|25.04|Asia/Taipei");
        l.settings.defaultBirthCorrection = BirthCorrection::TrueSolarTime;
        ASSERT_TRUE(SaveSettings(l.settings, l.state));
        EXPECT_NE(ReadFile(home).find("\"ZHomeCorrection\"=dword:00000002"), std::string::npos);
        EXPECT_EQ(Load().settings.defaultBirthCorrection, BirthCorrection::TrueSolarTime);
        // Without a default birthplace the correction is moot: written and read as 0.
        l.settings.defaultBirthPlace = {};
        ASSERT_TRUE(SaveSettings(l.settings, l.state));
        EXPECT_NE(ReadFile(home).find("\"ZHomeCorrection\"=dword:00000000"), std::string::npos);
        EXPECT_EQ(Load().settings.defaultBirthCorrection, BirthCorrection::None);
    }
    const struct {
        const char* values;
        int16_t correction;
    } cases[] = {
        {"\"ZHomePlace\"=\"香港|114.17|22.32|Asia/Hong_Kong\"\n\"ZHomeCorrection\"=dword:00000001\n", 1},
        {"\"ZHomePlace\"=\"香港|114.17|22.32|Asia/Hong_Kong\"\n\"ZHomeCorrection\"=dword:00000003\n", 0},
        {"\"ZHomePlace\"=\"香港|114.17|22.32|Asia/Hong_Kong\"\n\"ZHomeCorrection\"=\"2\"\n", 0},
        {"\"ZHomeCorrection\"=dword:00000002\n", 0},  // a correction needs a place
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        test::TempHome home;
        WriteValues(home, c.values);
        EXPECT_EQ(static_cast<int>(Load().settings.defaultBirthCorrection), c.correction);
    }
}

// The display script: no value until it is changed from 繁體, so a default registry keeps its twelve
// values; once written it stays, saying 繁體 again when changed back.
TEST(SettingsStore, WritesTheDisplayScriptOnlyOnceChanged)
{
    test::TempHome home;
    Loaded l = Load();
    EXPECT_EQ(l.settings.displayScript, DisplayScript::Traditional);
    ASSERT_TRUE(SaveSettings(l.settings, l.state));
    const std::string unchanged = ReadFile(home);
    EXPECT_EQ(unchanged.find("ZScript"), std::string::npos) << unchanged;

    l.settings.displayScript = DisplayScript::Simplified;
    ASSERT_TRUE(SaveSettings(l.settings, l.state));
    EXPECT_NE(ReadFile(home).find("\"ZScript\"=dword:00000001"), std::string::npos);
    EXPECT_EQ(Load().settings.displayScript, DisplayScript::Simplified);

    l.settings.displayScript = DisplayScript::Traditional;
    ASSERT_TRUE(SaveSettings(l.settings, l.state));
    EXPECT_NE(ReadFile(home).find("\"ZScript\"=dword:00000000"), std::string::npos);
    EXPECT_EQ(Load().settings.displayScript, DisplayScript::Traditional);
}

TEST(SettingsStore, ReadsADamagedDisplayScriptAsTraditional)
{
    const std::pair<std::string, DisplayScript> cases[] = {
        {"\"ZScript\"=dword:00000001\n", DisplayScript::Simplified},
        {"\"ZScript\"=dword:00000002\n", DisplayScript::Traditional},
        {"\"ZScript\"=dword:00010001\n", DisplayScript::Simplified},  // the low 16 bits count
        {"\"ZScript\"=dword:0000ffff\n", DisplayScript::Traditional},
        {"\"ZScript\"=\"1\"\n", DisplayScript::Traditional},
    };
    for (const auto& [values, script] : cases) {
        SCOPED_TRACE(values);
        test::TempHome home;
        WriteValues(home, values);
        EXPECT_EQ(Load().settings.displayScript, script);
    }
}

}  // namespace
}  // namespace twf
