// The three centre panels: which one a selection calls for and what each draws.

#include <gtest/gtest.h>

#include "painter_fixture.h"
#include "view/centre_panel_painter.h"

namespace twf::test {
namespace {

constexpr Rect kNameRect{63, 84, 134, 320};

TEST(CentrePanel, ChoiceBySelection)
{
    struct Case {
        int level, highlight, decade, year;
        CentrePanel panel;
    };
    const std::vector<Case> cases{
        {0, -1, -1, -1, CentrePanel::Birth},      {0, 4, -1, -1, CentrePanel::PalaceDetail},
        {1, -1, 5, -1, CentrePanel::Period},      {1, -1, -1, -1, CentrePanel::None},
        {2, -1, 5, 7, CentrePanel::Period},       {2, -1, 5, -1, CentrePanel::None},
        {3, -1, 5, 7, CentrePanel::Period},       {3, 11, 5, 7, CentrePanel::PalaceDetail},
        {2, 0, 5, -1, CentrePanel::PalaceDetail},
    };
    for (const Case& c : cases) {
        ChartState chart = MakeChart();
        chart.periodLevel = static_cast<int16_t>(c.level);
        chart.highlightPalace = static_cast<int16_t>(c.highlight);
        chart.selectedDecade = static_cast<int16_t>(c.decade);
        chart.selectedYear = static_cast<int16_t>(c.year);
        EXPECT_EQ(ChooseCentrePanel(chart), c.panel) << c.level << ' ' << c.highlight << ' ' << c.year;

        // The square is filled only when there is a panel, in the panel's colour.
        const RecordingSurface surface = Paint(chart, MakeSettings());
        const RecordedItem* fill = surface.FindRect(RecordedKind::FillRect, kCentreSquare);
        ASSERT_EQ(fill != nullptr, c.panel != CentrePanel::None);
        if (fill == nullptr) continue;
        EXPECT_EQ(fill->colour, c.panel == CentrePanel::PalaceDetail ? P::paleGreen : P::paleCyan);
        const RecordedItem* frame = surface.FindRect(RecordedKind::FrameRect, kCentreSquare);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->colour, P::grey);
    }
}

TEST(BirthPanel, TextsPositionsAndColours)
{
    ChartState chart = MakeChart();
    chart.personName.assign(u"王小明");
    const RecordingSurface surface = Paint(chart, MakeSettings());
    ExpectTexts(surface, {
                             // Board mode.
                             {u"天盤", 150, 174, P::blue},
                             // Lunar date: year column, then day column.
                             {u"甲", 165, 84, P::ochre},
                             {u"子", 165, 96, P::ochre},
                             {u"年", 165, 108, P::ochre},
                             {u"　", 165, 120, P::ochre},
                             {u"　", 165, 132, P::ochre},
                             {u"二", 165, 144, P::ochre},
                             {u"月", 165, 156, P::ochre},
                             {u"十", 152, 84, P::ochre},
                             {u"三", 152, 96, P::ochre},
                             {u"日", 152, 108, P::ochre},
                             {u"巳", 152, 120, P::ochre},
                             {u"時", 152, 132, P::ochre},
                             {u"陽", 152, 144, P::ochre},
                             {u"男", 152, 156, P::ochre},
                             // Gregorian moment, pillars (hour day month year), bureau.
                             {u"新曆1984年", 63, 100, P::blue},
                             {u"3月15日10時", 63, 112, P::blue},
                             {u"癸辛丁甲", 63, 126, P::green},
                             {u"巳丑卯子", 63, 138, P::green},
                             {u"水", 89, 166, P::blue},
                             {u"二", 89, 178, P::blue},
                             {u"局", 89, 190, P::blue},
                             // Body master 火星 (子, fire variant) and life master 貪狼 (by the year's 子).
                             {u"身命", 63, 154, P::black},
                             {u"主主", 63, 166, P::black},
                             {u"火貪", 63, 178, P::black},
                             {u"星狼", 63, 190, P::black},
                             // This year: minor limit 未 (己), decade 巳 (丁), flowing year 甲辰.
                             {u"小大流", 103, 154, P::black},
                             {u"限限年", 103, 166, P::black},
                             {u"己丁甲", 103, 178, P::black},
                             {u"未巳辰", 103, 190, P::black},
                         });
    const RecordedItem* box = surface.FindRect(RecordedKind::FrameRect, Rect{147, 173, 176, 190});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->colour, P::red);
    const RecordedItem* age = surface.FindText(u"41歲", Rect{143, 190, 176, 204});
    ASSERT_NE(age, nullptr);
    EXPECT_EQ(age->align, TextAlign::Right);
    EXPECT_EQ(age->colour, P::black);
    const RecordedItem* name = surface.FindText(u"王小明", kNameRect);
    ASSERT_NE(name, nullptr) << "the name is clipped at x = 134";
    EXPECT_EQ(name->align, TextAlign::Left);
    EXPECT_EQ(name->colour, P::black);
}

