#pragma once
// The name of a lunar day as the chart and the readable text write it, in two characters.

#include "model/vocabulary.h"

namespace twf {

struct LunarDayName {
    Text tens;   // 初 十 二 廿 三
    Text units;  // 一 … 十
};

// 初一 … 初十, 十一 … 十九, 二十, 廿一 … 廿九, 三十 for day 1..30; two empty texts otherwise.
LunarDayName NameOfLunarDay(int day) noexcept;

}  // namespace twf
