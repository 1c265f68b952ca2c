// The printed sheet's texts for pinned charts and its layout on paper, without a printer: every
// paper and orientation keeps its texts inside the margins, apart from each other and off the
// chart; page two's sections flow into columns and pages; long texts wrap.

#include "view/chart_sheet_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calendar/birth_place_description.h"
#include "calendar/birth_place_text.h"
#include "calendar/places.h"
#include "engine/flow_query.h"
#include "engine/flow_search.h"
#include "engine/flows.h"
#include "engine/recompute.h"
#include "platform/clock.h"
#include "platform/utf8.h"
#include "settings/settings_model.h"
#include "support/moments.h"
#include "view/analysis_panel_rules.h"
#include "view/chart_sheet_content.h"
#include "view/flow_search_text.h"
#include "view/sheet_options.h"

namespace twf {
namespace {

using test::Moment;

// Widths as a CJK face sets them: a full em for a Chinese character, half an em for the rest.
using FixedMeasure = UniformTextMeasure;

ChartSettings Defaults()
{
    ChartSettings s;
    UnpackOptions(ZhongzhouDefaults, s);
    UnpackStarFlags(DefaultStarFlags, s);
    ApplySettings(s);
    return s;
}

std::string Utf8(std::u16string_view text) { return ToUtf8(text); }

// A woman born 1990-07-15 14:40 in 北京, where the clocks kept daylight saving that summer, cast for
// true solar time; her flows on 2026-03-10 08:20; printed on 2025-12-18.
class ChartSheet : public ::testing::Test {
protected:
    ChartSettings settings = Defaults();
    ChartState state{};
    FixedClock clock{Moment(2025, 12, 18, 9, 0)};
    RecordingMessageBox messages;
    Flow flow;
    FixedMeasure measure;

    void SetUp() override
    {
        state.birthTime = Moment(1990, 7, 15, 14, 40);
        state.gender = 1;
        state.personName.assign(u"林美華");
        const Place* beijing = FindPlace(u"北京");
        ASSERT_NE(beijing, nullptr);
        state.birthPlace = *BirthPlaceOf(*beijing);
        state.birthCorrection = BirthCorrection::TrueSolarTime;
        ASSERT_TRUE(Recompute(state, settings, clock, messages, state.birthTime));
        ASSERT_TRUE(ComputeFlow(state, settings, Moment(2026, 3, 10, 8, 20), flow));
    }