TEST(BirthPanel, NoNameLineWithoutAName)
{
    const RecordingSurface surface = Paint(MakeChart(), MakeSettings());
    for (const RecordedItem* t : surface.Of(RecordedKind::DrawText)) EXPECT_NE(t->rect, kNameRect) << Describe(*t);
}

TEST(BirthPanel, LunarMonthAndDayInTwoCharacters)
{
    struct Case {
        int month, day;
        std::u16string_view m1, m2, d1, d2;
    };
    const std::vector<Case> cases{
        {1, 1, u"　", u"一", u"初", u"一"},   {9, 10, u"　", u"九", u"初", u"十"},
        {10, 11, u"　", u"十", u"十", u"一"}, {11, 19, u"十", u"一", u"十", u"九"},
        {12, 20, u"十", u"二", u"二", u"十"}, {5, 21, u"　", u"五", u"廿", u"一"},
        {6, 29, u"　", u"六", u"廿", u"九"},  {7, 30, u"　", u"七", u"三", u"十"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month * 100 + c.day);
        EXPECT_EQ(Str(LunarMonthCharacters(c.month).first), c.m1);
        EXPECT_EQ(Str(LunarMonthCharacters(c.month).second), c.m2);
        ChartState chart = MakeChart();
        chart.lunarMonth = static_cast<int16_t>(c.month);
        chart.lunarDay = static_cast<int16_t>(c.day);
        const RecordingSurface surface = Paint(chart, MakeSettings());
        ExpectTexts(surface, {{c.m1, 165, 132, P::ochre},
                              {c.m2, 165, 144, P::ochre},
                              {c.d1, 152, 84, P::ochre},
                              {c.d2, 152, 96, P::ochre}});
    }
}

TEST(BirthPanel, LeapYinYangAndGender)
{
    struct Case {
        int leap, yearStem, gender;
        std::u16string_view leapMark, yinYang, sex;
    };
    // 庚-first stems: odd 辛 癸 乙 丁 己 are yin.
    const std::vector<Case> cases{
        {0, 4, 0, u"　", u"陽", u"男"},
        {1, 1, 1, u"閏", u"陰", u"女"},
        {1, 0, 0, u"閏", u"陽", u"男"},
        {0, 9, 1, u"　", u"陰", u"女"},
    };
    for (const Case& c : cases) {
        ChartState chart = MakeChart();
        chart.lunarLeap = static_cast<uint8_t>(c.leap);
        chart.yearStem = static_cast<int16_t>(c.yearStem);
        chart.gender = static_cast<int16_t>(c.gender);
        const RecordingSurface surface = Paint(chart, MakeSettings());
        ExpectTexts(surface, {{c.leapMark, 165, 120, P::ochre},
                              {c.yinYang, 152, 144, P::ochre},
                              {c.sex, 152, 156, P::ochre},
                              {StemNames[c.yearStem], 165, 84, P::ochre}});
    }
}

TEST(BirthPanel, MastersByTheirRules)
{
    struct Case {
        int bodyRule, lifeRule, yearBranch, lifePalace;
        std::u16string_view first, second;
    };
    const std::vector<Case> cases{
        {0, 0, 4, 2, u"火貪", u"星狼"},   // 子 year: 火星, 貪狼
        {1, 0, 4, 2, u"鈴貪", u"星狼"},   // 子 year, bell variant
        {1, 1, 4, 2, u"鈴祿", u"星存"},   // life master by the life palace 寅: 祿存
        {1, 0, 10, 2, u"火破", u"星軍"},  // 午 keeps 火星 in both variants
        {0, 1, 0, 9, u"天文", u"梁曲"},   // 申 year 天梁; life palace 酉: 文曲
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.first));
        ChartState chart = MakeChart();
        chart.yearBranch = static_cast<int16_t>(c.yearBranch);
        chart.lifePalace = static_cast<int16_t>(c.lifePalace);
        ChartSettings settings = MakeSettings();
        settings.bodyMasterRule = static_cast<int16_t>(c.bodyRule);
        settings.lifeMasterRule = static_cast<int16_t>(c.lifeRule);
        const RecordingSurface surface = Paint(chart, settings);
        ExpectTexts(surface, {{c.first, 63, 178, P::black}, {c.second, 63, 190, P::black}});
    }
}

