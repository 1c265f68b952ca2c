#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/messages.h"
#include "records/record_store.h"
#include "support/record_store_helpers.h"
#include "support/temp_home.h"

namespace twf {
namespace {

namespace fs = std::filesystem;

std::u16string U16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

PersonRecord Person(std::u16string name, std::u16string contact = u"", std::u16string memo = u"")
{
    PersonRecord r;
    r.birthYear = 1990;
    r.birthMonth = 5;
    r.birthDay = 17;
    r.birthHour = 8;
    r.birthMinute = 45;
    r.name = std::move(name);
    r.contact = std::move(contact);
    r.memo = std::move(memo);
    return r;
}

class RecordStoreTest : public ::testing::Test {
protected:
    test::TempHome home;
    RecordingMessageBox messages;
    RecordStore store{messages};
    fs::path file = home.DataDir() / "tarnwickfold" / "objectstore.sqlite3";

    void SetUp() override { ASSERT_TRUE(store.OpenOrCreateStore()); }

    void AddAll(const std::vector<PersonRecord>& people)
    {
        for (const PersonRecord& p : people) ASSERT_NE(store.AddRecord(p), 0u);
    }
};

TEST_F(RecordStoreTest, NewStoreHoldsExactlyTheInitialRecordWithItsIdentity)
{
    EXPECT_TRUE(fs::exists(file));
    ASSERT_EQ(store.Count(), 1);
    const auto r = store.ReadRecordAt(0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->name, u"預設");
    EXPECT_EQ(r->contact, u"香港");
    EXPECT_TRUE(r->memo.starts_with(u"備註欄:\r\n"));
    EXPECT_GT(r->memo.size(), std::u16string_view(u"備註欄:\r\n").size());
    EXPECT_EQ(
        (std::array{r->birthYear, r->birthMonth, r->birthDay, r->birthHour, r->birthMinute, r->gender, r->boardMode}),
        (std::array<int16_t, 7>{2003, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ((std::array{r->reserved108, r->reserved109, r->reserved110, r->reserved111}),
              (std::array<int16_t, 4>{-1, 0, 0, 800}));
    EXPECT_EQ(r->flags, 0);
    EXPECT_EQ(r->reserved113, 0);

    ObjectStore& raw = *store.Store();
    const ObjectId database = raw.FindDatabase(kRecordStoreName);
    const auto info = raw.ReadDatabaseInfo(database);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->type, 8888u);
    const std::vector<SortOrder> orders = {{114, PropertyType::Utf16Text, 2},
                                           {102, PropertyType::Int16, 1},
                                           {107, PropertyType::Int16, 4},
                                           {115, PropertyType::Utf16Text, 2}};
    EXPECT_EQ(info->sortOrders, orders);

    // All sixteen properties, numbered 101 to 116 in that order, with their types.
    const auto stored = raw.ReadRecordAt(database, 0);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->properties.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) {
        const PropertyValue& p = stored->properties[i];
        EXPECT_EQ(p.id, 101 + i);
        const PropertyType want = i < 11   ? PropertyType::Int16
                                  : i < 13 ? PropertyType::UInt16
                                           : PropertyType::Utf16Text;
        EXPECT_EQ(p.type, want) << p.id;
    }
    EXPECT_EQ(messages.Count(), 0u);
}

// A record with a birthplace keeps it in two more properties; a record written before them (sixteen
// properties, as every store holds) reads with no place and no correction, and stays sixteen.
TEST_F(RecordStoreTest, BirthplaceAndCorrectionLiveInTwoMorePropertiesOnlyWhenGiven)
{
    PersonRecord placed = Person(u"甲");
    placed.birthPlace = u"臺北|121.56|25.04|Asia/Taipei";
    placed.birthCorrection = 2;
    PersonRecord unreadable = Person(u"乙");
    unreadable.birthPlace = u"某地|1|2|Zone/Of_A_Newer_Database";  // kept as stored
    AddAll({placed, unreadable, Person(u"丙")});

    ObjectStore& raw = *store.Store();
    const ObjectId database = raw.FindDatabase(kRecordStoreName);
    const auto first = raw.ReadRecordAt(database, 1);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->properties.size(), 18u);
    EXPECT_EQ(first->properties[16], PropertyValue::Text(kPropBirthPlace, placed.birthPlace));
    EXPECT_EQ(first->properties[17], PropertyValue::Int16(kPropBirthCorrection, 2));
    EXPECT_EQ(raw.ReadRecordAt(database, 3)->properties.size(), 16u);

    EXPECT_EQ(store.ReadRecordAt(1), placed);
    EXPECT_EQ(store.ReadRecordAt(2), unreadable);
    const auto old = store.ReadRecordAt(0);  // the initial record, as every store before had it
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->birthPlace.empty());
    EXPECT_EQ(old->birthCorrection, 0);

