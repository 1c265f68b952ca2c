#pragma once
// A birthplace as the windows show it in one line: "臺北 東經121.53° Asia/Taipei"; a place given
// by hand, already named after its longitude, "東經120.5° Asia/Taipei"; "未指定出生地" when unset.

#include <string>

#include "model/birth_place.h"

namespace twf {

std::u16string DescribeBirthPlace(const BirthPlace& place);

}  // namespace twf