TEST(BirthPanel, ThisYearsPeriodsOnlyForAnAgeInsideTheDecades)
{
    struct Case {
        int age, currentDecade;
        bool shown;
        std::u16string_view stems, branches, ageText;
    };
    // decadeStart of the life palace is 2, so ages 1..121 count.
    const std::vector<Case> cases{
        {0, -1, false, {}, {}, {}},
        {-3, -1, false, {}, {}, {}},
        {1, -1, true, u"己　甲", u"未　辰", u"1歲"},
        {41, 5, true, u"己丁甲", u"未巳辰", u"41歲"},
        {121, 1, true, u"己癸甲", u"未丑辰", u"121歲"},
        {122, -1, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        ChartState chart = MakeChart();
        chart.age = static_cast<int16_t>(c.age);
        chart.currentDecade = static_cast<int16_t>(c.currentDecade);
        const RecordingSurface surface = Paint(chart, MakeSettings());
        EXPECT_EQ(surface.FindText(u"小大流", 103, 154) != nullptr, c.shown);
        EXPECT_EQ(surface.FindText(u"限限年", 103, 166) != nullptr, c.shown);
        EXPECT_EQ(surface.TextsAt(103, 178).size(), c.shown ? 1u : 0u);
        EXPECT_EQ(surface.TextsAt(143, 190).size(), c.shown ? 1u : 0u);
        if (!c.shown) continue;
        ExpectTexts(surface, {{c.stems, 103, 178, P::black}, {c.branches, 103, 190, P::black}});
        EXPECT_NE(surface.FindText(c.ageText, Rect{143, 190, 176, 204}), nullptr);
    }
}

TEST(BirthPanel, TrineLinesOfTheLifePalace)
{
    struct Case {
        int life;
        std::vector<std::pair<int, int>> path;  // move, then four lines
    };
    const std::vector<Case> cases{
        {2, {{61, 204}, {177, 176}, {89, 84}, {61, 204}, {178, 83}}},
        {10, {{177, 174}, {89, 84}, {61, 204}, {177, 174}, {60, 114}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        ChartState chart = MakeChart();
        chart.lifePalace = static_cast<int16_t>(c.life);
        const RecordingSurface surface = Paint(chart, MakeSettings());
        const auto moves = surface.Of(RecordedKind::MoveTo);
        const auto lines = surface.Of(RecordedKind::LineTo);
        ASSERT_EQ(moves.size(), 1u);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(std::make_pair(int{moves[0]->x}, int{moves[0]->y}), c.path[0]);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(std::make_pair(int{lines[i]->x}, int{lines[i]->y}), c.path[i + 1]) << i;
            EXPECT_EQ(lines[i]->colour, P::magenta);
        }
    }
}

TEST(BirthPanel, NoTrineLinesWhenHiddenOrAwayFromTheBirthPanel)
{
    ChartSettings hidden = MakeSettings();
    hidden.trineLines = 1;
    ChartState highlighted = MakeChart();
    highlighted.highlightPalace = 4;
    ChartState decade = MakeChart();
    SelectPeriods(decade, 1, 5);
    for (const auto& [chart, settings] :
         {std::pair{MakeChart(), hidden}, std::pair{highlighted, MakeSettings()}, std::pair{decade, MakeSettings()}}) {
        const RecordingSurface surface = Paint(chart, settings);
        EXPECT_TRUE(surface.Of(RecordedKind::LineTo).empty());
    }
}

TEST(PeriodPanel, LinesByLevel)
{
    const ExpectedText natal{u"本命甲子：廉破武陽", 65, 149, P::magenta};
    const std::vector<ExpectedText> decade{
        {u"大限丁巳", 65, 85, P::blue},
        {u"大限丁巳：陰同機巨", 65, 162, P::blue},
    };
    const std::vector<ExpectedText> year{
        {u"流年乙未", 65, 110, P::black},
        {u"流年乙未：機梁紫陰", 65, 175, P::black},
    };
    const ExpectedText month{u"流月丁卯：陰同機巨", 65, 188, P::green};

    for (const int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        ChartState chart = MakeChart();
        SelectPeriods(chart, level, 5, level >= 2 ? 7 : -1, 3);
        const RecordingSurface surface = Paint(chart, MakeSettings());
        ExpectTexts(surface, {natal});
        ExpectTexts(surface, decade);
        EXPECT_NE(surface.FindText(u"32-41歲", Rect{116, 85, 176, 99}), nullptr);
        EXPECT_NE(surface.FindText(u"2015-2024年", Rect{63, 97, 176, 111}), nullptr);
        if (level >= 2) {
            ExpectTexts(surface, year);
            EXPECT_NE(surface.FindText(u"32歲", Rect{116, 110, 176, 124}), nullptr);
            EXPECT_NE(surface.FindText(u"2015年", Rect{63, 122, 176, 136}), nullptr);
        } else {
            EXPECT_TRUE(surface.TextsAt(65, 110).empty());
            EXPECT_TRUE(surface.TextsAt(65, 175).empty());
        }
        if (level == 3) {
            ExpectTexts(surface, {month});
        } else {
            EXPECT_TRUE(surface.TextsAt(65, 188).empty());
        }
        // Right-aligned texts are right-aligned.
        for (const RecordedItem* t : surface.Of(RecordedKind::DrawText)) {
            if (t->rect.right != 176) continue;
            EXPECT_EQ(t->align, TextAlign::Right) << Describe(*t);
        }
    }
}

TEST(PeriodPanel, MonthLevelWithoutAYearStillPaintsWhatItHas)
{
    // Level 3 with no year or decade selected reads no period array out of range.
    ChartState chart = MakeChart();
    SelectPeriods(chart, 3, 5, -1, 3);
    chart.selectedDecade = -1;
    const RecordingSurface surface = Paint(chart, MakeSettings());
    EXPECT_NE(surface.FindText(u"本命甲子：廉破武陽", 65, 149), nullptr);
    EXPECT_NE(surface.FindText(u"流月丁卯：陰同機巨", 65, 188), nullptr);
    EXPECT_TRUE(surface.TextsAt(65, 85).empty());
    EXPECT_TRUE(surface.TextsAt(65, 110).empty());
}

// 午 (position 6) with seventeen stars: the main stars 0..13, then 天馬 文昌 文曲; 太陽 takes 化祿.
ChartState SeventeenStarChart()
{
    ChartState chart = MakeChart();
    for (int star = 0; star < 17; ++star) Place(chart, star, 6, star == 2 ? 28 : -1);
    chart.highlightPalace = 6;
    chart.ziDou = 6;
    return chart;
}

TEST(PalaceDetailPanel, SeventeenStarsWithNamesMarksAndTransformation)
{
    ChartSettings settings = MakeSettings();
    settings.brightnessDisplay = 1;
    const RecordingSurface surface = Paint(SeventeenStarChart(), settings);
    // 中州 at 午: 紫 廟, 機 廟, 陽 廟, 武 旺, 同 陷, 廉 平, 府 旺, 陰 陷, 貪 旺; 化祿 at 午 平.
    ExpectTexts(surface, {
                             {u"紫", 166, 83, P::blue},
                             {u"微", 166, 95, P::blue},
                             {u"廟", 166, 107, P::ochre},
                             {u"天", 153, 83, P::blue},
                             {u"機", 153, 95, P::blue},
                             {u"廟", 153, 107, P::ochre},
                             {u"太", 140, 83, P::blue},
                             {u"陽", 140, 95, P::blue},
                             {u"廟", 140, 107, P::ochre},
                             {u"祿", 140, 119, P::red},
                             {u"平", 140, 131, P::ochre},
                             {u"武", 127, 83, P::blue},
                             {u"旺", 127, 107, P::ochre},
                             {u"同", 114, 95, P::blue},
                             {u"陷", 114, 107, P::ochre},
                             {u"貪", 62, 83, P::blue},
                             {u"狼", 62, 95, P::blue},
                             {u"旺", 62, 107, P::ochre},
                             // Stars 9..16: names only.
                             {u"巨", 166, 144, P::blue},
                             {u"門", 166, 156, P::blue},
                             {u"七", 127, 144, P::blue},
                             {u"殺", 127, 156, P::blue},
                             {u"天", 101, 144, P::black},
                             {u"馬", 101, 156, P::black},
                             {u"文", 75, 144, P::black},
                             {u"曲", 75, 156, P::black},
                             // The palace: branch, stem, full role name, body palace, 子斗.
                             {u"午", 166, 182, P::green},
                             {u"戊", 166, 170, P::blue},
                             {u"事", 154, 170, P::magenta},
                             {u"業", 154, 182, P::magenta},
                             {u"身", 142, 170, P::magenta},
                             {u"宮", 142, 182, P::magenta},
                             {u"子", 62, 144, P::magenta},
                             {u"斗", 62, 156, P::magenta},
                             // Series stars: 歲建 大耗, 將星 災煞, 博士 飛廉.
                             {u"大", 74, 170, P::green},
                             {u"耗", 74, 182, P::green},
                             {u"災", 86, 170, P::green},
                             {u"煞", 86, 182, P::green},
                             {u"飛", 62, 170, P::green},
                             {u"廉", 62, 182, P::green},
                         });
    const RecordedItem* box = surface.FindRect(RecordedKind::FillRect, Rect{140, 121, 151, 132});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->colour, P::markYellow);
    EXPECT_EQ(surface.Of(RecordedKind::FillRect).size(), 5u)
        << "strip, background, the mark box of the cell, the panel, the mark box of the panel";

    // Nine marked columns and eight unmarked ones: 9 marks at y 107, none under the second rows.
    int marks = 0;
    for (const RecordedItem* t : surface.Of(RecordedKind::DrawText)) {
        if (t->rect.top == 107) ++marks;
        EXPECT_NE(t->rect.top, 168) << Describe(*t);
    }
    EXPECT_EQ(marks, 9);
    int secondRow = 0;
    for (int i = 0; i < 8; ++i) secondRow += static_cast<int>(surface.TextsAt(166 - 13 * i, 144).size());
    EXPECT_EQ(secondRow, 8);

    const RecordedItem* decade = surface.FindText(u"42-51", Rect{98, 170, 142, 184});
    ASSERT_NE(decade, nullptr);
    EXPECT_EQ(decade->align, TextAlign::Centre);
    const RecordedItem* stage = surface.FindText(u"病", Rect{98, 182, 142, 196});
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->colour, P::ochre);
    EXPECT_EQ(ReadGlyphs(surface, 62, 240, 197), (GlyphRun{62, "7 19 31 43 55 67 79 91", DigitSet::Black}));
}