    // Taking the place away again writes the sixteen properties.
    ASSERT_TRUE(store.ReadRecordAt(1));
    PersonRecord cleared = placed;
    cleared.birthPlace.clear();
    cleared.birthCorrection = 0;
    ASSERT_TRUE(store.ReplaceRecord(cleared));
    EXPECT_EQ(raw.ReadRecordAt(database, 1)->properties.size(), 16u);
    EXPECT_EQ(store.ReadRecordAt(1), cleared);
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(RecordStoreTest, ReopeningDoesNotAddAnotherInitialRecord)
{
    AddAll({Person(u"甲")});
    store.Close();
    EXPECT_EQ(store.Count(), 0);
    ASSERT_TRUE(store.OpenOrCreateStore());
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(store.ReadRecordAt(1)->name, u"甲");
}

TEST_F(RecordStoreTest, AddReplaceAndDeleteKeepPositionsInCreationOrder)
{
    AddAll({Person(u"一"), Person(u"二")});
    const ObjectId id = store.AddRecord(Person(u"三"));
    ASSERT_NE(id, 0u);
    EXPECT_EQ(store.CurrentId(), id);
    EXPECT_EQ(store.CurrentPosition(), 3);

    ASSERT_TRUE(store.ReadRecordAt(1));
    PersonRecord changed = Person(u"一改", u"聯絡", u"備註");
    changed.reserved108 = 1234;
    changed.flags = 0xABCD;
    ASSERT_TRUE(store.ReplaceRecord(changed));
    EXPECT_EQ(store.CurrentPosition(), 1);
    EXPECT_EQ(store.ReadRecordAt(1), changed);

    ASSERT_TRUE(store.DeleteRecordAt(2));
    ASSERT_EQ(store.Count(), 3);
    std::vector<std::u16string> names;
    for (int p = 0; p < store.Count(); ++p) names.push_back(store.NameAt(p).value());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"預設", u"一改", u"三"}));
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(RecordStoreTest, NameAtDoesNotMoveTheCurrentRecord)
{
    AddAll({Person(u"一"), Person(u"二")});
    ASSERT_TRUE(store.ReadRecordAt(1));
    EXPECT_EQ(store.NameAt(2), u"二");
    ASSERT_TRUE(store.ReplaceRecord(Person(u"一!")));
    EXPECT_EQ(store.NameAt(1), u"一!");
    EXPECT_EQ(store.NameAt(2), u"二");
}

TEST_F(RecordStoreTest, FailuresShowTheDatabaseErrorAndChangeNothing)
{
    AddAll({Person(u"一")});
    struct Case {
        const char* what;
        bool (*run)(RecordStore&);
    };
    const Case cases[] = {
        {"delete past the end", [](RecordStore& s) { return s.DeleteRecordAt(2); }},
        {"delete at -1", [](RecordStore& s) { return s.DeleteRecordAt(-1); }},
        {"replace after a failed seek",
         [](RecordStore& s) {
             s.ReadRecordAt(1);
             s.ReadRecordAt(7);
             return s.ReplaceRecord(Person(u"lost"));
         }},
    };
    for (const Case& c : cases) {
        messages.Clear();
        EXPECT_FALSE(c.run(store)) << c.what;
        ASSERT_EQ(messages.Count(), 1u) << c.what;
        EXPECT_EQ(messages.At(0), kDatabaseErrorMessage);
        EXPECT_EQ(store.Count(), 2) << c.what;
        EXPECT_EQ(store.NameAt(1), u"一") << c.what;
    }

    // The only record is never deleted.
    ASSERT_TRUE(store.DeleteRecordAt(1));
    messages.Clear();
    EXPECT_FALSE(store.DeleteRecordAt(0));
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_EQ(store.Count(), 1);

    // A closed store refuses writes with the same message.
    store.Close();
    messages.Clear();
    EXPECT_EQ(store.AddRecord(Person(u"x")), 0u);
    EXPECT_FALSE(store.ReplaceRecord(Person(u"x")));
    EXPECT_EQ(messages.Count(), 2u);
}

