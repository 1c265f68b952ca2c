#include "model/simplified_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "model/messages.h"
#include "model/simplified_tables.h"
#include "model/vocabulary.h"

namespace twf {
namespace {

std::u16string Simplified(std::u16string_view text)
{
    std::u16string out(text.size(), u'\0');
    out.resize(SimplifyText(text, out));
    return out;
}

// The first character of `text` that the character map would still change, or none.
std::optional<char16_t> Unconverted(std::u16string_view text)
{
    for (char16_t c : text)
        if (SimplifiedCharacter(c) != c) return c;
    return std::nullopt;
}

std::string Utf8(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TEST(SimplifiedTables, AreSortedOneForOneAndConvertNoFurther)
{
    const auto byText = [](const SimplifiedPair& a, const SimplifiedPair& b) { return a.traditional < b.traditional; };
    EXPECT_TRUE(std::adjacent_find(SimplifiedTexts.begin(), SimplifiedTexts.end(), [&](const auto& a, const auto& b) {
                    return !byText(a, b);
                }) == SimplifiedTexts.end());
    EXPECT_TRUE(std::is_sorted(SimplifiedPhrases.begin(), SimplifiedPhrases.end(), byText));
    EXPECT_TRUE(std::adjacent_find(SimplifiedCharacters.begin(), SimplifiedCharacters.end(),
                                   [](const auto& a, const auto& b) { return a.traditional >= b.traditional; }) ==
                SimplifiedCharacters.end());
    for (const auto& pairs : {SimplifiedTexts, SimplifiedPhrases})
        for (const SimplifiedPair& p : pairs) {
            SCOPED_TRACE(Utf8(p.traditional));
            EXPECT_EQ(p.simplified.size(), p.traditional.size());
            EXPECT_NE(p.simplified, p.traditional);
            // What is shown in simplified characters is not converted a second time.
            EXPECT_EQ(Unconverted(p.simplified), std::nullopt);
        }
    for (const SimplifiedCharacterPair& c : SimplifiedCharacters) {
        EXPECT_NE(c.simplified, c.traditional);
        EXPECT_EQ(SimplifiedCharacter(c.simplified), c.simplified) << Utf8(std::u16string(1, c.traditional));
    }
}

// The names of the art under 简体: every entry of every table has its simplified form, and the
// entries that are the same in both scripts stay as they are.
TEST(SimplifiedText, ConvertsEveryNameOfTheArt)
{
    std::vector<Text> names;
    const auto add = [&](const auto& table) { names.insert(names.end(), table.begin(), table.end()); };
    add(StemNames);
    add(BranchNames);
    add(ZodiacNames);
    add(PalaceRoleShort);
    add(PalaceRoleFullFirst);
    add(PalaceRoleFullSecond);
    add(PalaceRoleFull);
    add(BureauElementNames);
    add(BureauNumberNames);
    add(Numerals);
    add(BoardModeNames);
    add(BrightnessWords);
    add(SymbolPalette);
    add(LifeMasterFirst);
    add(LifeMasterSecond);
    add(LifeMasterNames);
    add(BodyMasterFirst[0]);
    add(BodyMasterFirst[1]);
    add(BodyMasterSecond);
    add(BodyMasterNames[0]);
    add(BodyMasterNames[1]);
    for (const StarInfo& star : StarCatalogue) {
        for (Text t : {star.shortName, star.fullFirst, star.fullSecond, star.fullName}) names.push_back(t);
    }
    for (Text message : {kConversionFailedMessage, kLeapTwelfthMessage, kDatabaseErrorMessage})
        names.push_back(message);
    for (Text name : names) {
        SCOPED_TRACE(Utf8(name));
        const Text shown = FixedTextIn(name, DisplayScript::Simplified);
        EXPECT_EQ(Unconverted(shown), std::nullopt)
            << "still traditional: regenerate src/model/simplified_tables.cpp with "
               "tools/simplified/generate_simplified_tables.py";
        EXPECT_EQ(shown.size(), name.size());
        EXPECT_EQ(Simplified(name), shown);  // character by character gives the same
        EXPECT_EQ(FixedTextIn(name, DisplayScript::Traditional).data(), name.data());
    }
}

TEST(SimplifiedText, GivesTheReviewedForms)
{
    const std::pair<Text, Text> cases[] = {
        {u"天機", u"天机"},  // a main star
        {u"祿存", u"禄存"},
        {u"紫微", u"紫微"},  // the same in both scripts
        {u"閑", u"闲"},      // a brightness word
        {u"交友", u"交友"},  // the school's palace names stay its own
        {u"事業", u"事业"},
        {u"台輔", u"台辅"},  // 台 stays 台
        {u"關於紫微斗數", u"关于紫微斗数"},
        {u"後一時辰", u"后一时辰"},
        {u"新曆轉換農曆失敗", u"新历转换农历失败"},
        {u"數據庫錯誤", u"数据库错误"},
        {u"閏十二月只可作十二月計", u"闰十二月只可作十二月计"},
    };
    for (const auto& [traditional, simplified] : cases) {
        SCOPED_TRACE(Utf8(traditional));
        EXPECT_EQ(FixedTextIn(traditional, DisplayScript::Simplified), simplified);
        EXPECT_EQ(Simplified(traditional), simplified);
    }
    EXPECT_EQ(FindSimplifiedText(u"紫微"), std::nullopt);  // nothing to change: not in the table
}

// Texts composed at run time go character by character, with the reviewed phrases.
TEST(SimplifiedText, ConvertsComposedTexts)
{
    const std::pair<Text, Text> cases[] = {
        {u"新曆1984年", u"新历1984年"},
        {u"12月4日23時", u"12月4日23时"},
        {u"大限甲子：廉破武陽", u"大限甲子：廉破武阳"},
        {u"36-45歲", u"36-45岁"},
        {u"乾造", u"乾造"},              // 乾 of the art stays 乾
        {u"乾燥的乾造", u"干燥的乾造"},  // a reviewed phrase
        {u"", u""},
    };
    for (const auto& [traditional, simplified] : cases) {
        SCOPED_TRACE(Utf8(traditional));
        EXPECT_EQ(Simplified(traditional), simplified);
        EXPECT_EQ(TextInScript<32>(traditional, DisplayScript::Simplified).view(), simplified);
        EXPECT_EQ(TextInScript<32>(traditional, DisplayScript::Traditional).view(), traditional);
    }
}

TEST(SimplifiedText, CutsATextThatDoesNotFit)
{
    std::array<char16_t, 3> out{};
    EXPECT_EQ(SimplifyText(u"新曆1984年", out), 3u);
    EXPECT_EQ(std::u16string_view(out.data(), 3), u"新历1");
    EXPECT_EQ(SimplifyText(u"乾燥乾燥", std::span<char16_t>(out).first(3)), 3u);
    EXPECT_EQ(std::u16string_view(out.data(), 3), u"干燥干");
    EXPECT_EQ(TextInScript<4>(u"後一時辰之後", DisplayScript::Simplified).view(), u"后一时辰");
}

TEST(SimplifiedText, FindsAPartInEitherScript)
{
    struct Case {
        Text text, part;
        bool found;
    };
    const Case cases[] = {
        {u"張三豐", u"张", true},      // typed in traditional, searched in simplified
        {u"张三丰", u"張三豐", true},  // and the other way round
        {u"張三豐", u"三豐", true},     {u"張三豐", u"张四", false},
        {u"陳", u"陳大文", false},   // a longer part is never found
        {u"Lee 李", u"lee", false},  // letters keep their case
        {u"備註：臺北", u"台北", true}, {u"任何", u"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.text) + " / " + Utf8(c.part));
        EXPECT_EQ(ContainsInEitherScript(c.text, c.part), c.found);
    }
}

}  // namespace
}  // namespace twf
