#pragma once
// The minutes a correction moves the birth moment, as every window and the command line's text show
// them: "−73分" with the minus sign U+2212, "+12分", "0分".

#include <string>

namespace twf {

std::u16string CorrectionMinutesText(int minutes);

}  // namespace twf
