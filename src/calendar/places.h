#pragma once
// The birthplaces the program knows: Traditional Chinese name, region, coordinates and the IANA
// time zone whose clock the place kept. The list is generated (place_tables.cpp); these functions
// look it up without allocating.

#include <cstddef>
#include <span>
#include <string_view>

namespace twf {

struct Place {
    std::u16string_view name;      // unique in the list ("臺北", "新竹縣", "延邊州")
    std::u16string_view region;    // province, territory or country ("廣東", "臺灣", "美國")
    double longitude = 0;          // [-180, 180] degrees, east positive, to 0.01°
    double latitude = 0;           // [-90, 90] degrees, north positive, to 0.01°
    std::string_view timeZone;     // IANA name, "Asia/Shanghai"
    std::string_view englishName;  // "Taipei"; several places may share one ("Suzhou")
    std::u16string_view aliases;   // other names in use, separated by 、 ("悉尼"); may be empty
};

std::span<const Place> AllPlaces() noexcept;

// A character and its simplified form count as one in every comparison below ("乌鲁木齐" is 烏魯木齊,
// 台 is 臺), as people write either.
//
// The place of an exact name or alias ("臺北", "悉尼"), of its region and name together ("廣東汕頭",
// "廣東 汕頭"), or of an English name in any case ("taipei") when only one place has it; nullptr
// otherwise. When no name is exact, an ending 市, 縣, 區, 州, 盟, 地區 or 特別行政區 that the text or the
// name has and the other lacks is left out ("花蓮" is 花蓮縣, "臺北市" is 臺北), if that leaves one place
// and at least two characters.
const Place* FindPlace(std::u16string_view text) noexcept;

// Places whose name, alias, region or English name holds `part`, best first: names or aliases that
// begin with it, then names or aliases that hold it, then the places of a region that holds it, then English names that
// begin with it (in any case); within each group in list order. Writes at most matches.size()
// places and returns how many it wrote; an empty `part` matches nothing.
std::size_t SearchPlaces(std::u16string_view part, std::span<const Place*> matches) noexcept;

}  // namespace twf
