// 流曜: a period's stem and branch take the places of the birth year's in the natal tables.

#include "engine/moving_stars.h"

#include "engine/engine_tables.h"
#include "model/vocabulary.h"

namespace twf {
namespace {

void Put(MovingStars& stars, MovingStar star, int16_t position) noexcept
{
    stars.at[static_cast<std::size_t>(star)] = position;
}

}  // namespace

MovingStars ComputeMovingStars(FlowLevel level, int stem, int branch) noexcept
{
    MovingStars stars;
    if (stem >= 0 && stem < 10) {
        const auto s = static_cast<std::size_t>(JiaFirstStem(stem));
        // 祿 羊 陀 魁 鉞: the period's stem in the rows of 祿存 擎羊 陀羅 天魁 天鉞.
        Put(stars, MovingStar::LuCun, kStemTableA[kRowLuCun].at[s]);
        Put(stars, MovingStar::QingYang, kStemTableA[kRowQingYang].at[s]);
        Put(stars, MovingStar::TuoLuo, kStemTableA[kRowTuoLuo].at[s]);
        Put(stars, MovingStar::TianKui, kStemTableA[kRowTianKui].at[s]);
        Put(stars, MovingStar::TianYue, kStemTableA[kRowTianYue].at[s]);
        // 昌 曲: by the period's stem (甲 巳酉, 乙 午申 … 癸 卯亥).
        Put(stars, MovingStar::WenChang, kPeriodChangQu[kRowPeriodWenChang].at[s]);
        Put(stars, MovingStar::WenQu, kPeriodChangQu[kRowPeriodWenQu].at[s]);
    }
    if (branch >= 0 && branch < 12) {
        const auto b = static_cast<std::size_t>(PositionOfBranch(branch));
        // 馬 鸞 喜: the period's branch in the rows of 天馬 紅鸞 天喜.
        Put(stars, MovingStar::TianMa, kBranchTableA[kRowTianMa].at[b]);
        Put(stars, MovingStar::HongLuan, kBranchTableA[kRowHongLuan].at[b]);
        Put(stars, MovingStar::TianXi, kBranchTableA[kRowTianXi].at[b]);
        // 年解: the flowing year's branch in the row of 年解.
        if (level == FlowLevel::Year) Put(stars, MovingStar::NianJie, kBranchTableB[kRowNianJie].at[b]);
    }
    return stars;
}

MovingStars MovingStarsOf(const Flow& flow, FlowLevel level) noexcept
{
    if (!flow.valid) return {};
    const FlowPeriod& period = flow.Level(level);
    if (period.palace < 0) return {};
    return ComputeMovingStars(level, period.stem, period.branch);
}

}  // namespace twf