    SheetContent Content() const { return BuildSheetContent(state, settings, true, flow, clock.Now()); }
};

std::u16string ValueOf(const std::vector<SheetField>& fields, std::u16string_view label)
{
    for (const SheetField& f : fields)
        if (f.label == label) return f.value;
    return u"(no field " + std::u16string(label) + u")";
}

TEST_F(ChartSheet, TheHeadingNamesThePersonAndBothMomentsOfTheBirth)
{
    const SheetContent c = Content();
    EXPECT_EQ(Utf8(c.name), "林美華");
    EXPECT_EQ(Utf8(ValueOf(c.person, u"性別")), "陽女");  // 庚午 year: 庚 is yang
    // 1990-07-15 is the 23rd of the leap fifth month of 庚午 (閏五月 began on 1990-06-23, Hong Kong
    // Observatory's tables); the cast moment, about 13:20, lies in the 未 hour. The day 辛巳 is 37
    // days before 戊午 (2000-01-01); 辛 days start at 戊子, so 未 is 乙未.
    EXPECT_EQ(Utf8(ValueOf(c.person, u"農曆")), "庚午年閏五月廿三 未時");
    EXPECT_EQ(Utf8(ValueOf(c.person, u"四柱")), "庚午年　癸未月　辛巳日　乙未時");
    EXPECT_EQ(Utf8(ValueOf(c.birth, u"出生")), "1990年7月15日 14時40分（夏令）");
    EXPECT_EQ(ValueOf(c.birth, u"出生地"), DescribeBirthPlace(state.birthPlace));
    // Daylight saving (−60), 3.6° west of the zone's meridian (−14) and the equation of time in
    // mid-July (−6): about 80 minutes earlier.
    ASSERT_NEAR(state.correctionMinutes, -80, 1);
    const SystemTime& cast = state.castTime;
    EXPECT_EQ(Utf8(ValueOf(c.birth, u"起盤")), "1990年7月15日 " + std::to_string(cast.hour) + "時" +
                                                   std::to_string(cast.minute) + "分　真太陽時 −" +
                                                   std::to_string(-state.correctionMinutes) + "分");
    EXPECT_EQ(Utf8(c.printed), "列印日期：2025年12月18日");
    EXPECT_EQ(Utf8(c.settingsLine), "命盤設定：" + Utf8(SettingsLine(state, settings)));
    EXPECT_NE(Utf8(c.program).find("紫微斗數"), std::string::npos);
    EXPECT_NE(Utf8(c.program).find("Tarnwickfold"), std::string::npos);
}

TEST_F(ChartSheet, AChartWithoutANameIsUnnamedAndOneThatFailedShowsTheCalendarsMessage)
{
    state.personName.clear();
    SheetContent c = Content();
    EXPECT_EQ(Utf8(c.name), "未命名");
    EXPECT_EQ(c.pageTwo.size(), 3u);

    c = BuildSheetContent(state, settings, false, flow, clock.Now());
    EXPECT_EQ(Utf8(ValueOf(c.person, u"農曆")), "新曆轉換農曆失敗");
    EXPECT_EQ(Utf8(ValueOf(c.person, u"性別")), "女");
    EXPECT_TRUE(c.pageTwo.empty());
}

TEST_F(ChartSheet, PageTwoHoldsTheFlowsTheFlightsAndTheTrinesAsThePanelHasThem)
{
    state.highlightPalace = 4;
    const SheetContent c = Content();
    ASSERT_EQ(c.pageTwo.size(), 3u);

    const SheetSection& flows = c.pageTwo[0];
    EXPECT_EQ(Utf8(flows.title), "運限");
    ASSERT_EQ(flows.lines.size(), 1u);
    EXPECT_EQ(Utf8(flows.lines[0]).rfind("時刻　2026年3月10日 8時20分　農曆丙午年", 0), 0u) << Utf8(flows.lines[0]);
    const FlowRows rows = BuildFlowRows(state, flow);
    ASSERT_EQ(flows.table.rows.size(), rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(flows.table.rows[k][0], rows[k].level);
        EXPECT_EQ(flows.table.rows[k][1], rows[k].value);
        EXPECT_EQ(flows.table.rows[k][2], rows[k].palace);
        EXPECT_EQ(flows.table.rows[k][3], rows[k].stars);
    }
    EXPECT_EQ(Utf8(flows.table.rows[5][0]), "流時");  // down to the hour

    const SheetSection& flights = c.pageTwo[1];
    EXPECT_EQ(Utf8(flights.title), "宮干四化");
    ASSERT_EQ(flights.table.head.size(), FlightColumnTitles.size());
    ASSERT_EQ(flights.table.rows.size(), 12u);
    const FlightRows flightRows = BuildFlightRows(state, settings);
    for (std::size_t k = 0; k < 12; ++k) {
        EXPECT_EQ(flights.table.rows[k][0], flightRows[k].role);
        EXPECT_EQ(flights.table.rows[k][1], flightRows[k].stem);
        for (std::size_t t = 0; t < 4; ++t) {  // the star, then where the panel says it lands
            const std::u16string& cell = flights.table.rows[k][2 + t];
            EXPECT_TRUE(cell.ends_with(u"→" + flightRows[k].targets[t])) << Utf8(cell);
        }
        EXPECT_EQ(flights.table.rows[k][6], flightRows[k].strikes);
    }
    // 命宮 of this chart is 子 with the stem 戊: 貪狼 化祿, 太陰 化權, 右弼 化科, 天機 化忌 (中州).
    EXPECT_EQ(Utf8(flights.table.rows[0][0]), "命宮");
    EXPECT_EQ(Utf8(flights.table.rows[0][1]), "戊");
    EXPECT_EQ(Utf8(flights.table.rows[0][2]).rfind("貪狼→", 0), 0u);
    EXPECT_EQ(Utf8(flights.table.rows[0][3]).rfind("太陰→", 0), 0u);
    EXPECT_EQ(Utf8(flights.table.rows[0][5]).rfind("天機→", 0), 0u);

    const SheetSection& trines = c.pageTwo[2];
    EXPECT_EQ(Utf8(trines.title), "三方四正");
    const TrineEntries entries = BuildTrineEntries(state, settings);
    ASSERT_EQ(trines.entries.size(), 4u);
    EXPECT_EQ(entries[0].palace, 4);  // the highlighted palace
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(trines.entries[k].title, entries[k].title);
}

TEST_F(ChartSheet, AFlowOutsideTheCalendarShowsDashes)
{
    const SheetContent c = BuildSheetContent(state, settings, true, Flow{}, clock.Now());
    EXPECT_EQ(Utf8(c.pageTwo[0].lines[0]), "時刻　時刻不在曆法所及的年份");
    for (const auto& row : c.pageTwo[0].table.rows) EXPECT_EQ(Utf8(row[1]), "—");
}

// ---- the layout --------------------------------------------------------------------------------

struct PaperCase {
    SheetPaper paper;
    SheetOrientation orientation;
    SheetFace face;
    double width, height;  // points, as the page lies
};

const PaperCase kPapers[] = {
    {SheetPaper::A4, SheetOrientation::Portrait, SheetFace::Canvas, 595.28, 841.89},
    {SheetPaper::A4, SheetOrientation::Landscape, SheetFace::Canvas, 841.89, 595.28},
    {SheetPaper::Letter, SheetOrientation::Portrait, SheetFace::Canvas, 612, 792},
    {SheetPaper::Letter, SheetOrientation::Landscape, SheetFace::Canvas, 792, 612},
    {SheetPaper::A4, SheetOrientation::Portrait, SheetFace::Reading, 595.28, 841.89},
    {SheetPaper::A4, SheetOrientation::Landscape, SheetFace::Reading, 841.89, 595.28},
    {SheetPaper::Letter, SheetOrientation::Portrait, SheetFace::Reading, 612, 792},
    {SheetPaper::Letter, SheetOrientation::Landscape, SheetFace::Reading, 792, 612},
};

std::string Describe(const SheetText& t)
{
    return "\"" + Utf8(t.text) + "\" at (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ") width " +
           std::to_string(t.width);
}

// Every text inside the margins, none over another or over the chart, every rule and box inside.
void ExpectTidy(const SheetLayout& layout)
{
    for (std::size_t n = 0; n < layout.pages.size(); ++n) {
        const SheetPage& page = layout.pages[n];
        SCOPED_TRACE("page " + std::to_string(n + 1));
        const SheetRect& p = page.printable;
        for (const SheetText& t : page.texts) {
            EXPECT_TRUE(p.Contains(t.Box())) << Describe(t);
            EXPECT_GT(t.width, 0) << Describe(t);
            EXPECT_GE(t.size, 7.0) << Describe(t);  // legible on paper
            if (page.chart) {
                EXPECT_FALSE(page.chart->Overlaps(t.Box())) << Describe(t);
            }
        }
        for (std::size_t i = 0; i < page.texts.size(); ++i)
            for (std::size_t j = i + 1; j < page.texts.size(); ++j)
                EXPECT_FALSE(page.texts[i].Box().Overlaps(page.texts[j].Box()))
                    << Describe(page.texts[i]) << " and " << Describe(page.texts[j]);
        for (const SheetLine& l : page.lines) {
            EXPECT_TRUE(
                p.Contains({std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::abs(l.x2 - l.x1), std::abs(l.y2 - l.y1)}))
                << "a rule from (" << l.x1 << ", " << l.y1 << ") to (" << l.x2 << ", " << l.y2 << ")";
            if (page.chart) {
                EXPECT_FALSE(page.chart->Overlaps({l.x1, l.y1 - l.width / 2, l.x2 - l.x1, l.width}));
            }
        }
        for (const SheetBox& box : page.boxes)
            EXPECT_TRUE(p.Contains(box.rect)) << "a box at (" << box.rect.left << ", " << box.rect.top << ") "
                                              << box.rect.width << " × " << box.rect.height;
    }
}

TEST_F(ChartSheet, EveryPaperAndOrientationKeepsItsTextsInsideTheMarginsApartAndOffTheChart)
{
    const SheetContent c = Content();
    for (const PaperCase& k : kPapers) {
        SCOPED_TRACE(std::string(SheetPaperKeywords[static_cast<std::size_t>(k.paper)]) +
                     (k.orientation == SheetOrientation::Landscape ? " landscape " : " portrait ") +
                     std::string(SheetFaceKeywords[static_cast<std::size_t>(k.face)]));
        const SheetLayout layout = LayoutChartSheet(c, SheetOptions{k.paper, k.orientation, k.face, true}, measure);
        ASSERT_EQ(layout.pages.size(), 2u);
        for (const SheetPage& page : layout.pages) {
            EXPECT_NEAR(page.size.width, k.width, 0.01);
            EXPECT_NEAR(page.size.height, k.height, 0.01);
            // Every common printer reaches to ¼ inch of the edge.
            const double quarterInch = 18.0;
            EXPECT_GE(page.printable.left, quarterInch);
            EXPECT_GE(page.printable.top, quarterInch);
            EXPECT_LE(page.printable.Right(), page.size.width - quarterInch);
            EXPECT_LE(page.printable.Bottom(), page.size.height - quarterInch);
        }
        ExpectTidy(layout);

        const SheetPage& first = layout.pages[0];
        ASSERT_TRUE(first.chart.has_value());
        EXPECT_FALSE(layout.pages[1].chart.has_value());
        const SheetRect chart = *first.chart;
        EXPECT_TRUE(first.printable.Contains(chart));
        EXPECT_NEAR(chart.width / chart.height, ChartAspect(k.face), 1e-9);
        if (k.orientation == SheetOrientation::Portrait) {
            // The reading chart fills the page's width; the canvas, a little taller than wide,
            // as much of it as the height leaves.
            if (k.face == SheetFace::Reading) {
                EXPECT_NEAR(chart.width, first.printable.width, 0.01);
            }
            EXPECT_GT(chart.width, 0.85 * first.printable.width);
            EXPECT_NEAR(chart.left - first.printable.left, first.printable.Right() - chart.Right(), 0.01);
        } else {
            EXPECT_GT(chart.height, 0.85 * first.printable.height);
            EXPECT_NEAR(chart.Right(), first.printable.Right(), 0.01);
        }
    }
}

TEST_F(ChartSheet, PageOneHasTheHeadingAboveTheChartAndTheFooterBelowIt)
{
    const SheetLayout layout = LayoutChartSheet(Content(), SheetOptions{}, measure);
    const SheetPage& page = layout.pages[0];
    const auto find = [&](std::string_view text) -> const SheetText* {
        for (const SheetText& t : page.texts)
            if (Utf8(t.text) == text) return &t;
        return nullptr;
    };
    const SheetText* name = find("林美華");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->role, SheetTextRole::Name);
    EXPECT_DOUBLE_EQ(name->y, page.printable.top);
    const SheetText* pillars = find("庚午年　癸未月　辛巳日　乙未時");
    ASSERT_NE(pillars, nullptr);
    EXPECT_LT(pillars->Box().Bottom(), page.chart->top);
    const SheetText* number = find("列印日期：2025年12月18日　第1頁／共2頁");
    ASSERT_NE(number, nullptr);
    EXPECT_GT(number->y, page.chart->Bottom());
    EXPECT_NEAR(number->Box().Right(), page.printable.Right(), 1e-6);
    bool conventions = false;
    for (const SheetText& t : page.texts)
        if (t.role == SheetTextRole::Footer && Utf8(t.text).find("命盤設定：") == 0) conventions = true;
    EXPECT_TRUE(conventions);
}

