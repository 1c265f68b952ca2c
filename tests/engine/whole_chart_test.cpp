#include <gtest/gtest.h>

#include "calendar/lunar_calendar.h"
#include "chart_text.h"
#include "engine/recompute.h"
#include "engine_fixture.h"
#include "platform/clock.h"
#include "support/moments.h"

// Whole charts of real births, run through the recompute cycle with the present moment in lunar
// 2024. Each was worked out by hand from the placement tables; any change that moves a star,
// reorders a palace list or shifts a series or period fails here. See chart_text.h for the layout.

namespace twf {
namespace {

using test::Moment;

class WholeChart : public ::testing::Test {
protected:
    ChartState Chart(const SystemTime& birth, int gender, int boardMode, const ChartSettings& settings)
    {
        ChartState s;
        s.gender = static_cast<int16_t>(gender);
        s.boardMode = static_cast<int16_t>(boardMode);
        const FixedClock clock(Moment(2024, 6, 1, 12, 0));
        messages.Clear();
        EXPECT_TRUE(Recompute(s, settings, clock, messages, birth));
        EXPECT_EQ(messages.Count(), 0u);
        return s;
    }

    RecordingMessageBox messages;
};

// 1984-02-04 23:19, male: lunar 1984-1-3 at the late 子 hour (the date stays the 4th), one minute
// after 立春, forward, 中州預設, 天盤.
constexpr const char* kLateZiAfterLichun = R"(甲子 順 命寅 身寅 火六局 子斗子 41歲 大限巳 小限寅
子 丙 夫妻 106 3 | | 胎 伏兵 將星 歲建
丑 丁 兄弟 116 4 | 天魁 陀羅 天姚 天空 | 養 官府 攀鞍 晦氣
寅 丙 命宮 6 5 | 祿存 天馬 火星 孤辰 天才 天壽 陰煞 封誥 | 長生 博士 歲驛 喪門
卯 丁 父母 16 6 | 廉貞祿 破軍權 擎羊 紅鸞 | 沐浴 力士 息神 貫索
辰 戊 福德 26 7 | 左輔 文曲 龍池 | 冠帶 青龍 華蓋 官符
巳 己 田宅 36 8 | 天府 天貴 破碎 月德 劫煞 天巫 天廚 | 臨官 小耗 劫煞 小耗
午 庚 事業 46 9 | 天同 太陰 三台 天哭 天虛 台輔 | 帝旺 將軍 災煞 大耗
未 辛 交友 56 10 | 武曲科 貪狼 天鉞 大耗 天官 天傷 | 衰 奏書 天煞 龍德
申 壬 遷移 66 11 | 太陽忌 巨門 八座 蜚廉 解神 截空 | 病 飛廉 指背 白虎
酉 癸 疾厄 76 12 | 天相 天刑 天喜 咸池 天福 截空 天使 | 死 喜神 咸池 天德
戌 甲 財帛 86 1 | 天機 天梁 右弼 文昌 鈴星 寡宿 鳳閣 年解 天月 旬空 | 墓 病符 月煞 吊客
亥 乙 子女 96 2 | 紫微 七殺 地空 地劫 恩光 旬空 | 絕 大耗 亡神 病符
)";

TEST_F(WholeChart, LateZiHourOnTheLichunDayAfterTheTerm)
{
    const ChartState s = Chart(Moment(1984, 2, 4, 23, 19), 0, 0, test::Zhongzhou());
    EXPECT_EQ(s.lunarDay, 3);
    EXPECT_EQ(s.hourPosition, 0);
    EXPECT_EQ(s.yearPillarStem, 4);  // 甲子
    EXPECT_EQ(test::ChartText(s), kLateZiAfterLichun);
}

TEST_F(WholeChart, TheLichunTermChangesThePillarButNotTheChartsYear)
{
    // One minute before the term the year pillar is still 癸亥; the chart counts by the lunar
    // year, 甲子, and is the same.
    const ChartState s = Chart(Moment(1984, 2, 4, 23, 18), 0, 0, test::Zhongzhou());
    EXPECT_EQ(s.yearPillarStem, 3);
    EXPECT_EQ(s.yearPillarBranch, 3);
    EXPECT_EQ(s.yearStem, 4);
    EXPECT_EQ(s.yearBranch, 4);
    EXPECT_EQ(test::ChartText(s), kLateZiAfterLichun);
}

// 1985-07-15 10:20, male: lunar 1985-5-28 巳 hour, 乙丑, backward, 一般預設 (不分陰陽), 地盤.
constexpr const char* kBackwardEarthBoard = R"(乙丑 逆 命亥 身亥 土五局 子斗丑 40歲 大限申 小限戌
子 戊 父母 115 6 | 天梁權 天魁 天才 天壽 解神 | 墓 小耗 息神 病符
丑 己 福德 105 7 | 廉貞 七殺 天刑 破碎 | 死 青龍 華蓋 歲建
寅 戊 田宅 95 8 | 陀羅 紅鸞 孤辰 天空 劫煞 | 病 力士 劫煞 晦氣
卯 己 事業 85 9 | 祿存 鈴星 八座 | 衰 博士 災煞 喪門
辰 庚 交友 75 10 | 天同 擎羊 地劫 天官 天傷 | 帝旺 官府 天煞 貫索
巳 辛 遷移 65 11 | 武曲 破軍 文昌 天姚 天哭 龍池 天巫 | 臨官 伏兵 指背 官符
午 壬 疾厄 55 12 | 太陽 右弼 地空 咸池 月德 大耗 陰煞 天廚 截空 天使 | 冠帶 大耗 咸池 小耗
未 癸 財帛 45 1 | 天府 恩光 天虛 天月 封誥 截空 | 沐浴 病符 月煞 大耗
申 甲 子女 35 2 | 天機祿 太陰忌 左輔 天鉞 火星 天喜 天福 | 長生 喜神 亡神 龍德
酉 乙 夫妻 25 3 | 紫微科 貪狼 文曲 鳳閣 蜚廉 年解 | 養 飛廉 將星 白虎
戌 丙 兄弟 15 4 | 巨門 寡宿 旬空 | 胎 奏書 攀鞍 天德
亥 丁 命宮 5 5 | 天相 天馬 三台 天貴 台輔 旬空 | 絕 將軍 歲驛 吊客
)";