TEST_F(RecordStoreTest, FindRecordMatchesExactSubstringsFromTheStart)
{
    AddAll({Person(u"王小明", u"台北"), Person(u"李四", u"50%折扣"), Person(u"王五", u"a_b"),
            Person(u"Wang", u"o'neil", u"第一行\r\nAbc"), Person(u"張\U00020000三", u"", u"100%"), Person(u"王六")});
    // Positions: 0 預設, 1 王小明, 2 李四, 3 王五, 4 Wang, 5 張𠀀三, 6 王六.
    struct Case {
        std::u16string text;
        RecordField field;
        int start;
        std::optional<int> want;
    };
    const Case cases[] = {
        {u"王", RecordField::Name, 3, 3},
        {u"王", RecordField::Name, 4, 6},
        {u"王", RecordField::Name, 7, std::nullopt},
        {u"王", RecordField::Name, -5, 1},
        {u"", RecordField::Name, 0, std::nullopt},
        {u"%", RecordField::Contact, 0, 2},
        {u"%", RecordField::Memo, 0, 5},
        {u"%", RecordField::Name, 0, std::nullopt},
        {u"_", RecordField::Contact, 0, 3},
        {u"'", RecordField::Contact, 0, 4},
        {u"' OR 1=1 --", RecordField::Name, 0, std::nullopt},
        {u"wang", RecordField::Name, 0, std::nullopt},  // case-sensitive
        {u"Abc", RecordField::Memo, 0, 4},
        {u"\r\n", RecordField::Memo, 1, 4},
        {u"\U00020000", RecordField::Name, 0, 5},
        {u"香港", RecordField::Contact, 0, 0},
        {u"香港", RecordField::Contact, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.FindRecord(c.text, c.field, c.start), c.want)
            << "field " << static_cast<int>(c.field) << " start " << c.start << " size " << c.text.size();
    }

    // Round the store: on from the start, then from the first record up to it.
    const Case round[] = {
        {u"王", RecordField::Name, 4, 6},          {u"王", RecordField::Name, 7, 1},
        {u"李", RecordField::Name, 3, 2},          {u"香港", RecordField::Contact, 1, 0},
        {u"香港", RecordField::Contact, 0, 0},     {u"無人", RecordField::Name, 3, std::nullopt},
        {u"", RecordField::Name, 3, std::nullopt}, {u"Abc", RecordField::Memo, 5, 4},
        {u"王", RecordField::Name, -2, 1},
    };
    for (const Case& c : round)
        EXPECT_EQ(store.FindRecordRound(c.text, c.field, c.start), c.want)
            << "field " << static_cast<int>(c.field) << " start " << c.start;
}

TEST_F(RecordStoreTest, TextsOfAnyLengthAndAnyUnicodeComeBackUnchanged)
{
    std::u16string longName;
    for (int i = 0; i < 5000; ++i) longName += u"名\U0001F600";
    const std::u16string lone = {u'x', char16_t(0xDBFF)};
    const PersonRecord people[] = {Person(longName, std::u16string(100000, u'聯'), u"多行\r\n\r\n\U00010348"),
                                   Person(u"", u"", u""), Person(lone, u"\0", u"\u0301\u200d")};
    for (const PersonRecord& p : people) {
        ASSERT_NE(store.AddRecord(p), 0u);
        EXPECT_EQ(store.ReadRecordAt(store.Count() - 1), p);
    }
    store.Close();
    ASSERT_TRUE(store.OpenOrCreateStore());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(store.ReadRecordAt(i + 1), people[i]);
}