TEST(PalaceDetailPanel, ElementsInPlaceOfBrightnessAndTheTransformationsOwnMark)
{
    ChartState chart = SeventeenStarChart();
    chart.showElements = 1;
    const RecordingSurface surface = Paint(chart, MakeSettings());
    // 紫 code 8 土 black, 太陽 code 4 火 red; 化祿 code 8 土 black.
    ExpectTexts(surface, {{u"土", 166, 107, P::black},
                          {u"火", 140, 107, P::red},
                          {u"祿", 140, 119, P::red},
                          {u"土", 140, 131, P::black}});
}

TEST(PalaceDetailPanel, MinorLimitAgesAndOtherPalaces)
{
    struct Case {
        int first;
        std::string text;
    };
    const std::vector<Case> cases{{12, "12 24 36 48 60 72 84 96"}, {1, "1 13 25 37 49 61 73 85"}};
    for (const Case& c : cases) {
        ChartState chart = MakeChart();
        chart.highlightPalace = 1;  // 丑: neither the body palace nor 子斗
        chart.minorLimitAge[1] = static_cast<int16_t>(c.first);
        const RecordingSurface surface = Paint(chart, MakeSettings());
        EXPECT_EQ(ReadGlyphs(surface, 62, 240, 197), (GlyphRun{62, c.text, DigitSet::Black}));
        // Blanks leave gaps: no dash glyph is copied.
        for (const RecordedItem* b : surface.Of(RecordedKind::CopyBitmap)) {
            if (b->rect.top != 197) continue;
            EXPECT_NE(b->srcX, GlyphStrip::blackDigitsX + 50) << Describe(*b);
        }
        EXPECT_TRUE(surface.TextsAt(142, 170).empty());
        EXPECT_TRUE(surface.TextsAt(62, 144).empty());
        EXPECT_NE(surface.FindText(u"兄", 154, 170), nullptr);
        EXPECT_NE(surface.FindText(u"弟", 154, 182), nullptr);
    }
    // Ages from 12 end 24 glyph widths right of x = 62: the last digit at 62 + 5·22.
    ChartState chart = MakeChart();
    chart.highlightPalace = 1;
    chart.minorLimitAge[1] = 12;
    const RecordingSurface surface = Paint(chart, MakeSettings());
    EXPECT_EQ(surface.Of(RecordedKind::CopyBitmap).back()->rect.left, 62 + 5 * 22);
}

}  // namespace
}  // namespace twf::test