TEST_F(WholeChart, BackwardChartOnTheEarthBoardWithTheGeneralDefaults)
{
    EXPECT_EQ(test::ChartText(Chart(Moment(1985, 7, 15, 10, 20), 0, 1, test::General())), kBackwardEarthBoard);
}

// 1993-03-21 06:10, female: lunar 1993-2-29 卯 hour, 癸酉, forward, 中州預設, 人盤.
constexpr const char* kForwardManBoard = R"(癸酉 順 命寅 身午 水二局 子斗寅 32歲 大限巳 小限子
子 甲 夫妻 102 8 | 太陽 祿存 天喜 陰煞 截空 | 帝旺 博士 息神 貫索
丑 乙 兄弟 112 7 | 天府 鈴星 擎羊 龍池 鳳閣 年解 截空 | 衰 力士 華蓋 官符
寅 甲 命宮 2 6 | 天機 太陰科 地劫 天姚 月德 大耗 劫煞 | 病 青龍 劫煞 小耗
卯 乙 父母 12 5 | 紫微 貪狼忌 天魁 天虛 天壽 | 死 小耗 災煞 大耗
辰 丙 福德 22 4 | 巨門權 | 墓 將軍 天煞 龍德
巳 丁 田宅 32 3 | 天相 左輔 天鉞 八座 破碎 天月 封誥 天福 | 絕 奏書 指背 白虎
午 戊 事業 42 2 | 天梁 火星 紅鸞 咸池 天官 | 胎 飛廉 咸池 天德
未 己 交友 52 1 | 廉貞 七殺 文昌 文曲 寡宿 天傷 | 養 喜神 月煞 吊客
申 庚 遷移 62 12 | 地空 解神 天巫 | 長生 病符 亡神 病符
酉 辛 疾厄 72 11 | 右弼 三台 天哭 台輔 天使 | 沐浴 大耗 將星 歲建
戌 壬 財帛 82 10 | 天同 天刑 恩光 天貴 天空 旬空 | 冠帶 伏兵 攀鞍 晦氣
亥 癸 子女 92 9 | 武曲 破軍祿 天馬 陀羅 孤辰 蜚廉 天才 天廚 旬空 | 臨官 官府 歲驛 喪門
)";

