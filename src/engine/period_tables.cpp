// Tables of the running periods.

#include "engine/engine_tables.h"

namespace twf {
using namespace pos;

// 申子辰 years start at 戌, 巳酉丑 at 未, 寅午戌 at 辰, 亥卯未 at 丑.
//                                 申  酉   戌    亥    子  丑   寅    卯    辰  巳   午    未
const PositionRow kMinorLimitStart{Xu, Wei, Chen, Chou, Xu, Wei, Chen, Chou, Xu, Wei, Chen, Chou};

// (2 − age) mod 12: a female's minor limit runs back from the start.
const PositionRow kFemaleMinorLimitShift{2, 1, 0, 11, 10, 9, 8, 7, 6, 5, 4, 3};

}  // namespace twf