// What makes stored properties no person: one of the layout missing, repeated or of another type,
// or a birthplace without its correction; another program's properties are no fault.
TEST(PersonLayout, NamesThePropertyThatIsNotAsLaidOut)
{
    PersonRecord placed = Person(u"甲");
    placed.birthPlace = u"臺北|121.56|25.04|Asia/Taipei";
    const std::vector<PropertyValue> whole = ToProperties(Person(u"甲"));
    const std::vector<PropertyValue> withPlace = ToProperties(placed);
    const auto without = [](std::vector<PropertyValue> p, std::size_t i) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        return p;
    };
    const auto with = [](std::vector<PropertyValue> p, PropertyValue more) {
        p.push_back(std::move(more));
        return p;
    };
    struct Case {
        const char* what;
        std::vector<PropertyValue> properties;
        std::string problem;
    } cases[] = {
        {"a whole record", whole, ""},
        {"with its birthplace", withPlace, ""},
        {"another program's property", with(whole, PropertyValue::Text(200, u"x")), ""},
        {"the day missing", without(whole, 3), "property 104 (birthDay) is missing"},
        {"the memo missing", without(whole, 15), "property 116 (memo) is missing"},
        {"the name a number", with(without(whole, 13), PropertyValue::Int16(kPropName, 1)),
         "property 114 (name) is of another type"},
        {"the year twice", with(whole, PropertyValue::Int16(kPropBirthYear, 1)),
         "property 102 (birthYear) is there twice"},
        {"a place without its correction", without(withPlace, 17), "property 118 (birthCorrection) is missing"},
        {"a correction without its place", without(withPlace, 16), "property 117 (birthPlace) is missing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindLayoutProblem(c.properties), c.problem) << c.what;
        EXPECT_EQ(FromProperties(c.properties).damaged, !c.problem.empty()) << c.what;
    }
    // A read of some properties is held to those alone.
    const uint16_t listed[] = {kPropName, kPropBirthYear};
    const std::vector<PropertyValue> some{PropertyValue::Int16(kPropBirthYear, 1990),
                                          PropertyValue::Text(kPropName, u"乙")};
    EXPECT_EQ(FindLayoutProblem(some, listed), "");
    EXPECT_EQ(FindLayoutProblem(without(some, 1), listed), "property 114 (name) is missing");
}

TEST(RecordStoreFile, FileThatIsNotAStoreIsNeitherOpenedNorTouched)
{
    test::TempHome home;
    const fs::path file = home.DataDir() / "tarnwickfold" / "objectstore.sqlite3";
    fs::create_directories(file.parent_path());
    const std::string junk = std::string("\x89PNG not a store \0\xff\xfe junk", 25) + std::string(3000, 'z');
    {
        std::ofstream out(file, std::ios::binary);
        out << junk;
    }
    RecordingMessageBox messages;
    RecordStore store(messages);
    EXPECT_FALSE(store.OpenOrCreateStore());
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(store.Count(), 0);
    EXPECT_FALSE(store.ReadRecordAt(0));
    EXPECT_EQ(messages.Count(), 0u);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

// One bit gone bad in a record's name: the store is refused whole, with the record named, and not
// one byte of it is written; a store that never was one (an empty file) is not taken over either.
TEST(RecordStoreFile, AFlippedBitRefusesTheStoreAndNamesTheRecord)
{
    test::TempHome home;
    const fs::path file = home.DataDir() / "tarnwickfold" / "objectstore.sqlite3";
    test::SeedStore({Person(u"王小明"), Person(u"李大同")});
    const std::string flipped = test::FlipABitOf(file, u"李大同");
    RecordingMessageBox messages;
    RecordStore store(messages);
    EXPECT_FALSE(store.OpenOrCreateStore());
    const RecordStoreOpening& o = store.Opening();
    EXPECT_EQ(o.file, file);
    EXPECT_EQ(o.status, StoreOpenStatus::Damaged);
    EXPECT_EQ(o.damage, StoreDamage::Record);
    EXPECT_EQ(o.position, 2);
    EXPECT_EQ(o.detail, "record 3: its properties do not match their checksum");
    EXPECT_EQ(messages.Count(), 0u);
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == flipped);

    for (const std::string& empty : {std::string(), std::string(1, '\0')}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << empty;
        EXPECT_FALSE(store.OpenOrCreateStore());
        EXPECT_EQ(store.Opening().status, StoreOpenStatus::NotAStore);
        EXPECT_EQ(fs::file_size(file), empty.size());
    }
}

