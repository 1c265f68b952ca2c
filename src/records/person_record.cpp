#include "records/person_record.h"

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

PersonRecord FromProperties(const std::vector<PropertyValue>& properties)
{
    PersonRecord r;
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
                Take(p, Text, r.name);
                break;
            case kPropContact:
                Take(p, Text, r.contact);
                break;
            case kPropMemo:
                Take(p, Text, r.memo);
                break;
            case kPropBirthPlace:
                Take(p, Text, r.birthPlace);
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
