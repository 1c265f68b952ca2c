#include "records/person_record.h"

#include <algorithm>
#include <array>

namespace twf {

PersonRecord InitialPersonRecord()
{
    PersonRecord r;
    r.birthYear = 2003;
    r.birthMonth = 1;
    r.birthDay = 1;
    r.name = u"預設";
    r.contact = u"香港";
    r.memo = std::u16string(u"備註欄:\r\n") + std::u16string(kInitialMemoAddress);
    return r;
}

std::vector<PropertyValue> ToProperties(const PersonRecord& r)
{
    std::vector<PropertyValue> properties{
        PropertyValue::Int16(kPropBoardMode, r.boardMode),
        PropertyValue::Int16(kPropBirthYear, r.birthYear),
        PropertyValue::Int16(kPropBirthMonth, r.birthMonth),
        PropertyValue::Int16(kPropBirthDay, r.birthDay),
        PropertyValue::Int16(kPropBirthHour, r.birthHour),
        PropertyValue::Int16(kPropBirthMinute, r.birthMinute),
        PropertyValue::Int16(kPropGender, r.gender),
        PropertyValue::Int16(kPropReserved108, r.reserved108),
        PropertyValue::Int16(kPropReserved109, r.reserved109),
        PropertyValue::Int16(kPropReserved110, r.reserved110),
        PropertyValue::Int16(kPropReserved111, r.reserved111),
        PropertyValue::UInt16(kPropFlags, r.flags),
        PropertyValue::UInt16(kPropReserved113, r.reserved113),
        PropertyValue::Text(kPropName, r.name),
        PropertyValue::Text(kPropContact, r.contact),
        PropertyValue::Text(kPropMemo, r.memo),
    };
    if (r.HasBirthMomentProperties()) {
        properties.push_back(PropertyValue::Text(kPropBirthPlace, r.birthPlace));
        properties.push_back(PropertyValue::Int16(kPropBirthCorrection, r.birthCorrection));
    }
    return properties;
}

namespace {

// The stored layout: every property's number and type, in the order they are written.
struct LaidOut {
    uint16_t id;
    PropertyType type;
    std::string_view field;
};
constexpr std::array<LaidOut, 18> kLayout{{
    {kPropBoardMode, PropertyType::Int16, "boardMode"},
    {kPropBirthYear, PropertyType::Int16, "birthYear"},
    {kPropBirthMonth, PropertyType::Int16, "birthMonth"},
    {kPropBirthDay, PropertyType::Int16, "birthDay"},
    {kPropBirthHour, PropertyType::Int16, "birthHour"},
    {kPropBirthMinute, PropertyType::Int16, "birthMinute"},
    {kPropGender, PropertyType::Int16, "gender"},
    {kPropReserved108, PropertyType::Int16, "reserved108"},
    {kPropReserved109, PropertyType::Int16, "reserved109"},
    {kPropReserved110, PropertyType::Int16, "reserved110"},
    {kPropReserved111, PropertyType::Int16, "reserved111"},
    {kPropFlags, PropertyType::UInt16, "flags"},
    {kPropReserved113, PropertyType::UInt16, "reserved113"},
    {kPropName, PropertyType::Utf16Text, "name"},
    {kPropContact, PropertyType::Utf16Text, "contact"},
    {kPropMemo, PropertyType::Utf16Text, "memo"},
    {kPropBirthPlace, PropertyType::Utf16Text, "birthPlace"},
    {kPropBirthCorrection, PropertyType::Int16, "birthCorrection"},
}};
constexpr std::size_t kAlwaysWritten = 16;  // 101 to 116; 117 and 118 only together

constexpr bool NumberedInOrder()
{
    for (std::size_t i = 0; i < kLayout.size(); ++i)
        if (kLayout[i].id != kLayout[0].id + i) return false;
    return true;
}
static_assert(NumberedInOrder(), "a property's place in kLayout is its number less 101");

std::string PropertyText(const LaidOut& p)
{
    return "property " + std::to_string(p.id) + " (" + std::string(p.field) + ")";
}

}  // namespace

std::string FindLayoutProblem(std::span<const PropertyValue> properties, std::span<const uint16_t> only)
{
    std::array<int, kLayout.size()> seen{};
    for (const PropertyValue& p : properties) {
        if (p.id < kLayout.front().id || p.id > kLayout.back().id) continue;
        const LaidOut& laid = kLayout[p.id - kLayout.front().id];
        if (p.type != laid.type) return PropertyText(laid) + " is of another type";
        if (++seen[p.id - kLayout.front().id] > 1) return PropertyText(laid) + " is there twice";
    }
    const auto wanted = [only](uint16_t id) {
        return only.empty() || std::find(only.begin(), only.end(), id) != only.end();
    };
    for (std::size_t i = 0; i < kAlwaysWritten; ++i)
        if (seen[i] == 0 && wanted(kLayout[i].id)) return PropertyText(kLayout[i]) + " is missing";
    const std::size_t place = kAlwaysWritten, correction = kAlwaysWritten + 1;
    if (only.empty() && seen[place] != seen[correction])
        return PropertyText(kLayout[seen[place] ? correction : place]) + " is missing";
    return {};
}

namespace {

void Take(const PropertyValue& p, PropertyType type, int16_t& field)
{
    if (p.type == type) field = static_cast<int16_t>(p.number);
}

void Take(const PropertyValue& p, PropertyType type, uint16_t& field)
{
    if (p.type == type) field = static_cast<uint16_t>(p.number);
}

void Take(const PropertyValue& p, PropertyType type, std::u16string& field)
{
    if (p.type == type) field = p.text;
}

}  // namespace

PersonRecord FromProperties(const std::vector<PropertyValue>& properties, std::span<const uint16_t> only)
{
    PersonRecord r;
    r.damaged = !FindLayoutProblem(properties, only).empty();
    using enum PropertyType;
    for (const PropertyValue& p : properties) {
        switch (p.id) {
            case kPropBoardMode:
                Take(p, Int16, r.boardMode);
                break;
            case kPropBirthYear:
                Take(p, Int16, r.birthYear);
                break;
            case kPropBirthMonth:
                Take(p, Int16, r.birthMonth);
                break;
            case kPropBirthDay:
                Take(p, Int16, r.birthDay);
                break;
            case kPropBirthHour:
                Take(p, Int16, r.birthHour);
                break;
            case kPropBirthMinute:
                Take(p, Int16, r.birthMinute);
                break;
            case kPropGender:
                Take(p, Int16, r.gender);
                break;
            case kPropReserved108:
                Take(p, Int16, r.reserved108);
                break;
            case kPropReserved109:
                Take(p, Int16, r.reserved109);
                break;
            case kPropReserved110:
                Take(p, Int16, r.reserved110);
                break;
            case kPropReserved111:
                Take(p, Int16, r.reserved111);
                break;
            case kPropFlags:
                Take(p, UInt16, r.flags);
                break;
            case kPropReserved113:
                Take(p, UInt16, r.reserved113);
                break;
            case kPropName:
                Take(p, Utf16Text, r.name);
                break;
            case kPropContact:
                Take(p, Utf16Text, r.contact);
                break;
            case kPropMemo:
                Take(p, Utf16Text, r.memo);
                break;
            case kPropBirthPlace:
                Take(p, Utf16Text, r.birthPlace);
                break;
            case kPropBirthCorrection:
                Take(p, Int16, r.birthCorrection);
                break;
            default:
                break;  // properties of other programs are ignored
        }
    }
    return r;
}

}  // namespace twf