TEST_F(ChartSheet, WithoutPageTwoTheSheetIsOnePage)
{
    SheetOptions options;
    options.pageTwo = false;
    const SheetLayout layout = LayoutChartSheet(Content(), options, measure);
    ASSERT_EQ(layout.pages.size(), 1u);
    bool numbered = false;
    for (const SheetText& t : layout.pages[0].texts)
        if (Utf8(t.text).find("第1頁／共1頁") != std::string::npos) numbered = true;
    EXPECT_TRUE(numbered);
}

TEST_F(ChartSheet, PageTwoPutsItsSectionsInOneColumnUprightAndTwoLyingDown)
{
    const SheetContent c = Content();
    for (const SheetOrientation orientation : {SheetOrientation::Portrait, SheetOrientation::Landscape}) {
        const SheetLayout layout =
            LayoutChartSheet(c, SheetOptions{SheetPaper::A4, orientation, SheetFace::Canvas, true}, measure);
        const SheetPage& page = layout.pages[1];
        const double half = page.printable.left + page.printable.width / 2;
        int left = 0, right = 0;
        for (const SheetText& t : page.texts) {
            if (t.role == SheetTextRole::Footer || t.role == SheetTextRole::PageNumber ||
                t.role == SheetTextRole::PageHeader)
                continue;
            ++(t.x < half ? left : right);
            if (orientation == SheetOrientation::Landscape && t.x < half) {
                EXPECT_LT(t.Box().Right(), half) << Describe(t);
            }
        }
        EXPECT_GT(left, 0);
        if (orientation == SheetOrientation::Portrait) {
            EXPECT_EQ(right, 0);
        } else {
            EXPECT_GT(right, 0);
        }
        ASSERT_FALSE(page.texts.empty());
        EXPECT_EQ(page.texts[0].role, SheetTextRole::PageHeader);
        EXPECT_EQ(Utf8(page.texts[0].text), "林美華　出生 1990年7月15日 14時40分");
    }
}