TEST_F(WholeChart, YinYearWomanOnTheManBoard)
{
    EXPECT_EQ(test::ChartText(Chart(Moment(1993, 3, 21, 6, 10), 1, 2, test::Zhongzhou())), kForwardManBoard);
}

// 2020-06-11 08:00, female: lunar 2020 leap 4th month, day 20, 辰 hour, 庚子, backward, 天盤.
// 計上月 counts it as month 4.
constexpr const char* kLeapCountedAsItsMonth = R"(庚子 逆 命丑 身酉 火六局 子斗丑 5歲 大限無 小限午
子 戊 兄弟 16 11 | 天梁 天刑 八座 恩光 | 冠帶 病符 將星 歲建
丑 己 命宮 6 10 | 廉貞 七殺 天魁 天空 天才 | 沐浴 喜神 攀鞍 晦氣
寅 戊 父母 116 9 | 天馬 鈴星 孤辰 三台 天貴 天月 天廚 | 長生 飛廉 歲驛 喪門
卯 己 福德 106 8 | 地劫 紅鸞 | 養 奏書 息神 貫索
辰 庚 田宅 96 7 | 天同忌 天姚 龍池 旬空 | 胎 將軍 華蓋 官符
巳 辛 事業 86 6 | 武曲權 破軍 破碎 月德 劫煞 旬空 | 絕 小耗 劫煞 小耗
午 壬 交友 76 5 | 太陽祿 文昌 火星 天哭 天虛 封誥 天福 截空 天使 | 墓 青龍 災煞 大耗
未 癸 遷移 66 4 | 天府科 左輔 右弼 天鉞 陀羅 地空 大耗 截空 | 死 力士 天煞 龍德
申 甲 疾厄 56 3 | 天機 太陰 祿存 文曲 蜚廉 陰煞 天傷 | 病 博士 指背 白虎
酉 乙 財帛 46 2 | 紫微 貪狼 擎羊 天喜 咸池 天壽 | 衰 官府 咸池 天德
戌 丙 子女 36 1 | 巨門 寡宿 鳳閣 年解 解神 台輔 | 帝旺 伏兵 月煞 吊客
亥 丁 夫妻 26 12 | 天相 天巫 天官 | 臨官 大耗 亡神 病符
)";
// 16為下月 (中州預設, 陽順陰逆) counts day 20 as month 5.
constexpr const char* kLeapFromDaySixteen = R"(庚子 逆 命寅 身戌 土五局 子斗子 5歲 大限寅 小限午
子 戊 夫妻 25 11 | 天同忌 太陰 恩光 解神 | 墓 病符 將星 歲建
丑 己 兄弟 15 10 | 武曲權 貪狼 天魁 天刑 天空 | 死 喜神 攀鞍 晦氣
寅 戊 命宮 5 9 | 太陽祿 巨門 天馬 鈴星 孤辰 天貴 天才 天廚 | 病 飛廉 歲驛 喪門
卯 己 父母 115 8 | 天相 地劫 紅鸞 三台 | 衰 奏書 息神 貫索
辰 庚 福德 105 7 | 天機 天梁 龍池 旬空 | 帝旺 將軍 華蓋 官符
巳 辛 田宅 95 6 | 紫微 七殺 天姚 破碎 月德 劫煞 天巫 旬空 | 臨官 小耗 劫煞 小耗
午 壬 事業 85 5 | 右弼 文昌 火星 天哭 天虛 陰煞 封誥 天福 截空 | 冠帶 青龍 災煞 大耗
未 癸 交友 75 4 | 天鉞 陀羅 地空 大耗 天月 截空 天使 | 沐浴 力士 天煞 龍德
申 甲 遷移 65 3 | 祿存 左輔 文曲 蜚廉 | 長生 博士 指背 白虎
酉 乙 疾厄 55 2 | 廉貞 破軍 擎羊 天喜 咸池 天傷 | 養 官府 咸池 天德
戌 丙 財帛 45 1 | 寡宿 鳳閣 年解 天壽 台輔 | 胎 伏兵 月煞 吊客
亥 丁 子女 35 12 | 天府科 八座 天官 | 絕 大耗 亡神 病符
)";
// 計下月 (一般預設, 不分陰陽) counts it as month 5 too; only the 庚 化科 and 傷使 differ.
constexpr const char* kLeapCountedAsNext = R"(庚子 逆 命寅 身戌 土五局 子斗子 5歲 大限寅 小限午
子 戊 夫妻 25 11 | 天同忌 太陰科 恩光 解神 | 墓 病符 將星 歲建
丑 己 兄弟 15 10 | 武曲權 貪狼 天魁 天刑 天空 | 死 喜神 攀鞍 晦氣
寅 戊 命宮 5 9 | 太陽祿 巨門 天馬 鈴星 孤辰 天貴 天才 天廚 | 病 飛廉 歲驛 喪門
卯 己 父母 115 8 | 天相 地劫 紅鸞 三台 | 衰 奏書 息神 貫索
辰 庚 福德 105 7 | 天機 天梁 龍池 旬空 | 帝旺 將軍 華蓋 官符
巳 辛 田宅 95 6 | 紫微 七殺 天姚 破碎 月德 劫煞 天巫 旬空 | 臨官 小耗 劫煞 小耗
午 壬 事業 85 5 | 右弼 文昌 火星 天哭 天虛 陰煞 封誥 天福 截空 | 冠帶 青龍 災煞 大耗
未 癸 交友 75 4 | 天鉞 陀羅 地空 大耗 天月 截空 天傷 | 沐浴 力士 天煞 龍德
申 甲 遷移 65 3 | 祿存 左輔 文曲 蜚廉 | 長生 博士 指背 白虎
酉 乙 疾厄 55 2 | 廉貞 破軍 擎羊 天喜 咸池 天使 | 養 官府 咸池 天德
戌 丙 財帛 45 1 | 寡宿 鳳閣 年解 天壽 台輔 | 胎 伏兵 月煞 吊客
亥 丁 子女 35 12 | 天府 八座 天官 | 絕 大耗 亡神 病符
)";