// A record whose properties do not make a person (one missing, one of another type) is damage
// too, found at the opening; the person layout of every record is checked, not only the numbers.
TEST(RecordStoreFile, ARecordThatIsNotLaidOutAsAPersonIsDamage)
{
    test::TempHome home;
    const fs::path file = home.DataDir() / "tarnwickfold" / "objectstore.sqlite3";
    test::SeedStore({});
    {
        auto raw = ObjectStore::Open(file);
        ASSERT_TRUE(raw);
        const ObjectId database = raw->FindDatabase(kRecordStoreName);
        std::vector<PropertyValue> props = ToProperties(Person(u"缺"));
        props.erase(props.begin() + 3);  // no birthDay
        ASSERT_NE(raw->WriteRecord(database, 0, props), 0u);
    }
    RecordingMessageBox messages;
    RecordStore store(messages);
    EXPECT_FALSE(store.OpenOrCreateStore());
    EXPECT_EQ(store.Opening().damage, StoreDamage::Record);
    EXPECT_EQ(store.Opening().detail, "record 2: property 104 (birthDay) is missing");
}

TEST(RecordStoreFile, TwoCopiesOnOneFileBothKeepWorking)
{
    test::TempHome home;
    RecordingMessageBox messages;
    RecordStore a(messages), b(messages);
    ASSERT_TRUE(a.OpenOrCreateStore());
    ASSERT_TRUE(b.OpenOrCreateStore());
    EXPECT_EQ(b.Count(), 1);  // b opened the store a created, without a second initial record

    ASSERT_NE(a.AddRecord(Person(u"from a")), 0u);
    ASSERT_NE(b.AddRecord(Person(u"from b")), 0u);
    EXPECT_EQ(b.CurrentPosition(), 2);
    EXPECT_EQ(a.Count(), 3);
    EXPECT_EQ(a.NameAt(2), u"from b");

    ASSERT_TRUE(b.ReadRecordAt(1));
    ASSERT_TRUE(b.ReplaceRecord(Person(u"from a, changed by b")));
    EXPECT_EQ(a.NameAt(1), u"from a, changed by b");

    // a deletes the record b is on; b's change then fails instead of bringing it back.
    ASSERT_TRUE(a.ReadRecordAt(2));
    ASSERT_TRUE(b.ReadRecordAt(2));
    ASSERT_TRUE(a.DeleteRecordAt(2));
    EXPECT_FALSE(b.ReplaceRecord(Person(u"ghost")));
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(b.Count(), 2);
    EXPECT_FALSE(b.FindRecord(u"ghost", RecordField::Name, 0));
    EXPECT_EQ(messages.Count(), 1u);
}