TEST_F(ChartSheet, LongTextsWrapInsideTheMargins)
{
    SheetContent c = Content();
    c.name = u"歐陽上官司馬諸葛東方皇甫尉遲公孫長孫慕容";
    c.birth.push_back(
        {u"出生地", u"Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch 西經4.2° Europe/London"});
    c.settingsLine += c.settingsLine + c.settingsLine;
    c.pageTwo[2].entries[0].text += c.pageTwo[2].entries[0].text + c.pageTwo[2].entries[0].text;
    for (const PaperCase& k : kPapers) {
        const SheetLayout layout = LayoutChartSheet(c, SheetOptions{k.paper, k.orientation, k.face, true}, measure);
        ExpectTidy(layout);
    }
}

TEST_F(ChartSheet, ASearchEndsPageTwoWithItsQueryAndItsFirstRuns)
{
    const std::u16string text = u"流月祿入命";
    FlowQuery query;
    ASSERT_TRUE(ParseFlowQuery(text, query).Ok());
    const FlowSearchRange range = LifeRange(state);
    std::vector<FlowSearchRun> runs(200);
    const FlowSearchOutcome outcome = SearchFlows(state, settings, query, range, runs);
    runs.resize(static_cast<std::size_t>(outcome.stored));
    ASSERT_GT(runs.size(), kSheetSearchRuns);  // the month's 祿 comes into 命 more often than a page lists
    const SheetSearch search{text, query.step, range, runs, outcome.runs};
    const SheetContent c = BuildSheetContent(state, settings, true, flow, clock.Now(), &search);
    ASSERT_EQ(c.pageTwo.size(), 4u);
    const SheetSection& section = c.pageTwo[3];
    EXPECT_EQ(Utf8(section.title), "搜尋");
    ASSERT_EQ(section.lines.size(), 2u);
    EXPECT_EQ(section.lines[0], FlowSearchHeading(text, query.step, range));
    EXPECT_EQ(section.lines[1], FlowSearchCountText(outcome.runs, kSheetSearchRuns));
    EXPECT_NE(Utf8(section.lines[1]).find("列出前 40 段"), std::string::npos) << Utf8(section.lines[1]);
    ASSERT_EQ(section.table.rows.size(), kSheetSearchRuns);
    for (std::size_t k = 0; k < kSheetSearchRuns; ++k) {
        EXPECT_EQ(section.table.rows[k][0], SearchMomentText(runs[k].from) + u" – " + SearchMomentText(runs[k].to));
        EXPECT_EQ(section.table.rows[k][1], FlowSearchRunLabel(runs[k], query.step));
        EXPECT_EQ(section.table.rows[k][2], FlowSearchAgeText(runs[k]));
        EXPECT_EQ(section.table.rows[k][3], FlowSearchLevelsText(state, runs[k], query.step));
    }
    // The runs flow on to a page three rather than leaving the page; its table repeats its heading.
    for (const PaperCase& k : kPapers) {
        const SheetLayout layout = LayoutChartSheet(c, SheetOptions{k.paper, k.orientation, k.face, true}, measure);
        EXPECT_GE(layout.pages.size(), 3u);
        ExpectTidy(layout);
        // Every run is there, its cells in order, however their lines wrapped.
        const auto strip = [](std::u16string t) {
            std::erase_if(t, [](char16_t ch) { return ch == u' ' || ch == u'\u3000'; });
            return t;
        };
        std::u16string cells;
        for (const SheetPage& page : layout.pages)
            for (const SheetText& t : page.texts)
                if (t.role == SheetTextRole::TableCell) cells += strip(t.text);
        for (const auto& row : section.table.rows)
            EXPECT_NE(cells.find(strip(row[0] + row[1] + row[2] + row[3])), std::u16string::npos) << Utf8(row[1]);
    }

    // A search that found nothing says so, without a table.
    const SheetSearch none{u"生年忌入命", query.step, range, {}, 0};
    const SheetContent emptyContent = BuildSheetContent(state, settings, true, flow, clock.Now(), &none);
    const SheetSection& empty = emptyContent.pageTwo[3];
    EXPECT_EQ(Utf8(empty.lines[1]), "沒有符合的時段");
    EXPECT_TRUE(empty.table.rows.empty());
}

