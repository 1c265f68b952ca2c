// The reading chart under 简体: the same layout run for run, every text of its own in simplified
// characters, the person's name as typed.

#include <gtest/gtest.h>

#include "model/simplified_text.h"
#include "reading_fixture.h"

namespace twf {
namespace {

using test::ReadingCase;
using test::ReadingCases;
using test::Utf8;

ReadingOptions OptionsOf(const ReadingCase& c)
{
    ReadingOptions options;
    options.flow = c.flow.get();
    options.flightsPalace = static_cast<int16_t>(c.flightsPalace);
    return options;
}

TEST(ReadingSimplified, LaysTheSameChartOutWithItsTextsInSimplifiedCharacters)
{
    const UniformTextMeasure measure;
    const BoxF area{0, 0, 1200, 1200};
    for (const ReadingCase& c : ReadingCases()) {
        SCOPED_TRACE(c.what);
        ChartSettings simplifiedSettings = c.settings;
        simplifiedSettings.displayScript = DisplayScript::Simplified;
        auto traditional = std::make_unique<ReadingDisplayList>();
        auto simplified = std::make_unique<ReadingDisplayList>();
        LayOutReadingChart(c.chart, c.settings, OptionsOf(c), area, measure, *traditional);
        LayOutReadingChart(c.chart, simplifiedSettings, OptionsOf(c), area, measure, *simplified);
        EXPECT_EQ(traditional->script, DisplayScript::Traditional);
        EXPECT_EQ(simplified->script, DisplayScript::Simplified);
        ASSERT_EQ(simplified->Boxes().size(), traditional->Boxes().size());
        ASSERT_EQ(simplified->Lines().size(), traditional->Lines().size());
        ASSERT_EQ(simplified->Texts().size(), traditional->Texts().size());
        int converted = 0, typed = 0;
        for (std::size_t i = 0; i < traditional->Texts().size(); ++i) {
            const ReadingText& t = traditional->Texts()[i];
            const ReadingText& s = simplified->Texts()[i];
            const std::u16string_view before = traditional->TextOf(t), after = simplified->TextOf(s);
            EXPECT_EQ(s.box.left, t.box.left);
            EXPECT_EQ(s.box.top, t.box.top);
            EXPECT_EQ(s.role, t.role);
            EXPECT_EQ(s.typed, t.typed);
            if (t.typed) {
                ++typed;
                EXPECT_EQ(after, c.chart.personName.view());
                continue;
            }
            std::u16string expected(before.size(), u'\0');
            SimplifyText(before, expected);
            EXPECT_EQ(Utf8(after), Utf8(expected));
            for (char16_t ch : after) EXPECT_EQ(SimplifiedCharacter(ch), ch) << Utf8(after);
            if (after != before) ++converted;
        }
        EXPECT_GT(converted, 20);
        EXPECT_EQ(typed, c.chart.personName.empty() ? 0 : 1);
    }
}

TEST(ReadingSimplified, ShowsTheNameAsTypedAndTheWordsOfTheArtSimplified)
{
    ReadingCase c = ReadingCases().back();  // named, with a birthplace and a correction
    c.settings.displayScript = DisplayScript::Simplified;
    auto list = std::make_unique<ReadingDisplayList>();
    LayOutReadingChart(c.chart, c.settings, OptionsOf(c), {0, 0, 1000, 1000}, UniformTextMeasure(), *list);
    bool name = false, place = false;
    for (const ReadingText& run : list->Texts()) {
        const std::string text = Utf8(list->TextOf(run));
        if (text == "司馬長風歐陽明月諸葛青雲上官飛燕東方") name = true;
        if (text.find("乌鲁木齐") != std::string::npos) place = true;  // a place of the program's list
        EXPECT_EQ(text.find("司马"), std::string::npos);
    }
    EXPECT_TRUE(name);
    EXPECT_TRUE(place);
}

}  // namespace
}  // namespace twf