TEST_F(WholeChart, ALeapMonthBirthUnderEachLeapMonthRule)
{
    const SystemTime birth = Moment(2020, 6, 11, 8, 0);
    ChartSettings previous = test::Zhongzhou();
    previous.leapMonthRule = LeapMonthRule::PreviousMonth;
    const ChartState counted = Chart(birth, 1, 0, previous);
    ASSERT_EQ(counted.lunarLeap, 1);
    ASSERT_EQ(counted.lunarMonth, 4);
    EXPECT_EQ(test::ChartText(counted), kLeapCountedAsItsMonth);
    EXPECT_EQ(test::ChartText(Chart(birth, 1, 0, test::Zhongzhou())), kLeapFromDaySixteen);
    EXPECT_EQ(test::ChartText(Chart(birth, 1, 0, test::General())), kLeapCountedAsNext);
}

TEST_F(WholeChart, RecomputeReturnsToTheNatalLevel)
{
    ChartState s = Chart(Moment(1985, 7, 15, 10, 20), 0, 0, test::Zhongzhou());
    s.periodLevel = 2;
    s.highlightPalace = 3;
    s.selectedDecade = s.currentDecade;
    ComputeDecadeYears(s);
    s.selectedYear = 0;
    ComputeYearMonths(s);
    PlaceYearSeries(s);
    const FixedClock clock(Moment(2024, 6, 1, 12, 0));
    ASSERT_TRUE(Recompute(s, test::Zhongzhou(), clock, messages, Moment(1985, 7, 15, 10, 20)));
    EXPECT_EQ(s.periodLevel, 0);
    EXPECT_EQ(s.highlightPalace, -1);
    EXPECT_EQ(s.selectedDecade, -1);
    EXPECT_EQ(s.selectedYear, -1);
    EXPECT_EQ(s.suijianAt[1], 107);  // back to the birth year's 丑
}

}  // namespace
}  // namespace twf