TEST_F(ChartSheet, SectionsThatDoNotFitGoOnAnotherPage)
{
    SheetContent c = Content();
    for (int k = 0; k < 3; ++k) c.pageTwo.push_back(c.pageTwo[1]);
    const SheetLayout layout = LayoutChartSheet(c, SheetOptions{}, measure);
    ASSERT_EQ(layout.pages.size(), 3u);
    ExpectTidy(layout);
    EXPECT_EQ(layout.pages[2].texts[0].role, SheetTextRole::PageHeader);
    // A table broken between pages repeats its headings.
    int heads = 0;
    for (const SheetPage& page : layout.pages)
        for (const SheetText& t : page.texts)
            if (t.role == SheetTextRole::TableHead && Utf8(t.text) == "忌沖") ++heads;
    EXPECT_GE(heads, 5);
}

struct WrapCase {
    const char16_t* text;
    double width;  // ems at size 1
    std::vector<std::u16string> lines;
};

TEST(SheetWrap, BreaksBetweenCharactersAndAtSpacesButNotInsideLatinWords)
{
    const FixedMeasure m;
    const WrapCase cases[] = {
        {u"紫微天機太陽", 10, {u"紫微天機太陽"}},
        {u"紫微天機太陽", 4, {u"紫微天機", u"太陽"}},
        {u"紫微 天機 太陽", 5, {u"紫微 天機", u"太陽"}},               // the space at the break is dropped
        {u"出生 1990年7月15日", 4, {u"出生", u"1990年7", u"月15日"}},  // digits stay together
        {u"命宮（午）天機", 5, {u"命宮（午）", u"天機"}},              // the brackets stay with 午
        {u"天機，太陽", 2, {u"天", u"機，", u"太陽"}},                 // a comma never starts a line
        {u"abcdefghij", 2, {u"abcd", u"efgh", u"ij"}},                 // a word too long is cut
        {u"", 3, {}},
    };
    for (const WrapCase& k : cases) {
        SCOPED_TRACE(Utf8(k.text));
        EXPECT_EQ(WrapText(k.text, 1.0, k.width, m), k.lines);
    }
}

