#pragma once
// One stored person and its layout in the object store: sixteen numbered, typed properties,
// always written all together and in this order, and two more after them for a record that has
// a birthplace or a correction of its birth moment.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object_store.h"

namespace twf {

// Property numbers of a person record.
enum PersonProperty : uint16_t {
    kPropBoardMode = 101,
    kPropBirthYear = 102,
    kPropBirthMonth = 103,
    kPropBirthDay = 104,
    kPropBirthHour = 105,
    kPropBirthMinute = 106,
    kPropGender = 107,
    kPropReserved108 = 108,
    kPropReserved109 = 109,
    kPropReserved110 = 110,
    kPropReserved111 = 111,
    kPropFlags = 112,
    kPropReserved113 = 113,
    kPropName = 114,
    kPropContact = 115,
    kPropMemo = 116,
    kPropBirthPlace = 117,       // text, "name|longitude|latitude|zone"
    kPropBirthCorrection = 118,  // BirthCorrection
};

inline constexpr uint16_t kCompoundSurnameFlag = 1;  // bit 0 of `flags`

struct PersonRecord {
    int16_t boardMode = 0;    // 0 天盤, 1 地盤, 2 人盤
    int16_t birthYear = 0;    // 0 or less: no birth date
    int16_t birthMonth = 0;   // [1, 12]
    int16_t birthDay = 0;     // [1, 31]
    int16_t birthHour = 0;    // [0, 23]
    int16_t birthMinute = 0;  // [0, 59]
    int16_t gender = 0;       // 0 男, 1 女
    // 108 to 111 and 113 are never read; they are carried as stored.
    int16_t reserved108 = -1;
    int16_t reserved109 = 0;
    int16_t reserved110 = 0;
    int16_t reserved111 = 800;
    uint16_t flags = 0;  // bit 0: the name begins with a two-character surname (複姓)
    uint16_t reserved113 = 0;
    std::u16string name;
    std::u16string contact;
    std::u16string memo;
    // The birthplace as FormatBirthPlace writes it, kept as stored even when this machine's
    // time-zone database cannot read it; empty: none (every record written before has none).
    std::u16string birthPlace;
    int16_t birthCorrection = 0;  // 0 不校正, 1 扣除夏令, 2 真太陽時
    // Not stored: the record was read from properties that are missing, repeated, of another
    // type or no longer match their checksum. Such a record is shown as damaged, never charted
    // and never written back.
    bool damaged = false;

    bool HasBirthMomentProperties() const { return !birthPlace.empty() || birthCorrection != 0; }
    bool CompoundSurname() const { return (flags & kCompoundSurnameFlag) != 0; }
    void SetCompoundSurname(bool on)
    {
        flags = static_cast<uint16_t>(on ? (flags | kCompoundSurnameFlag) : (flags & ~kCompoundSurnameFlag));
    }

    friend bool operator==(const PersonRecord&, const PersonRecord&) = default;
};

// The address in the memo of the record a new store starts with.
inline constexpr std::u16string_view kInitialMemoAddress = u"https://tarnwickfold.example.org/";

// The record a new store starts with: 預設, 香港, 2003-01-01 00:00, 男, 天盤.
PersonRecord InitialPersonRecord();

// The sixteen properties of a record, 101 to 116 in order, then 117 and 118 when it has a
// birthplace or a correction.
std::vector<PropertyValue> ToProperties(const PersonRecord& record);

// What is wrong with stored properties as a person: a property of the layout that is missing,
// repeated or of another type (117 and 118 come together or not at all); empty when nothing is.
// Properties of other numbers belong to other programs and are not looked at. With `only`, just
// the properties of those numbers are looked for (a read of some of them).
std::string FindLayoutProblem(std::span<const PropertyValue> properties, std::span<const uint16_t> only = {});

// A record from stored properties. A property that is missing or of another type reads as the
// value of a new record (0 for the numbers of the birth data, empty for the texts) and marks the
// record damaged, so that what is left is shown as damaged, never as a blank person.
PersonRecord FromProperties(const std::vector<PropertyValue>& properties, std::span<const uint16_t> only = {});

}  // namespace twf
