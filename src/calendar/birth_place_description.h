#pragma once
// A birthplace as the windows show it in one line: "臺北 東經121.53° Asia/Taipei"; a place given
// by hand, already named after its longitude, "東經120.5° Asia/Taipei"; "未指定出生地" when unset.

#include <string>

#include "model/birth_place.h"

namespace twf {

std::u16string DescribeBirthPlace(const BirthPlace& place);
// The short form for a narrow row: the place's name ("臺北", "東經120.5°"), "未指定出生地" when unset;
// for a place without a name, the whole line.
std::u16string ShortBirthPlaceName(const BirthPlace& place);

}  // namespace twf
