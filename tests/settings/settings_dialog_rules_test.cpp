// The settings dialog's rules on their working copies, driven without a window.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/place_chart.h"
#include "model/vocabulary.h"
#include "platform/message_box.h"
#include "settings/settings_dialog_rules.h"
#include "settings/settings_model.h"

namespace twf {
namespace {

using Texts = std::vector<std::u16string>;

constexpr int kTianXing = 2;        // list position of 天刑 (StarId 34)
constexpr int kTianYao = 3;         // 天姚
constexpr int kLevelPing = 2;       // 平
constexpr int kSymbolTriangle = 2;  // △

SettingsWorkingCopies BuiltIn() { return {ZhongzhouDefaults, DefaultStarFlags, 1}; }

// The four stars the transformation lists show.
Texts ShownStars(const SettingsDialogRules& rules)
{
    Texts shown;
    for (const int position : rules.Selections().transformation) shown.emplace_back(TransformationListItem(position));
    return shown;
}

// The texts the eight option lists show.
Texts ShownOptions(const SettingsDialogRules& rules)
{
    Texts shown;
    for (std::size_t i = 0; i < OptionItems.size(); ++i) {
        const int selected = rules.Selections().option[i];
        shown.emplace_back(selected >= 0 ? OptionItems[i][selected] : std::u16string_view{u"-"});
    }
    return shown;
}

SettingsDialogRules OpenedOn(const SettingsWorkingCopies& active)
{
    SettingsDialogRules rules;
    rules.Initialise(active);
    return rules;
}

TEST(SettingsDialogRules, OpensOnJiaWithTheActiveStarsOptionsAndFirstEntries)
{
    SettingsWorkingCopies active = BuiltIn();
    active.options[kPackedTrineLines] = 1;
    active.options[kPackedBrightnessSchool] = 2;
    active.starFlags[0] = 0;                   // 台輔 left out
    active.starFlags[kPackedFirstSymbol] = 7;  // 廟 drawn as ＋
    active.colourMode = 0;
    const SettingsDialogRules rules = OpenedOn(active);
    const SettingsDialogSelections& s = rules.Selections();

    EXPECT_EQ(s.stem, 0);
    EXPECT_EQ(StemListItem(s.stem), u"甲");
    EXPECT_EQ(ShownStars(rules), (Texts{u"廉", u"破", u"武", u"陽"}));
    EXPECT_EQ(ShownOptions(rules),
              (Texts{u"16為下月", u"陽順陰逆", u"子:火星", u"◎●", u"隱藏", u"生年年支", u"命宮起始", u"全書"}));
    EXPECT_EQ(s.colour, 0);
    EXPECT_EQ(s.minorStar, 0);
    EXPECT_FALSE(s.placeStar);
    EXPECT_EQ(s.level, 0);
    EXPECT_EQ(s.symbol, 7);
    EXPECT_EQ(rules.WorkingOptions(), active.options);
    EXPECT_EQ(rules.WorkingStarFlags(), active.starFlags);
    EXPECT_EQ(rules.Confirmed(), active);  // confirming untouched copies changes nothing
}

TEST(SettingsDialogRules, StemChosenShowsThatStemsRow)
{
    struct Case {
        const PackedOptions* options;
        std::u16string_view stem;
        Texts stars;
    };
    const Case cases[] = {
        {&ZhongzhouDefaults, u"甲", {u"廉", u"破", u"武", u"陽"}},
        {&ZhongzhouDefaults, u"庚", {u"陽", u"武", u"府", u"同"}},
        {&ZhongzhouDefaults, u"戊", {u"貪", u"陰", u"陽", u"機"}},
        {&ZhongzhouDefaults, u"壬", {u"梁", u"紫", u"府", u"武"}},
        {&ZhongzhouDefaults, u"癸", {u"破", u"巨", u"陰", u"貪"}},
        {&GeneralDefaults, u"庚", {u"陽", u"武", u"陰", u"同"}},
        {&GeneralDefaults, u"戊", {u"貪", u"陰", u"弼", u"機"}},
        {&GeneralDefaults, u"己", {u"武", u"貪", u"梁", u"曲"}},
    };
    for (const Case& c : cases) {
        SettingsDialogRules rules = OpenedOn({*c.options, DefaultStarFlags, 1});
        int position = -1;
        for (int p = 0; p < kStemCount; ++p)
            if (StemListItem(p) == c.stem) position = p;
        ASSERT_GE(position, 0);
        rules.StemChosen(position);
        EXPECT_EQ(rules.Selections().stem, position);
        EXPECT_EQ(ShownStars(rules), c.stars) << "stem list position " << position;
    }
}

TEST(SettingsDialogRules, AnEditedTransformationSurvivesAStemSwitch)
{
    SettingsDialogRules rules = OpenedOn(BuiltIn());
    rules.TransformationChosen(2, 25);  // 甲 化科 → 輔
    rules.StemChosen(1);                // 乙
    EXPECT_EQ(ShownStars(rules), (Texts{u"機", u"梁", u"紫", u"陰"}));
    rules.StemChosen(0);  // 甲 again
    EXPECT_EQ(ShownStars(rules), (Texts{u"廉", u"破", u"輔", u"陽"}));

    PackedOptions expected = ZhongzhouDefaults;
    expected[4 * 4 + 2] = 25;  // row 4 (甲), column 化科; nothing else moved
    EXPECT_EQ(rules.WorkingOptions(), expected);
    EXPECT_EQ(rules.Confirmed().options, expected);

    // A column edited under another stem lands in that stem's row.
    rules.StemChosen(6);                // 庚, row 0
    rules.TransformationChosen(3, 26);  // 化忌 → 弼
    EXPECT_EQ(rules.WorkingOptions()[3], 26);
    EXPECT_EQ(rules.WorkingOptions()[19], 2);
}

TEST(SettingsDialogRules, ANewRunForgetsWhatACancelledRunChanged)
{
    const SettingsWorkingCopies active = BuiltIn();
    SettingsDialogRules rules = OpenedOn(active);
    const SettingsDialogSelections opening = rules.Selections();

    rules.TransformationChosen(2, 25);
    rules.StemChosen(3);
    rules.MinorStarChosen(kTianXing);
    rules.PlaceStarClicked(false);
    rules.LevelChosen(kLevelPing);
    rules.SymbolChosen(kSymbolTriangle);
    rules.OptionChosen(SettingsOption::LeapMonth, 2);
    rules.ColourChosen(0);
    rules.GeneralDefaultsClicked();
    ASSERT_NE(rules.Confirmed(), active);

    rules.Initialise(active);  // "取消", then the dialog opens again on the unchanged settings
    EXPECT_EQ(rules.Selections(), opening);
    EXPECT_EQ(rules.Confirmed(), active);
}

TEST(SettingsDialogRules, GeneralDefaultsKeepTheUsersTrineLinesAndColour)
{
    SettingsWorkingCopies active = BuiltIn();
    active.options[kPackedTrineLines] = 1;  // 隱藏
    active.colourMode = 0;                  // 黑白
    SettingsDialogRules rules = OpenedOn(active);
    rules.GeneralDefaultsClicked();

    const SettingsWorkingCopies confirmed = rules.Confirmed();
    PackedOptions expected = GeneralDefaults;
    expected[kPackedTrineLines] = 1;
    EXPECT_EQ(confirmed.options, expected);
    EXPECT_EQ(confirmed.colourMode, 0);
    EXPECT_EQ(confirmed.starFlags, DefaultStarFlags);

    // The same when the user picked them in this run rather than before it.
    rules.Initialise(BuiltIn());
    rules.OptionChosen(SettingsOption::TrineLines, 1);
    rules.ColourChosen(0);
    rules.ZhongzhouDefaultsClicked();
    expected = ZhongzhouDefaults;
    expected[kPackedTrineLines] = 1;
    EXPECT_EQ(rules.Confirmed().options, expected);
    EXPECT_EQ(rules.Confirmed().colourMode, 0);
}

TEST(SettingsDialogRules, DefaultButtonsSetTheListsTheTableAndTheStarFlags)
{
    struct Case {
        void (SettingsDialogRules::*press)() noexcept;
        const PackedOptions* set;
        Texts options;
        Texts gengStars;
    };
    const Case cases[] = {
        {&SettingsDialogRules::GeneralDefaultsClicked,
         &GeneralDefaults,
         {u"計下月", u"不分陰陽", u"子:鈴星", u"◎●", u"隱藏", u"命宮宮支", u"命宮起始", u"中州"},
         {u"陽", u"武", u"陰", u"同"}},
        {&SettingsDialogRules::ZhongzhouDefaultsClicked,
         &ZhongzhouDefaults,
         {u"16為下月", u"陽順陰逆", u"子:火星", u"◎●", u"隱藏", u"生年年支", u"命宮起始", u"中州"},
         {u"陽", u"武", u"府", u"同"}},
    };
    // Every option away from both sets, so each list visibly moves (三方線 "隱藏" stays).
    SettingsWorkingCopies active = BuiltIn();
    const int16_t far[kOptionCount] = {0, 1, 1, 1, 1, 1, 1, 2};
    for (int i = 0; i < kOptionCount; ++i) active.options[kPackedLeapMonthRule + i] = far[i];
    active.options[0] = 20;  // 庚 化祿 on 鈴
    active.options[kPackedFirstReserved] = 9;

    for (const Case& c : cases) {
        SettingsDialogRules rules = OpenedOn(active);
        rules.StemChosen(6);  // 庚
        rules.MinorStarChosen(kTianXing);
        rules.PlaceStarClicked(false);
        rules.LevelChosen(kLevelPing);
        rules.SymbolChosen(kSymbolTriangle);

        (rules.*c.press)();
        EXPECT_EQ(ShownOptions(rules), c.options);
        EXPECT_EQ(ShownStars(rules), c.gengStars);
        EXPECT_EQ(rules.Selections().stem, 6);
        EXPECT_EQ(rules.Selections().minorStar, kTianXing);
        EXPECT_TRUE(rules.Selections().placeStar);
        EXPECT_EQ(rules.Selections().level, kLevelPing);
        EXPECT_EQ(rules.Selections().symbol, 5);    // 平 blank again
        EXPECT_EQ(rules.WorkingOptions(), *c.set);  // all 56 entries, the reserved ones too
        EXPECT_EQ(rules.WorkingStarFlags(), DefaultStarFlags);
        EXPECT_EQ(rules.Selections().colour, 1);
    }
}

TEST(SettingsDialogRules, UncheckedTianXingStaysUncheckedAndIsNoLongerPlaced)
{
    SettingsDialogRules rules = OpenedOn(BuiltIn());
    ASSERT_EQ(MinorStarListItem(kTianXing), u"天刑");
    rules.MinorStarChosen(kTianXing);
    EXPECT_TRUE(rules.Selections().placeStar);
    rules.PlaceStarClicked(false);
    rules.MinorStarChosen(kTianYao);
    EXPECT_TRUE(rules.Selections().placeStar);
    rules.MinorStarChosen(kTianXing);
    EXPECT_FALSE(rules.Selections().placeStar);

    const SettingsWorkingCopies confirmed = rules.Confirmed();
    PackedStarFlags expected = DefaultStarFlags;
    expected[kTianXing] = 0;
    EXPECT_EQ(confirmed.starFlags, expected);

    // Taken over as the settings command does, the chart leaves 天刑 out and keeps 天姚.
    const auto placed = [](const SettingsWorkingCopies& copies, int star) {
        ChartSettings settings;
        UnpackOptions(copies.options, settings);
        UnpackStarFlags(copies.starFlags, settings);
        settings.colourMode = copies.colourMode;
        ApplySettings(settings);
        ChartState state;
        state.lunarYear = 1984;
        state.lunarMonth = 3;
        state.lunarDay = 15;
        state.hourPosition = 6;
        state.currentLunarYear = 2024;
        RecordingMessageBox messages;
        PlaceChart(state, settings, messages);
        int listed = 0;
        for (int p = 0; p < kPalaceCount; ++p)
            for (int i = 0; i < state.palaceStarCount[p]; ++i) listed += state.palaceStars[p][i] == star;
        return listed;  // how many palaces list the star
    };
    constexpr int kTianXingId = kFirstMinorStar + kTianXing;
    constexpr int kTianYaoId = kFirstMinorStar + kTianYao;
    EXPECT_EQ(placed(confirmed, kTianXingId), 0);
    EXPECT_EQ(placed(confirmed, kTianYaoId), 1);
    EXPECT_EQ(placed(BuiltIn(), kTianXingId), 1);  // the same birth with 天刑 on
}

TEST(SettingsDialogRules, LevelPingWithTriangleIsDrawnAsTriangle)
{
    SettingsDialogRules rules = OpenedOn(BuiltIn());
    rules.LevelChosen(kLevelPing);
    EXPECT_EQ(rules.Selections().symbol, 5);  // blank by default
    rules.SymbolChosen(kSymbolTriangle);
    rules.LevelChosen(0);
    EXPECT_EQ(rules.Selections().symbol, 0);  // 廟 still ◎
    rules.LevelChosen(kLevelPing);
    EXPECT_EQ(SymbolListItem(rules.Selections().symbol), u"△");

    const SettingsWorkingCopies confirmed = rules.Confirmed();
    EXPECT_EQ(confirmed.starFlags[kPackedFirstSymbol + kLevelPing], kSymbolTriangle);
    ChartSettings settings;
    UnpackOptions(confirmed.options, settings);
    UnpackStarFlags(confirmed.starFlags, settings);
    ApplySettings(settings);
    EXPECT_EQ(settings.brightnessDisplay, 0);  // ◎●
    EXPECT_EQ(settings.brightnessSymbolText[kLevelPing], u"△");
    EXPECT_EQ(settings.brightnessSymbolText[0], u"◎");
}

TEST(SettingsDialogRules, ChoicesOutsideTheItemsChangeNothing)
{
    struct Case {
        const char* what;
        void (*event)(SettingsDialogRules&);
    };
    const Case cases[] = {
        {"stem 10", [](SettingsDialogRules& r) { r.StemChosen(10); }},
        {"stem -1", [](SettingsDialogRules& r) { r.StemChosen(-1); }},
        {"star 27", [](SettingsDialogRules& r) { r.TransformationChosen(0, 27); }},
        {"star -1", [](SettingsDialogRules& r) { r.TransformationChosen(1, -1); }},
        {"column 4", [](SettingsDialogRules& r) { r.TransformationChosen(4, 3); }},
        {"column -1", [](SettingsDialogRules& r) { r.TransformationChosen(-1, 3); }},
        {"minor star 39", [](SettingsDialogRules& r) { r.MinorStarChosen(39); }},
        {"level 9", [](SettingsDialogRules& r) { r.LevelChosen(9); }},
        {"symbol 8", [](SettingsDialogRules& r) { r.SymbolChosen(8); }},
        {"symbol -1", [](SettingsDialogRules& r) { r.SymbolChosen(-1); }},
        {"leap month 3", [](SettingsDialogRules& r) { r.OptionChosen(SettingsOption::LeapMonth, 3); }},
        {"shang shi 2", [](SettingsDialogRules& r) { r.OptionChosen(SettingsOption::ShangShi, 2); }},
        {"school -1", [](SettingsDialogRules& r) { r.OptionChosen(SettingsOption::BrightnessSchool, -1); }},
        {"option 8", [](SettingsDialogRules& r) { r.OptionChosen(static_cast<SettingsOption>(8), 0); }},
        {"colour 2", [](SettingsDialogRules& r) { r.ColourChosen(2); }},
    };
    for (const Case& c : cases) {
        SettingsDialogRules rules = OpenedOn(BuiltIn());
        const SettingsDialogSelections before = rules.Selections();
        c.event(rules);
        EXPECT_EQ(rules.Selections(), before) << c.what;
        EXPECT_EQ(rules.Confirmed(), BuiltIn()) << c.what;
    }
}

TEST(SettingsDialogRules, ConfirmedTakesTheOptionAndColourSelections)
{
    SettingsDialogRules rules = OpenedOn(BuiltIn());
    const int values[kOptionCount] = {2, 1, 1, 1, 1, 1, 1, 2};
    for (int i = 0; i < kOptionCount; ++i) rules.OptionChosen(static_cast<SettingsOption>(i), values[i]);
    rules.ColourChosen(0);
    const SettingsWorkingCopies confirmed = rules.Confirmed();
    for (int i = 0; i < kOptionCount; ++i) EXPECT_EQ(confirmed.options[kPackedLeapMonthRule + i], values[i]) << i;
    EXPECT_EQ(confirmed.colourMode, 0);
    // The working table is untouched by the option lists.
    EXPECT_TRUE(std::equal(confirmed.options.begin(), confirmed.options.begin() + 40, ZhongzhouDefaults.begin()));
}

TEST(SettingsDialogRules, AStoredValueNoItemShowsSelectsNothingAndIsNotWrittenAsMinusOne)
{
    SettingsWorkingCopies active = BuiltIn();
    active.options[16] = 30;                  // not a transformable star
    active.options[kPackedShangShiRule] = 5;  // not an item of 傷使
    active.colourMode = 3;
    SettingsDialogRules rules = OpenedOn(active);
    EXPECT_EQ(rules.Selections().transformation[0], -1);
    EXPECT_EQ(rules.Selections().option[1], -1);
    EXPECT_EQ(rules.Selections().colour, -1);
    const SettingsWorkingCopies confirmed = rules.Confirmed();
    EXPECT_EQ(confirmed.options[kPackedShangShiRule], 5);  // left for unpacking to correct
    EXPECT_EQ(confirmed.colourMode, 3);
}

TEST(SettingsDialogTables, ListItemsFollowTheListOrders)
{
    const auto items = [](int count, std::u16string_view (*item)(int) noexcept) {
        std::u16string joined;
        for (int i = 0; i < count; ++i) joined += std::u16string(item(i)) + u" ";
        return joined;
    };
    EXPECT_EQ(items(kStemCount, StemListItem), u"甲 乙 丙 丁 戊 己 庚 辛 壬 癸 ");
    EXPECT_EQ(items(kTransformationStars, TransformationListItem),
              u"紫 機 陽 武 同 廉 府 陰 貪 巨 相 梁 殺 破 馬 昌 曲 魁 鉞 火 鈴 羊 陀 空 劫 輔 弼 ");
    EXPECT_EQ(items(kMinorStarCount, MinorStarListItem),
              u"台輔 封誥 天刑 天姚 解神 天巫 天月 陰煞 三台 八座 恩光 天貴 天官 天福 天空 天哭 天虛 龍池 "
              u"鳳閣 紅鸞 天喜 孤辰 寡宿 蜚廉 破碎 天才 天壽 天廚 咸池 月德 截空 截空 天傷 天使 旬空 旬空 "
              u"年解 大耗 劫煞 ");
    EXPECT_EQ(items(kBrightnessLevels, LevelListItem), u"廟 旺 平 閑 陷 地 得 利 不 ");
    EXPECT_EQ(items(kSymbolCount, SymbolListItem), u"◎ ○ △ ╳ ● 　 － ＋ ");
    EXPECT_TRUE(StemListItem(10).empty());
    EXPECT_TRUE(MinorStarListItem(-1).empty());
}

TEST(SettingsDialogTables, EachOptionListHasOneItemPerValue)
{
    for (int i = 0; i < kOptionCount; ++i)
        EXPECT_EQ(OptionItems[i].size(), PackedOptionLimits[kPackedLeapMonthRule + i] + 1u) << i;
    EXPECT_EQ(OptionItems[static_cast<int>(SettingsOption::LeapMonth)][1], u"16為下月");
    EXPECT_EQ(OptionItems[static_cast<int>(SettingsOption::BrightnessSchool)][2], u"全書");
}

TEST(SettingsDialogTables, TemplateIdsAreUniqueAndEveryColouredControlExists)
{
    for (std::size_t i = 0; i < SettingsDialogTemplate.size(); ++i) {
        EXPECT_EQ(FindSettingsControl(SettingsDialogTemplate[i].id), &SettingsDialogTemplate[i]);
        const auto& c = SettingsDialogTemplate[i];
        EXPECT_LE(c.x + c.width, settings_dialog::kWidthDlu) << c.id;
        if (c.kind != SettingsControlKind::DropDown) {
            EXPECT_LE(c.y + c.height, settings_dialog::kHeightDlu) << c.id;
        }
    }
    for (const auto& colour : SettingsDialogColours) EXPECT_NE(FindSettingsControl(colour.id), nullptr) << colour.id;
    EXPECT_EQ(FindSettingsControl(9999), nullptr);
}

TEST(SettingsDialogRules, KeepTheZiHourRuleAndTheDefaultBirthplaceThroughTheDefaultSets)
{
    SettingsWorkingCopies active = BuiltIn();
    active.ziHourRule = ZiHourRule::NextDay;
    active.defaultBirthPlace.name.assign(u"香港");
    active.defaultBirthPlace.longitude = 114.17;
    active.defaultBirthPlace.timeZone.assign("Asia/Hong_Kong");
    SettingsDialogRules rules;
    rules.Initialise(active);
    EXPECT_EQ(rules.Selections().ziHourRule, 1);
    EXPECT_EQ(rules.DefaultBirthPlace(), active.defaultBirthPlace);
    rules.GeneralDefaultsClicked();  // the art's default sets leave both as chosen
    EXPECT_EQ(rules.Confirmed().ziHourRule, ZiHourRule::NextDay);
    EXPECT_EQ(rules.Confirmed().defaultBirthPlace, active.defaultBirthPlace);

    rules.ZiHourRuleChosen(0);
    rules.ZiHourRuleChosen(2);  // no such item: ignored
    rules.ZiHourRuleChosen(-1);
    rules.DefaultBirthPlaceChosen(BirthPlace{});
    const SettingsWorkingCopies confirmed = rules.Confirmed();
    EXPECT_EQ(confirmed.ziHourRule, ZiHourRule::SameDay);
    EXPECT_FALSE(confirmed.defaultBirthPlace.IsSet());
    EXPECT_EQ(confirmed.options, rules.Confirmed().options);
}

TEST(SettingsDialogRules, KeepTheCorrectionANewChartOpensWith)
{
    SettingsWorkingCopies active = BuiltIn();
    active.defaultBirthCorrection = BirthCorrection::TrueSolarTime;
    SettingsDialogRules rules;
    rules.Initialise(active);
    EXPECT_EQ(rules.DefaultBirthCorrection(), BirthCorrection::TrueSolarTime);
    rules.ZhongzhouDefaultsClicked();  // the art's default sets leave it as chosen
    EXPECT_EQ(rules.Confirmed().defaultBirthCorrection, BirthCorrection::TrueSolarTime);
    rules.DefaultBirthCorrectionChosen(1);
    rules.DefaultBirthCorrectionChosen(3);  // no such correction: ignored
    rules.DefaultBirthCorrectionChosen(-1);
    EXPECT_EQ(rules.Confirmed().defaultBirthCorrection, BirthCorrection::DaylightSaving);
    EXPECT_EQ(WorkingCopiesOf(ChartSettings{}).defaultBirthCorrection, BirthCorrection::None);
}

TEST(SettingsDialogRules, ChooseTheDisplayScriptAndKeepItThroughTheDefaultSets)
{
    SettingsWorkingCopies active = BuiltIn();
    SettingsDialogRules rules;
    rules.Initialise(active);
    EXPECT_EQ(rules.Selections().displayScript, 0);
    EXPECT_EQ(rules.Confirmed().displayScript, DisplayScript::Traditional);

    rules.DisplayScriptChosen(1);
    rules.DisplayScriptChosen(2);  // no such item: ignored
    rules.DisplayScriptChosen(-1);
    EXPECT_EQ(rules.Selections().displayScript, 1);
    rules.ZhongzhouDefaultsClicked();  // the art's default sets leave the script as chosen
    EXPECT_EQ(rules.Confirmed().displayScript, DisplayScript::Simplified);
    EXPECT_EQ(WorkingCopiesOf([] {
                  ChartSettings settings;
                  settings.displayScript = DisplayScript::Simplified;
                  return settings;
              }())
                  .displayScript,
              DisplayScript::Simplified);

    active.displayScript = DisplayScript::Simplified;
    rules.Initialise(active);  // a new run opens on the active script, whatever the last run chose
    EXPECT_EQ(rules.Selections().displayScript, 1);
    EXPECT_EQ(DisplayScriptItems[0], u"繁體");
    EXPECT_EQ(DisplayScriptItems[1], u"简体");
}

}  // namespace
}  // namespace twf
