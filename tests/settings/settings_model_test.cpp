#include "settings/settings_model.h"

#include <gtest/gtest.h>

#include <random>

#include "model/vocabulary.h"

namespace twf {
namespace {

constexpr std::u16string_view kZhongzhouText = u"236492GFB063D9785D321B0741F57419872138BG1000000000000000";
constexpr std::u16string_view kGeneralText = u"237492GFB0P3D9785D321B0741F5741987Q138BG2110010000000000";
constexpr std::u16string_view kDefaultFlagsText = u"111111111111111111111111111111111111111015545555";

TEST(SettingsEncoding, DefaultSetsEncodeAsStored)
{
    EXPECT_EQ(EncodeSettings(ZhongzhouDefaults), kZhongzhouText);
    EXPECT_EQ(EncodeSettings(GeneralDefaults), kGeneralText);
    EXPECT_EQ(EncodeSettings(DefaultStarFlags), kDefaultFlagsText);
    EXPECT_EQ(DecodeOptions(kZhongzhouText), ZhongzhouDefaults);
    EXPECT_EQ(DecodeOptions(kGeneralText), GeneralDefaults);
    EXPECT_EQ(DecodeStarFlags(kDefaultFlagsText), DefaultStarFlags);
}

TEST(SettingsEncoding, AlphabetBothWays)
{
    for (int n = 0; n < 36; ++n) {
        EXPECT_EQ(DecodeSettingsCharacter(EncodeSettingsValue(n)), n);
    }
    EXPECT_EQ(EncodeSettingsValue(35), u'Z');
    EXPECT_EQ(EncodeSettingsValue(10), u'A');
    for (char16_t c : {u'a', u'z', u'#', u' ', u'\0', u'０', u'\xD800'})
        EXPECT_FALSE(DecodeSettingsCharacter(c)) << int(c);
    EXPECT_EQ(EncodeSettingsValue(36), u'0');
    EXPECT_EQ(EncodeSettingsValue(-1), u'0');
}

TEST(SettingsEncoding, OptionTextsOfOtherLengths)
{
    // 40 characters: the transformation table from the text, every option 0.
    const std::u16string forty(kGeneralText.substr(0, 40));
    const PackedOptions fromForty = DecodeOptions(forty);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(fromForty[i], GeneralDefaults[i]) << i;
    for (int i = 40; i < kPackedOptionCount; ++i) EXPECT_EQ(fromForty[i], 0) << i;
    // Characters past 55 are ignored; an empty text gives all zeros.
    EXPECT_EQ(DecodeOptions(std::u16string(kGeneralText) + u"ZZZZ"), GeneralDefaults);
    EXPECT_EQ(DecodeOptions(u""), PackedOptions{});
    // Star flags count only at exactly 48 characters.
    EXPECT_FALSE(DecodeStarFlags(kDefaultFlagsText.substr(0, 47)));
    EXPECT_FALSE(DecodeStarFlags(std::u16string(kDefaultFlagsText) + u"0"));
    EXPECT_FALSE(DecodeStarFlags(u""));
}

TEST(SettingsEncoding, UnusableCharactersKeepTheDefaultOfTheirEntry)
{
    struct Case {
        int index;
        char16_t c;
    };
    const Case options[] = {
        {0, u'R'},                           // StarId 27 cannot take a transformation
        {3, u'z'},                           // not in the alphabet
        {40, u'3'},                          // leapMonthRule has 0..2
        {41, u'2'}, {46, u'Z'}, {47, u'3'},  // three brightness schools
        {50, u'#'},
    };
    for (const Case& c : options) {
        std::u16string text(kGeneralText);
        text[c.index] = c.c;
        const PackedOptions packed = DecodeOptions(text);
        for (int i = 0; i < kPackedOptionCount; ++i)
            EXPECT_EQ(packed[i], i == c.index ? ZhongzhouDefaults[i] : GeneralDefaults[i]) << c.index << " " << i;
    }
    // Reserved entries keep whatever the alphabet gives.
    std::u16string reserved(kGeneralText);
    reserved[55] = u'Z';
    EXPECT_EQ(DecodeOptions(reserved)[55], 35);

    const Case flags[] = {{0, u'2'}, {38, u'a'}, {39, u'8'}, {47, u'Z'}, {45, u'-'}};
    for (const Case& c : flags) {
        std::u16string text(48, u'0');
        text[c.index] = c.c;
        const auto packed = DecodeStarFlags(text);
        ASSERT_TRUE(packed);
        for (int i = 0; i < kPackedStarFlagCount; ++i)
            EXPECT_EQ((*packed)[i], i == c.index ? DefaultStarFlags[i] : 0) << c.index << " " << i;
    }
}

TEST(SettingsPacking, FieldsSitAtTheirEntries)
{
    ChartSettings s;
    UnpackOptions(GeneralDefaults, s);
    EXPECT_EQ(s.fourTransformations[0][0], 2);   // 庚 化祿 太陽
    EXPECT_EQ(s.fourTransformations[2][2], 25);  // 壬 化科 左輔
    EXPECT_EQ(s.fourTransformations[8][2], 26);  // 戊 化科 右弼
    EXPECT_EQ(s.fourTransformations[9][3], 16);  // 己 化忌 文曲
    EXPECT_EQ(s.leapMonthRule, LeapMonthRule::NextMonth);
    EXPECT_EQ(s.shangShiRule, 1);
    EXPECT_EQ(s.bodyMasterRule, 1);
    EXPECT_EQ(s.brightnessDisplay, 0);
    EXPECT_EQ(s.trineLines, 0);
    EXPECT_EQ(s.lifeMasterRule, 1);
    EXPECT_EQ(s.decadeStartRule, 0);
    EXPECT_EQ(s.brightnessSchool, 0);

    // Distinct values everywhere show which field goes to which entry.
    PackedOptions packed{};
    for (int i = 0; i < 40; ++i) packed[i] = static_cast<int16_t>(i % 27);
    const int16_t options[8] = {2, 1, 0, 1, 0, 1, 1, 2};
    for (int i = 0; i < 8; ++i) packed[40 + i] = options[i];
    for (int i = 48; i < 56; ++i) packed[i] = static_cast<int16_t>(i - 40);
    ChartSettings t;
    UnpackOptions(packed, t);
    EXPECT_EQ(t.fourTransformations[6][1], 25);
    EXPECT_EQ(t.leapMonthRule, LeapMonthRule::NextMonth);
    EXPECT_EQ(t.shangShiRule, 1);
    EXPECT_EQ(t.bodyMasterRule, 0);
    EXPECT_EQ(t.brightnessDisplay, 1);
    EXPECT_EQ(t.trineLines, 0);
    EXPECT_EQ(t.lifeMasterRule, 1);
    EXPECT_EQ(t.decadeStartRule, 1);
    EXPECT_EQ(t.brightnessSchool, 2);
    EXPECT_EQ(t.reservedOptions[7], 15);
    EXPECT_EQ(PackOptions(t), packed);

    PackedStarFlags flags{};
    for (int i = 0; i < 39; ++i) flags[i] = static_cast<int16_t>(i % 2);
    for (int i = 0; i < 9; ++i) flags[39 + i] = static_cast<int16_t>(7 - i % 8);
    UnpackStarFlags(flags, t);
    EXPECT_EQ(t.showStar[0], 0);
    EXPECT_EQ(t.showStar[37], 1);
    EXPECT_EQ(t.brightnessSymbol[0], 7);
    EXPECT_EQ(t.brightnessSymbol[8], 7);
    EXPECT_EQ(PackStarFlags(t), flags);
}

TEST(SettingsPacking, RandomValidSetsRoundTrip)
{
    std::mt19937 random(42);
    for (int round = 0; round < 200; ++round) {
        PackedOptions options{};
        for (int i = 0; i < kPackedOptionCount; ++i)
            options[i] = static_cast<int16_t>(random() % (PackedOptionLimits[i] + 1));
        PackedStarFlags flags{};
        for (int i = 0; i < kPackedStarFlagCount; ++i)
            flags[i] = static_cast<int16_t>(random() % (PackedStarFlagLimits[i] + 1));
        ChartSettings s;
        UnpackOptions(options, s);
        UnpackStarFlags(flags, s);
        ASSERT_EQ(PackOptions(s), options);
        ASSERT_EQ(PackStarFlags(s), flags);
        ASSERT_EQ(DecodeOptions(EncodeSettings(options)), options);
        ASSERT_EQ(DecodeStarFlags(EncodeSettings(flags)), flags);
    }
}

TEST(SettingsPacking, UnpackingNeverLeavesAFieldOutOfRange)
{
    PackedOptions options;
    options.fill(-1);
    options[5] = 27;
    options[40] = 3;
    options[47] = 99;
    ChartSettings s;
    UnpackOptions(options, s);
    EXPECT_EQ(PackOptions(s), ZhongzhouDefaults);
    PackedStarFlags flags;
    flags.fill(8);
    UnpackStarFlags(flags, s);
    EXPECT_EQ(PackStarFlags(s), DefaultStarFlags);
}

TEST(SettingsDefaults, RangesAndDifferences)
{
    for (int i = 0; i < kPackedOptionCount; ++i) {
        EXPECT_TRUE(IsValidOption(i, GeneralDefaults[i])) << i;
        EXPECT_TRUE(IsValidOption(i, ZhongzhouDefaults[i])) << i;
        const bool differs = GeneralDefaults[i] != ZhongzhouDefaults[i];
        const bool expected = i == 2 || i == 10 || i == 34 || i == 40 || i == 41 || i == 42 || i == 45;
        EXPECT_EQ(differs, expected) << i;
    }
    EXPECT_EQ(ZhongzhouDefaults[2], 6);   // 天府
    EXPECT_EQ(ZhongzhouDefaults[34], 2);  // 太陽
    for (int i = 0; i < 9; ++i) EXPECT_EQ(DefaultStarFlags[kPackedFirstSymbol + i], DefaultBrightnessSymbols[i]);
}

TEST(ApplySettings, PicksTheBrightnessTableAndSymbols)
{
    for (int school : {0, 1, 2, 3, -1, 100}) {
        ChartSettings s;
        s.brightnessSchool = static_cast<int16_t>(school);
        ApplySettings(s);
        const int expected = school == 1 || school == 2 ? school : 0;
        for (int id = 0; id < kBrightnessStars; ++id)
            ASSERT_EQ(s.activeBrightness[id], BrightnessTables[expected][id]) << school << " " << id;
    }
    ChartSettings s;
    UnpackStarFlags(DefaultStarFlags, s);
    s.brightnessSymbol[2] = 3;
    s.brightnessSymbol[3] = 9;  // out of range: the level's default symbol
    s.brightnessSymbol[6] = -2;
    ApplySettings(s);
    const Text expected[9] = {u"◎", u"○", u"╳", u"\u3000", u"●", u"\u3000", u"\u3000", u"\u3000", u"\u3000"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(s.brightnessSymbolText[i], expected[i]) << i;
}

TEST(StarColour, ByClassInColourModeAndBlackOtherwise)
{
    ChartSettings colour;
    colour.colourMode = 1;
    ChartSettings mono;
    mono.colourMode = 0;
    struct Case {
        int id;
        Rgb colour;
    };
    const Case cases[] = {
        {0, kStarBlue},   {13, kStarBlue},  {14, kStarBlack},  {18, kStarBlack},  {19, kStarRed},
        {24, kStarRed},   {25, kStarBlack}, {27, kStarBlack},  {31, kStarBlack},  {32, kStarGreen},
        {70, kStarGreen}, {71, kStarGreen}, {118, kStarGreen}, {119, kStarBlack}, {-1, kStarBlack},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StarColour(c.id, colour), c.colour) << c.id;
        EXPECT_EQ(StarColour(c.id, mono), kStarBlack) << c.id;
    }
    EXPECT_EQ(kStarGreen, (Rgb{0, 150, 0}));
}

}  // namespace
}  // namespace twf