TEST(SheetPaper, TheLocalesCountryChoosesLetterOrA4)
{
    EXPECT_EQ(DefaultPaperOfTerritory("US"), SheetPaper::Letter);
    EXPECT_EQ(DefaultPaperOfTerritory("ca"), SheetPaper::Letter);
    EXPECT_EQ(DefaultPaperOfTerritory("MX"), SheetPaper::Letter);
    EXPECT_EQ(DefaultPaperOfTerritory("PH"), SheetPaper::Letter);
    EXPECT_EQ(DefaultPaperOfTerritory("TW"), SheetPaper::A4);
    EXPECT_EQ(DefaultPaperOfTerritory("HK"), SheetPaper::A4);
    EXPECT_EQ(DefaultPaperOfTerritory("GB"), SheetPaper::A4);
    EXPECT_EQ(DefaultPaperOfTerritory(""), SheetPaper::A4);
    EXPECT_EQ(DefaultPaperOfTerritory("USA"), SheetPaper::A4);
    EXPECT_EQ(SheetPaperOfKeyword("a4"), SheetPaper::A4);
    EXPECT_EQ(SheetPaperOfKeyword("letter"), SheetPaper::Letter);
    EXPECT_EQ(SheetPaperOfKeyword("A4"), std::nullopt);
    EXPECT_EQ(SheetPaperOfKeyword("legal"), std::nullopt);
    EXPECT_EQ(SheetFaceOfKeyword("canvas"), SheetFace::Canvas);
    EXPECT_NEAR(PaperSize(SheetPaper::A4).width, 595.28, 0.01);
    EXPECT_NEAR(PaperSize(SheetPaper::Letter).height, 792.0, 1e-9);
    EXPECT_GE(kSheetMargin, 18.0);  // ¼ inch
}

}  // namespace
}  // namespace twf
