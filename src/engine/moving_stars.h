#pragma once
// 流曜: the stars that move with a running period. For each level of a flow (大限 小限 流年 流月 流日
// 流時) the period's stem places its 祿 羊 陀 魁 鉞 and 昌 曲, and its branch its 馬 鸞 喜, by the
// same tables that place 祿存 擎羊 陀羅 天魁 天鉞, 天馬 紅鸞 天喜 from the birth year; the flowing
// year also has its 年解. Plain values, nothing allocated.

#include <array>
#include <cstdint>

#include "engine/flows.h"

namespace twf {

// The moving stars in the order the tables and the outputs list them.
enum class MovingStar : int16_t {
    LuCun,     // 祿存
    QingYang,  // 擎羊
    TuoLuo,    // 陀羅
    TianKui,   // 天魁
    TianYue,   // 天鉞
    WenChang,  // 文昌
    WenQu,     // 文曲
    TianMa,    // 天馬
    HongLuan,  // 紅鸞
    TianXi,    // 天喜
    NianJie,   // 年解, the flowing year's only
};
inline constexpr int kMovingStarCount = 11;

struct MovingStars {
    // The position of each moving star by MovingStar, [-1, 11]; -1 for one the period lacks.
    std::array<int16_t, kMovingStarCount> at{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    constexpr int16_t At(MovingStar star) const noexcept { return at[static_cast<std::size_t>(star)]; }
};

// The moving stars of a period of `level` with stem `stem` (庚 first) and branch `branch` (申 first).
// A stem or branch out of range leaves the stars it places at -1; 年解 is placed for the year only.
MovingStars ComputeMovingStars(FlowLevel level, int stem, int branch) noexcept;

// The moving stars of one level of a flow; none for a level without a period or a flow that is not
// valid.
MovingStars MovingStarsOf(const Flow& flow, FlowLevel level) noexcept;

}  // namespace twf
