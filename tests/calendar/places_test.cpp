#include "calendar/places.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

namespace twf {
namespace {

std::u16string Folded(std::u16string_view text)
{
    std::u16string folded(text);
    for (char16_t& unit : folded)
        if (unit == u'台') unit = u'臺';
    return folded;
}

bool IsMainland(std::u16string_view region)
{
    static constexpr std::array<std::u16string_view, 31> kRegions{
        u"北京", u"上海", u"天津", u"重慶", u"河北", u"山西", u"內蒙古", u"遼寧", u"吉林", u"黑龍江", u"江蘇",
        u"浙江", u"安徽", u"福建", u"江西", u"山東", u"河南", u"湖北",   u"湖南", u"廣東", u"廣西",   u"海南",
        u"四川", u"貴州", u"雲南", u"西藏", u"陝西", u"甘肅", u"青海",   u"寧夏", u"新疆"};
    for (std::u16string_view r : kRegions)
        if (r == region) return true;
    return false;
}

// A lookup case: the text typed and the English name of the one place it finds; empty: no place.
struct LookupCase {
    std::u16string_view text;
    std::string_view english;
};

template <std::size_t N>
void ExpectLookups(const LookupCase (&cases)[N])
{
    for (const LookupCase& c : cases) {
        const Place* place = FindPlace(c.text);
        if (c.english.empty()) {
            EXPECT_EQ(place, nullptr) << place->englishName;
        } else {
            ASSERT_NE(place, nullptr) << c.english;
            EXPECT_EQ(place->englishName, c.english);
        }
    }
}

TEST(Places, KnownPlacesLieWhereTheyAreAndKeepTheirClock)
{
    struct Case {
        std::u16string_view name;
        double longitude, latitude;
        std::string_view zone;
    };
    const Case cases[] = {
        {u"北京", 116.40, 39.90, "Asia/Shanghai"},      {u"臺北", 121.56, 25.04, "Asia/Taipei"},
        {u"香港", 114.17, 22.28, "Asia/Hong_Kong"},     {u"澳門", 113.55, 22.20, "Asia/Macau"},
        {u"紐約", -74.01, 40.71, "America/New_York"},   {u"雪梨", 151.21, -33.87, "Australia/Sydney"},
        {u"烏魯木齊", 87.60, 43.80, "Asia/Shanghai"},   {u"古晉", 110.33, 1.55, "Asia/Kuching"},
        {u"吉隆坡", 101.69, 3.14, "Asia/Kuala_Lumpur"}, {u"新加坡", 103.85, 1.29, "Asia/Singapore"},
        {u"倫敦", -0.13, 51.51, "Europe/London"},       {u"溫哥華", -123.12, 49.25, "America/Vancouver"},
        {u"高雄", 120.31, 22.62, "Asia/Taipei"},        {u"哈爾濱", 126.65, 45.75, "Asia/Shanghai"},
    };
    for (const Case& c : cases) {
        const Place* place = FindPlace(c.name);
        ASSERT_NE(place, nullptr) << c.zone;
        EXPECT_NEAR(place->longitude, c.longitude, 0.06) << place->englishName;
        EXPECT_NEAR(place->latitude, c.latitude, 0.06) << place->englishName;
        EXPECT_EQ(place->timeZone, c.zone) << place->englishName;
    }
}

TEST(Places, FindPlaceTakesTheNameTheRegionAndNameOrAnEnglishNameOfOnePlace)
{
    const LookupCase cases[] = {
        {u"臺北", "Taipei"},
        {u"台北", "Taipei"},  // either form of 臺
        {u"臺州", "Taizhou"},
        {u"新竹", "Hsinchu"},  // the city, not the county
        {u"新竹縣", "Hsinchu County"},
        {u"廣東汕頭", "Shantou"},
        {u"廣東 汕頭", "Shantou"},
        {u"臺灣高雄", "Kaohsiung"},
        {u"taipei", "Taipei"},
        {u"NEW YORK", "New York"},
        {u"Ho Chi Minh City", "Ho Chi Minh City"},
        {u"Suzhou", ""},  // 蘇州 and 宿州
        {u"Fuzhou", ""},  // 福州 and 撫州
        {u"", ""},
        {u"北平", ""},
        {u"汕", ""},  // part of a name is a search, not a name
        {u"廣東", ""},
        {u"福建汕頭", ""},  // the wrong region
        {u"Taipe", ""},
        // A letter with a mark matches it and its plain letter.
        {u"Urumqi", "Ürümqi"},
        {u"ÜRÜMQI", "Ürümqi"},
        {u"Sao Paulo", "São Paulo"},
        {u"são paulo", "São Paulo"},
        {u"Luliang", "Lüliang"},
        {u"Urumq", ""},
    };
    ExpectLookups(cases);
}

TEST(Places, FindPlaceTakesNamesTypedInSimplifiedCharacters)
{
    struct Case {
        std::u16string_view text;
        std::string_view english;
    };
    const Case cases[] = {
        {u"乌鲁木齐", "Ürümqi"},  {u"广州", "Guangzhou"},     {u"台北", "Taipei"},          {u"台湾高雄", "Kaohsiung"},
        {u"广东汕头", "Shantou"}, {u"哈尔滨", "Harbin"},      {u"沈阳", "Shenyang"},        {u"厦门", "Xiamen"},
        {u"温哥华", "Vancouver"}, {u"墨尔本", "Melbourne"},   {u"旧金山", "San Francisco"}, {u"乌鲁木齊", "Ürümqi"},
        {u"澳门", "Macau"},       {u"张家口", "Zhangjiakou"}, {u"宁夏银川", "Yinchuan"},
    };
    for (const Case& c : cases) {
        const Place* place = FindPlace(c.text);
        ASSERT_NE(place, nullptr) << c.english;
        EXPECT_EQ(place->englishName, c.english);
    }
}

TEST(Places, FindPlaceLeavesOutAnEndingOfTheNameWhenThatLeavesOnePlace)
{
    const LookupCase cases[] = {
        {u"花蓮", "Hualien County"},
        {u"花蓮市", "Hualien County"},  // the county's seat
        {u"花莲县", "Hualien County"},
        {u"臺灣花蓮", "Hualien County"},
        {u"臺北市", "Taipei"},
        {u"新北市", "New Taipei"},
        {u"嘉義市", "Chiayi"},  // the city, not the county
        {u"嘉義", "Chiayi"},
        {u"嘉義縣", "Chiayi County"},
        {u"香港特別行政區", "Hong Kong"},
        {u"香港特别行政区", "Hong Kong"},
        {u"阿里", "Ngari"},
        {u"廣州市", "Guangzhou"},
        {u"广州市", "Guangzhou"},
        {u"廣", ""},  // 廣州 keeps its 州: one character would be left
        {u"蘇", ""},
        {u"市", ""},
        {u"花蓮州", "Hualien County"},
        {u"北京市區", ""},  // one ending only
    };
    ExpectLookups(cases);
}

TEST(Places, FindPlaceTakesOtherNamesInCommonUse)
{
    struct Case {
        std::u16string_view text;
        std::string_view english;
    };
    const Case cases[] = {
        {u"悉尼", "Sydney"},          {u"雪梨", "Sydney"},         {u"三藩市", "San Francisco"},
        {u"舊金山", "San Francisco"}, {u"三藩", "San Francisco"},  {u"圣弗朗西斯科", "San Francisco"},
        {u"溫哥華", "Vancouver"},     {u"吉隆坡", "Kuala Lumpur"}, {u"新加坡", "Singapore"},
        {u"星洲", "Singapore"},       {u"汉城", "Seoul"},          {u"西貢", "Ho Chi Minh City"},
        {u"澳洲悉尼", "Sydney"},      {u"檳城", "George Town"},    {u"喬治市", "George Town"},
    };
    for (const Case& c : cases) {
        const Place* place = FindPlace(c.text);
        ASSERT_NE(place, nullptr) << c.english;
        EXPECT_EQ(place->englishName, c.english);
    }
}

TEST(Places, EveryAliasIsFoundAndNamesOnePlace)
{
    int aliases = 0;
    for (const Place& place : AllPlaces()) {
        std::u16string_view rest = place.aliases;
        while (!rest.empty()) {
            const std::size_t end = rest.find(u'、');
            const std::u16string_view alias = rest.substr(0, end);
            EXPECT_FALSE(alias.empty()) << place.englishName;
            EXPECT_EQ(FindPlace(alias), &place) << place.englishName;
            ++aliases;
            rest = end == std::u16string_view::npos ? std::u16string_view{} : rest.substr(end + 1);
        }
    }
    EXPECT_GE(aliases, 20);
}

TEST(Places, EveryPlaceIsFoundByItsNameAndByItsRegionAndName)
{
    for (const Place& place : AllPlaces()) {
        EXPECT_EQ(FindPlace(place.name), &place) << place.englishName;
        EXPECT_EQ(FindPlace(std::u16string(place.region) + std::u16string(place.name)), &place) << place.englishName;
    }
}

std::vector<std::string_view> Search(std::u16string_view part, std::size_t room)
{
    std::vector<const Place*> buffer(room, nullptr);
    const std::size_t written = SearchPlaces(part, buffer);
    EXPECT_LE(written, room);
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < written; ++i) names.push_back(buffer[i]->englishName);
    for (std::size_t i = written; i < room; ++i) EXPECT_EQ(buffer[i], nullptr) << "written past the count";
    return names;
}

TEST(SearchPlaces, PutsNamesThatBeginWithThePartFirst)
{
    using Names = std::vector<std::string_view>;
    EXPECT_EQ(Search(u"新竹", 8), (Names{"Hsinchu", "Hsinchu County"}));
    EXPECT_EQ(Search(u"台北", 8), (Names{"Taipei"}));  // 新北 does not hold 臺北
    EXPECT_EQ(Search(u"哈爾", 8), (Names{"Harbin", "Qiqihar"}));
    EXPECT_EQ(Search(u"kuala", 8), (Names{"Kuala Lumpur", "Kuala Terengganu"}));
    EXPECT_EQ(Search(u"濱", 8), (Names{"Binzhou", "Harbin", "Yokohama"}));  // 濱州 begins with it
    EXPECT_TRUE(Search(u"", 8).empty());
    EXPECT_TRUE(Search(u"zzz", 8).empty());
    EXPECT_TRUE(Search(u"臺", 0).empty());
}

TEST(SearchPlaces, MatchesSimplifiedCharactersAndAliases)
{
    using Names = std::vector<std::string_view>;
    EXPECT_EQ(Search(u"乌鲁", 8), (Names{"Ürümqi"}));
    EXPECT_EQ(Search(u"广州", 8), Search(u"廣州", 8));
    EXPECT_EQ(Search(u"哈尔", 8), (Names{"Harbin", "Qiqihar"}));
    EXPECT_EQ(Search(u"悉", 8), (Names{"Sydney"}));
    EXPECT_EQ(Search(u"三藩", 8), (Names{"San Francisco"}));
    const Names taiwan = Search(u"臺灣", 64);
    EXPECT_EQ(taiwan.size(), 22u);
    EXPECT_EQ(Search(u"台湾", 64), taiwan);
    EXPECT_EQ(Search(u"广东", 64), Search(u"廣東", 64));
    EXPECT_EQ(Search(u"广东", 64).size(), 21u);
}

TEST(SearchPlaces, ListsTheRegionsPlacesAfterTheNamesThatHoldThePart)
{
    std::vector<const Place*> buffer(64);
    const std::size_t written = SearchPlaces(u"廣東", buffer);
    EXPECT_EQ(written, 21u);
    for (std::size_t i = 0; i < written; ++i) EXPECT_EQ(buffer[i]->region, u"廣東");

    // 山東 and 山西 are regions; 山 also begins and ends names: every name match comes before the
    // regions' places, and the names that begin with it come first.
    buffer.resize(200);
    const std::size_t mountains = SearchPlaces(u"山", buffer);
    ASSERT_LT(mountains, buffer.size());
    int shandong = 0;
    bool inRegionGroup = false;
    for (std::size_t i = 0; i < mountains; ++i) {
        const bool holds = buffer[i]->name.find(u"山") != std::u16string_view::npos;
        if (!holds) inRegionGroup = true;
        EXPECT_FALSE(inRegionGroup && holds) << buffer[i]->englishName << " after the region's places";
        if (i > 0 && buffer[i]->name.starts_with(u"山")) {
            EXPECT_TRUE(buffer[i - 1]->name.starts_with(u"山")) << buffer[i]->englishName;
        }
        if (buffer[i]->region == u"山東") ++shandong;
    }
    EXPECT_EQ(shandong, 16);
    EXPECT_EQ(buffer[0]->name, u"山南");
}

TEST(SearchPlaces, FindsEnglishNamesWithMarksByTheirPlainLetters)
{
    std::array<const Place*, 4> matches{};
    ASSERT_EQ(SearchPlaces(u"urum", matches), 1u);
    EXPECT_EQ(matches[0]->name, u"烏魯木齊");
    ASSERT_GE(SearchPlaces(u"Sao P", matches), 1u);
    EXPECT_EQ(matches[0]->name, u"聖保羅");
    EXPECT_EQ(SearchPlaces(u"Ürümqx", matches), 0u);
}

TEST(SearchPlaces, StopsAtTheEndOfTheBuffer)
{
    std::array<const Place*, 3> buffer{};
    EXPECT_EQ(SearchPlaces(u"州", buffer), 3u);
    for (const Place* place : buffer) EXPECT_NE(place->name.find(u"州"), std::u16string_view::npos);
}

TEST(PlaceTable, NamesAreUniqueAndFieldsInRange)
{
    std::set<std::u16string> names;
    for (const Place& place : AllPlaces()) {
        EXPECT_FALSE(place.name.empty());
        EXPECT_FALSE(place.region.empty()) << place.englishName;
        EXPECT_FALSE(place.englishName.empty());
        EXPECT_TRUE(names.insert(Folded(place.name)).second) << place.englishName << " twice";
        EXPECT_GE(place.longitude, -180.0) << place.englishName;
        EXPECT_LE(place.longitude, 180.0) << place.englishName;
        EXPECT_GE(place.latitude, -90.0) << place.englishName;
        EXPECT_LE(place.latitude, 90.0) << place.englishName;
        EXPECT_NEAR(place.longitude * 100, std::round(place.longitude * 100), 1e-6) << place.englishName;
        EXPECT_NEAR(place.latitude * 100, std::round(place.latitude * 100), 1e-6) << place.englishName;
    }
}

TEST(PlaceTable, EveryZoneIsInTheSystemTimeZoneDatabase)
{
    for (const Place& place : AllPlaces()) {
        ASSERT_FALSE(place.timeZone.empty()) << place.englishName;
        const std::filesystem::path file = std::filesystem::path("/usr/share/zoneinfo") / place.timeZone;
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << place.timeZone;
    }
}

TEST(PlaceTable, RegionsKeepTheirClockAndLieInTheirCountry)
{
    struct Box {
        std::u16string_view region;
        double west, east, south, north;
        std::string_view zone;  // empty: the test does not fix it
        int atLeast;            // places of the region
    };
    const Box boxes[] = {
        {u"臺灣", 118.0, 122.1, 21.8, 26.5, "Asia/Taipei", 22},
        {u"香港", 113.8, 114.5, 22.1, 22.6, "Asia/Hong_Kong", 1},
        {u"澳門", 113.5, 113.6, 22.1, 22.3, "Asia/Macau", 1},
        {u"新加坡", 103.6, 104.1, 1.2, 1.5, "Asia/Singapore", 1},
        {u"馬來西亞", 99.6, 119.3, 0.8, 7.4, "", 16},
        {u"日本", 129.0, 146.0, 30.0, 46.0, "Asia/Tokyo", 1},
        {u"美國", -160.0, -66.0, 18.0, 50.0, "", 10},
        {u"澳洲", 113.0, 154.0, -44.0, -10.0, "", 4},
    };
    for (const Box& box : boxes) {
        int count = 0;
        for (const Place& place : AllPlaces()) {
            if (place.region != box.region) continue;
            ++count;
            EXPECT_TRUE(place.longitude >= box.west && place.longitude <= box.east) << place.englishName;
            EXPECT_TRUE(place.latitude >= box.south && place.latitude <= box.north) << place.englishName;
            if (!box.zone.empty()) {
                EXPECT_EQ(place.timeZone, box.zone) << place.englishName;
            }
        }
        EXPECT_GE(count, box.atLeast) << box.zone;
    }

    int mainland = 0;
    for (const Place& place : AllPlaces()) {
        if (!IsMainland(place.region)) continue;
        ++mainland;
        EXPECT_EQ(place.timeZone, "Asia/Shanghai") << place.englishName;
        EXPECT_TRUE(place.longitude >= 73.0 && place.longitude <= 135.1) << place.englishName;
        EXPECT_TRUE(place.latitude >= 15.0 && place.latitude <= 53.6) << place.englishName;
    }
    EXPECT_GE(mainland, 4 + 293);  // municipalities and prefecture-level cities
}

TEST(PlaceTable, HoldsTheCitiesAbroadWhereMostChineseSpeakersLive)
{
    for (std::u16string_view name :
         {u"東京", u"首爾", u"曼谷", u"馬尼拉", u"雅加達", u"胡志明市", u"仰光", u"雪梨", u"墨爾本", u"奧克蘭",
          u"溫哥華", u"多倫多", u"紐約", u"舊金山", u"洛杉磯", u"倫敦", u"巴黎"})
        EXPECT_NE(FindPlace(name), nullptr);
}

}  // namespace
}  // namespace twf
