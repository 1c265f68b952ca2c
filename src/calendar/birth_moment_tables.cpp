// Names of the birth-moment choices, indexed by BirthCorrection and by ZiHourRule.

#include "calendar/birth_moment.h"

namespace twf {

const std::array<std::u16string_view, kBirthCorrectionCount> BirthCorrectionNames{u"不校正", u"扣除夏令", u"真太陽時"};
const std::array<std::u16string_view, kZiHourRuleCount> ZiHourRuleNames{u"夜子不換日", u"夜子換日"};
const std::array<std::string_view, kBirthCorrectionCount> BirthCorrectionKeywords{"none", "dst", "solar"};
const std::array<std::string_view, kZiHourRuleCount> ZiHourRuleKeywords{"same-day", "next-day"};

}  // namespace twf