// Children that write at the same moment: every add of each is kept.
TEST(RecordStoreFile, ConcurrentWritersLoseNothing)
{
    test::TempHome home;
    {
        RecordingMessageBox m;
        RecordStore s(m);
        ASSERT_TRUE(s.OpenOrCreateStore());
    }
    constexpr int kWriters = 3, kEach = 30;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            RecordingMessageBox m;
            RecordStore s(m);
            bool ok = s.OpenOrCreateStore();
            for (int i = 0; ok && i < kEach; ++i) {
                ok = s.AddRecord(Person(U16("w" + std::to_string(w) + "-" + std::to_string(i)))) != 0;
                if (ok && i % 5 == 4) ok = s.ReadRecordAt(s.Count() - 1).has_value() && s.Count() > 0;
            }
            _exit(ok && m.Count() == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    RecordingMessageBox m;
    RecordStore s(m);
    ASSERT_TRUE(s.OpenOrCreateStore());
    ASSERT_EQ(s.Count(), 1 + kWriters * kEach);
    for (int w = 0; w < kWriters; ++w) {
        int last = -1;
        for (int i = 0; i < kEach; ++i) {
            const auto p = s.FindRecord(U16("w" + std::to_string(w) + "-" + std::to_string(i)), RecordField::Name, 0);
            ASSERT_TRUE(p) << w << "-" << i;
            EXPECT_GT(*p, last);  // each writer's records in the order it wrote them
            last = *p;
        }
    }
}

// The record number k of the kill test, fully derived from k so that a torn write shows.
PersonRecord Numbered(int k, char kind)
{
    PersonRecord r;
    r.birthYear = static_cast<int16_t>(1900 + k % 130);
    r.birthMonth = static_cast<int16_t>(1 + k % 12);
    r.birthDay = static_cast<int16_t>(1 + k % 28);
    r.birthHour = static_cast<int16_t>(k % 24);
    r.birthMinute = static_cast<int16_t>(k % 60);
    r.gender = static_cast<int16_t>(k % 2);
    r.boardMode = static_cast<int16_t>(k % 3);
    r.reserved108 = static_cast<int16_t>(k);
    r.flags = static_cast<uint16_t>(k);
    r.name = U16(std::string(1, kind) + std::to_string(k));
    r.contact = U16("contact " + std::to_string(k));
    std::string memo;
    for (int i = 0; i < 300; ++i) memo += "memo " + std::to_string(k) + ";";
    r.memo = U16(memo);
    return r;
}

// Writes forever: add a pending record, change it to its final form, and every third time add a
// temporary record and delete it again.
[[noreturn]] void WriteForever(int next)
{
    RecordingMessageBox m;
    RecordStore s(m);
    if (!s.OpenOrCreateStore()) _exit(2);
    for (int k = next;; ++k) {
        if (s.AddRecord(Numbered(k, 'p')) == 0) _exit(3);
        if (!s.ReplaceRecord(Numbered(k, 'r'))) _exit(4);
        if (k % 3 == 0) {
            if (s.AddRecord(Numbered(k, 't')) == 0) _exit(5);
            if (!s.DeleteRecordAt(s.Count() - 1)) _exit(6);
        }
    }
}

// Checks that the store holds the initial record, r1 … rm and at most one unfinished record
// (p(m+1) or t(m)); removes that one and gives m + 1, the next number to write.
int CheckConsistentPrefix(RecordStore& s)
{
    const int count = s.Count();
    EXPECT_GE(count, 1);
    EXPECT_EQ(s.ReadRecordAt(0), InitialPersonRecord());
    int m = 0;
    for (int p = 1; p < count; ++p) {
        const auto r = s.ReadRecordAt(p);
        EXPECT_TRUE(r);
        if (!r) return m + 1;
        const bool last = p == count - 1;
        if (*r == Numbered(m + 1, 'r')) {
            ++m;
            continue;
        }
        const bool unfinished = last && (*r == Numbered(m + 1, 'p') || (m % 3 == 0 && m > 0 && *r == Numbered(m, 't')));
        EXPECT_TRUE(unfinished) << "position " << p << " of " << count << " after r" << m;
        if (unfinished) {
            EXPECT_TRUE(s.DeleteRecordAt(p));
        }
    }
    return m + 1;
}

TEST(RecordStoreFile, KilledWriterLeavesAConsistentPrefix)
{
    test::TempHome home;
    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(5, 120);

    int next = 1;
    int rounds = 0;
    for (int round = 0; round < 20 || next < 20; ++round, ++rounds) {
        ASSERT_LT(round, 200) << "the writer makes no progress";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) WriteForever(next);
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);

        RecordingMessageBox m;
        RecordStore s(m);
        ASSERT_TRUE(s.OpenOrCreateStore());
        ASSERT_TRUE(s.Store()->CheckIntegrity());
        next = CheckConsistentPrefix(s);
        if (::testing::Test::HasFailure()) return;
        EXPECT_EQ(m.Count(), 0u);
    }
    EXPECT_GE(next, 20);
    RecordProperty("records_written", next - 1);
    RecordProperty("rounds", rounds);
}

}  // namespace
}  // namespace twf
