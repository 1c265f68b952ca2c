// Tables of the life stages and the twelve-star series.

#include "engine/engine_tables.h"

namespace twf {
using namespace pos;

//                                       水二  木三 金四 土五  火六
const std::array<int16_t, 5> kLifeStageStart{Shen, Hai, Si, Shen, Yin};

//                                       寅午戌 申子辰 巳酉丑 亥卯未
const std::array<int16_t, 4> kJiangxingStart{Wu, Zi, You, Mao};

}  // namespace twf
