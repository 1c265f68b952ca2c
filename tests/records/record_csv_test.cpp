/*
 * Checks that PersonRecord lists survive the trip through CSV text, that malformed CSV is refused
 * with an exact position and reason, and that a RecordStore takes records in bulk. Tests compare
 * the text from WriteRecordCsv with literals, or pass generated and hand-written text to
 * ReadRecordCsv and inspect either the returned records or the RecordCsvError. Most inputs are put
 * together from one shared header constant and rows built in the same column order, so the two
 * must change together. The closing tests use real stores, where a newly created store already
 * holds one record and added ones start at position 1.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/messages.h"
#include "records/record_csv.h"
#include "records/record_store.h"
#include "support/temp_home.h"

namespace twf {
namespace {

using ::testing::HasSubstr;

// The sixteen columns that must be present in a file. There is no line end here, so that tests can
// append extra columns or whichever line end they need. Rows written as literals below follow this
// order too.
const std::string kHeader =
    "name,contact,memo,birthYear,birthMonth,birthDay,birthHour,birthMinute,gender,boardMode,flags,"
    "reserved108,reserved109,reserved110,reserved111,reserved113";

// People whose texts and numbers test every corner of the format.
std::vector<PersonRecord> AwkwardPeople()
{
    PersonRecord outsideBmp;
    outsideBmp.name = u"𠀋𡈽 司馬";  // two characters outside the Basic Multilingual Plane
    outsideBmp.contact = u"Hong Kong, Kowloon";
    // Holds CRLF, LF and a lone CR, and ends in a line break. The reader must therefore keep line
    // ends inside quotes as they are, neither unifying them nor trimming the last one.
    outsideBmp.memo = u"He said \"hi\", twice: \"\"\r\nsecond line\nthird\rfourth\r\n";
    outsideBmp.birthYear = 1984;
    outsideBmp.birthMonth = 2;
    outsideBmp.birthDay = 4;
    outsideBmp.birthHour = 23;
    outsideBmp.birthMinute = 30;
    outsideBmp.gender = 1;
    outsideBmp.boardMode = 2;
    // 0xFFFF is 65535, the largest value the reader takes for this column; 65536 is refused.
    outsideBmp.flags = 0xFFFF;  // every bit, not only the compound-surname one
    // This and the next line are the two ends of the signed 16-bit range, while reserved113 below
    // reaches 65535.
    outsideBmp.reserved108 = -32768;
    outsideBmp.reserved109 = 32767;
    outsideBmp.reserved110 = -1;
    outsideBmp.reserved111 = 0;
    outsideBmp.reserved113 = 65535;

    const PersonRecord empty;  // all texts empty, no birth date

    // Outer spaces are part of the text and must not be trimmed. A field that is only a comma or
    // only a quote has to be quoted; the single quote is written as four quote characters. The
    // negative year must come back as the same number, though it stands for no birth date.
    PersonRecord spaces;
    spaces.name = u"  leading and trailing  ";
    spaces.contact = u",";
    spaces.memo = u"\"";
    spaces.birthYear = -5;
    spaces.reserved113 = 12345;

    // Callers rely on this order: the store test skips the first element because a new store
    // already holds it, and the birthplace test changes elements 1 and 2.
    return {InitialPersonRecord(), outsideBmp, empty, spaces};
}

TEST(RecordCsv, WritesTheHeaderAndQuotesOnlyFieldsThatNeedIt)
{
    // The reserved fields are left alone on purpose, so the end of the expected row, -1,0,0,800,0,
    // also pins their default values.
    PersonRecord r;
    r.name = u"王 小明";
    r.contact = u"a,b";
    r.memo = u"say \"x\"\r\nend";
    r.birthYear = 1990;
    r.birthMonth = 5;
    r.birthDay = 17;
    r.birthHour = 8;
    r.birthMinute = 45;
    r.gender = 1;
    r.boardMode = 1;
    r.flags = 1;
    const std::vector<PersonRecord> records{r};
    // The name contains a space and stays bare. The contact is quoted for its comma, the memo for
    // its quotes and line break; inner quotes are doubled, while the CRLF goes out as it is. The
    // last row ends in CRLF as well.
    EXPECT_EQ(WriteRecordCsv(records),
              kHeader + "\r\n" + "王 小明,\"a,b\",\"say \"\"x\"\"\r\nend\",1990,5,17,8,45,1,1,1,-1,0,0,800,0\r\n");
}

TEST(RecordCsv, WritingThenReadingGivesIdenticalRecords)
{
    const auto people = AwkwardPeople();
    RecordCsvError error;
    const auto back = ReadRecordCsv(WriteRecordCsv(people), error);
    // Must stop the test on failure, because the next line dereferences the result.
    ASSERT_TRUE(back) << error.Text();
    EXPECT_EQ(*back, people);
}

// The birthplace columns appear only when a record uses them, and a file without them (every
// file written before) reads as records without a place.
TEST(RecordCsv, BirthplaceColumnsOnlyWhenARecordHasAPlace)
{
    const std::vector<PersonRecord> plain = AwkwardPeople();
    // The line end belongs to the compared prefix: without it, a header with further columns would
    // pass as well.
    EXPECT_TRUE(WriteRecordCsv(plain).starts_with(kHeader + "\r\n"));

    std::vector<PersonRecord> placed = plain;
    // A birthplace is one text of four parts separated by bars: a label, the longitude, the
    // latitude and a time zone name.
    placed[1].birthPlace = u"香港|114.17|22.32|Asia/Hong_Kong";
    placed[1].birthCorrection = 1;
    // This record keeps an empty birthPlace. One record with either property is enough to give the
    // whole file both columns.
    placed[2].birthCorrection = 2;  // a correction alone is carried too
    const std::string file = WriteRecordCsv(placed);
    EXPECT_TRUE(file.starts_with(kHeader + ",birthPlace,birthCorrection\r\n")) << file.substr(0, 200);
    // Bars do not call for quoting, so the place appears bare. The comma before it and the CRLF
    // after the 1 show that the two values close their row.
    EXPECT_NE(file.find(",香港|114.17|22.32|Asia/Hong_Kong,1\r\n"), std::string::npos);
    RecordCsvError error;
    EXPECT_EQ(ReadRecordCsv(file, error), placed) << error.Text();

    // Old files, and files with one of the two columns, in any place of the header.
    const auto old = ReadRecordCsv(WriteRecordCsv(plain), error);
    ASSERT_TRUE(old) << error.Text();
    EXPECT_EQ(*old, plain);
    for (const PersonRecord& r : *old) EXPECT_FALSE(r.HasBirthMomentProperties());
    // Here the place is the first column, so the reader has to match values to fields by header
    // name, not by position. The missing birthCorrection column leaves that field at 0.
    const auto partial = ReadRecordCsv(
        "birthPlace," + kHeader + "\n臺北|121.56|25.04|Asia/Taipei,王,,,1990,1,1,0,0,0,0,0,-1,0,0,800,0\n", error);
    ASSERT_TRUE(partial) << error.Text();
    EXPECT_EQ(partial->at(0).birthPlace, u"臺北|121.56|25.04|Asia/Taipei");
    EXPECT_EQ(partial->at(0).birthCorrection, 0);

    // The new columns follow the rules of the others.
    EXPECT_FALSE(ReadRecordCsv(kHeader + ",birthPlace,birthPlace\n", error));
    EXPECT_THAT(error.what, HasSubstr("appears twice"));
    EXPECT_FALSE(ReadRecordCsv(kHeader + ",birthCorrection\n,,,0,0,0,0,0,0,0,0,0,0,0,0,0,x\n", error));
    EXPECT_THAT(error.what, HasSubstr("birthCorrection"));
    // The row is now one field short of the 17 columns in its header: an optional column, once
    // named, must be filled in every row.
    EXPECT_FALSE(ReadRecordCsv(kHeader + ",birthCorrection\n,,,0,0,0,0,0,0,0,0,0,0,0,0,0\n", error));
    EXPECT_EQ(error.line, 2);
}

TEST(RecordCsv, ReadsAHandWrittenFileWhateverItsLineEndsMarkAndColumnOrder)
{
    // The same two people, written by other programs in several ways.
    const std::string reordered =
        "reserved113,reserved111,reserved110,reserved109,reserved108,flags,boardMode,gender,birthMinute,birthHour,"
        "birthDay,birthMonth,birthYear,memo,contact,name";
    // Each file must yield the same two records. The quoted memo keeps its CRLF even where rows
    // end in LF, blank lines between and after rows are skipped, and a byte-order mark is not
    // taken as part of the first column name. The last case reverses the columns and the values
    // alike.
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"LF", kHeader + "\n李四,台北,\"a\r\nb\",1970,12,31,23,59,1,2,1,7,8,9,10,11\nx,,,1,1,1,0,0,0,0,0,0,0,0,0,0\n"},
        {"CRLF without a last line end",
         kHeader + "\r\n李四,台北,\"a\r\nb\",1970,12,31,23,59,1,2,1,7,8,9,10,11\r\nx,,,1,1,1,0,0,0,0,0,0,0,0,0,0"},
        {"byte-order mark and empty lines",
         "\xEF\xBB\xBF" + kHeader +
             "\r\n\r\n李四,台北,\"a\r\nb\",1970,12,31,23,59,1,2,1,7,8,9,10,11\n\nx,,,1,1,1,0,0,0,0,0,0,0,0,0,0\r\n\n"},
        {"every field quoted",
         kHeader + "\n\"李四\",\"台北\",\"a\r\nb\",\"1970\",\"12\",\"31\",\"23\",\"59\",\"1\",\"2\",\"1\",\"7\",\"8\","
                   "\"9\",\"10\",\"11\"\nx,\"\",,1,1,1,0,0,0,0,0,0,0,0,0,0\n"},
        {"columns in another order",
         reordered + "\n11,10,9,8,7,1,2,1,59,23,31,12,1970,\"a\r\nb\",台北,李四\n0,0,0,0,0,0,0,0,0,0,1,1,1,,,x\n"},
    };
    PersonRecord first;
    first.name = u"李四";
    first.contact = u"台北";
    first.memo = u"a\r\nb";
    first.birthYear = 1970;
    first.birthMonth = 12;
    first.birthDay = 31;
    first.birthHour = 23;
    first.birthMinute = 59;
    first.gender = 1;
    first.boardMode = 2;
    first.flags = 1;
    first.reserved108 = 7;
    first.reserved109 = 8;
    first.reserved110 = 9;
    first.reserved111 = 10;
    first.reserved113 = 11;
    // Fields not set here must have a default equal to the value in the file. The two reserved
    // fields are set because their defaults are -1 and 800, while the row has 0 for both.
    PersonRecord second;
    second.name = u"x";
    second.birthYear = second.birthMonth = second.birthDay = 1;
    second.reserved108 = 0;
    second.reserved111 = 0;
    const std::vector<PersonRecord> expected{first, second};
    for (const auto& c : cases) {
        RecordCsvError error;
        const auto records = ReadRecordCsv(c.file, error);
        ASSERT_TRUE(records) << c.what << ": " << error.Text();
        EXPECT_EQ(*records, expected) << c.what;
    }
}

TEST(RecordCsv, AHeaderWithoutRowsHoldsNoRecords)
{
    RecordCsvError error;
    const auto records = ReadRecordCsv(kHeader + "\r\n", error);
    ASSERT_TRUE(records) << error.Text();
    // A header alone is a valid file with an empty list, unlike a file with no header, which is an
    // error.
    EXPECT_TRUE(records->empty());
}

// A data row in header order with the field `column` set to `value`.
// A row of plain values, with the named fields changed.
std::string RowWithFields(const std::vector<std::pair<std::string, std::string>>& changed)
{
    // The order must match kHeader, since values are joined by position. The values make a valid
    // record, born 2000-01-02 at 03:04, so that a refusal can come only from the changed fields.
    const std::vector<std::pair<std::string, std::string>> fields{
        {"name", "n"},        {"contact", "c"},     {"memo", "m"},          {"birthYear", "2000"},
        {"birthMonth", "1"},  {"birthDay", "2"},    {"birthHour", "3"},     {"birthMinute", "4"},
        {"gender", "0"},      {"boardMode", "0"},   {"flags", "0"},         {"reserved108", "-1"},
        {"reserved109", "0"}, {"reserved110", "0"}, {"reserved111", "800"}, {"reserved113", "0"},
    };
    std::string row;
    for (const auto& [name, v] : fields) {
        if (!row.empty()) row += ',';
        // The replacement goes in raw, without quoting, which lets tests insert open quotes or
        // broken bytes. If a column is listed twice the last entry wins, and a name that matches
        // no column changes nothing.
        std::string value = v;
        for (const auto& [column, changedValue] : changed)
            if (column == name) value = changedValue;
        row += value;
    }
    return row;
}

// Returns the row without a line end; the caller adds one where the case needs it.
std::string RowWith(const std::string& column, const std::string& value) { return RowWithFields({{column, value}}); }

TEST(RecordCsv, ABrokenFileIsRefusedWithTheLineOfItsFirstProblem)
{
    // No column has an empty name, so this is the unchanged row.
    const std::string good = RowWith("", "");
    const std::string h = kHeader + "\n";
    const struct {
        std::string file;
        int line;
        const char* says;
    } cases[] = {
        // Header.
        {"", 1, "empty"},
        {"\xEF\xBB\xBF", 1, "empty"},
        {"\n\n", 1, "empty"},
        {"name,contact\n" + good + "\n", 1, "\"memo\" is missing"},
        {kHeader + ",age\n", 1, "unknown column \"age\""},
        {"Name" + kHeader.substr(4) + "\n", 1, "unknown column \"Name\""},
        {kHeader + ",memo\n", 1, "\"memo\" appears twice"},
        {"\n\nname,contact\n", 3, "is missing"},
        // Number of fields.
        {h + good + ",extra\n", 2, "17 fields where the header has 16"},
        {h + good + "\n" + good.substr(0, good.rfind(',')) + "\n", 3, "15 fields"},
        {h + "\n\n" + "just one\n", 4, "1 field where"},
        // Numbers and their ranges.
        {h + RowWith("birthYear", "abc"), 2, "birthYear: \"abc\" is not a whole number"},
        {h + RowWith("birthYear", ""), 2, "birthYear: \"\" is not a whole number"},
        {h + RowWith("birthMonth", "1.5"), 2, "birthMonth: \"1.5\" is not"},
        {h + RowWith("birthDay", "+5"), 2, "birthDay: \"+5\" is not"},
        {h + RowWith("birthHour", " 5"), 2, "birthHour: \" 5\" is not"},
        {h + RowWith("birthMinute", "5 "), 2, "birthMinute: \"5 \" is not"},
        {h + RowWith("gender", "0x1"), 2, "gender: \"0x1\" is not"},
        {h + RowWith("birthYear", "32768"), 2, "birthYear: \"32768\" is out of range (-32768 to 32767)"},
        {h + RowWith("reserved108", "-32769"), 2, "reserved108: \"-32769\" is out of range"},
        {h + RowWith("flags", "65536"), 2, "flags: \"65536\" is out of range (0 to 65535)"},
        {h + RowWith("flags", "-1"), 2, "flags: \"-1\" is out of range"},
        {h + RowWith("reserved113", "99999999999999999999999"), 2, "reserved113: \"99999999999999999999999\" is out"},
        {h + good + "\n" + RowWith("boardMode", "x") + "\n", 3, "boardMode"},
        // UTF-8.
        {h + RowWith("name", "\xC3\x28"), 2, "not valid UTF-8"},
        {h + good + "\n" + RowWith("contact", "\xC0\xAF"), 3, "not valid UTF-8"},     // overlong
        {h + good + "\n\n" + RowWith("memo", "\xED\xA0\x80"), 4, "not valid UTF-8"},  // a surrogate
        {h + RowWith("memo", "\"a\nb\nc\xF4\x90\x80\x80\""), 4, "not valid UTF-8"},   // past U+10FFFF
        {h + RowWith("memo", "\xE7\xB4"), 2, "not valid UTF-8"},                      // cut short
        {"\xFF" + kHeader, 1, "not valid UTF-8"},
        // Quotes and line ends.
        {h + RowWith("memo", "\"never closed\nsecond\nthird"), 2, "not closed"},
        {h + good + "\n" + RowWith("name", "\"open"), 3, "not closed"},
        {h + RowWith("name", "ab\"c"), 2, "a quote inside a field"},
        {h + RowWith("name", "\"ab\"c"), 2, "text after the closing quote"},
        {h + RowWith("name", "\"ab\" "), 2, "text after the closing quote"},
        {h + RowWith("name", "a\rb"), 2, "carriage return"},
        {kHeader + "\r" + good, 1, "carriage return"},
        // Lines are counted through line breaks inside quoted fields.
        {h + RowWith("memo", "\"1\r\n2\n3\"") + "\r\n" + RowWith("gender", "?"), 5, "gender"},
        {h + RowWith("memo", "\"1\n2\"\"\n3\"") + "\n" + RowWith("name", "x\"y"), 5, "a quote inside"},
    };
    for (const auto& c : cases) {
        RecordCsvError error;
        const auto records = ReadRecordCsv(c.file, error);
        // One bad row refuses the whole file; the good rows before it are not returned.
        EXPECT_FALSE(records) << c.file;
        EXPECT_EQ(error.line, c.line) << c.file << "\n" << error.Text();
        EXPECT_THAT(error.what, HasSubstr(c.says)) << c.file;
        // The message shown to users of the error is the line prefix followed by the bare reason,
        // so the reason itself need not repeat the line.
        EXPECT_EQ(error.Text(), "line " + std::to_string(c.line) + ": " + error.what);
    }
}

// A record the chart could not take (a day its month does not have, hour 25, a gender or board
// mode out of range) is refused by the line and the column of the field at fault, whatever the
// other rows hold; the moments around the edges are taken.
TEST(RecordCsv, ARecordThatCannotBeChartedIsRefusedByLineAndColumn)
{
    const std::string h = kHeader + "\n";
    const std::string good = RowWith("", "");
    // Fields not named keep the plain row's values, which is why changing only month and day gives
    // 2000-04 in the message. 1900 is no leap year, being divisible by 100 but not by 400. The
    // last case has no birth date, yet its gender is still checked.
    const struct {
        std::vector<std::pair<std::string, std::string>> fields;
        const char* says;
    } refused[] = {
        {{{"birthYear", "2003"}, {"birthMonth", "2"}, {"birthDay", "30"}},
         "birthDay: 30 is not a day of 2003-02 (it has 28 days)"},
        {{{"birthYear", "2001"}, {"birthMonth", "2"}, {"birthDay", "29"}}, "birthDay: 29 is not a day of 2001-02"},
        {{{"birthYear", "1900"}, {"birthMonth", "2"}, {"birthDay", "29"}}, "birthDay: 29 is not a day of 1900-02"},
        {{{"birthMonth", "4"}, {"birthDay", "31"}}, "birthDay: 31 is not a day of 2000-04"},
        {{{"birthDay", "0"}}, "birthDay: 0 is not a day"},
        {{{"birthMonth", "13"}}, "birthMonth: 13 is not a month"},
        {{{"birthMonth", "0"}}, "birthMonth: 0 is not a month"},
        {{{"birthHour", "25"}}, "birthHour: 25 is not an hour"},
        {{{"birthHour", "24"}}, "birthHour: 24 is not an hour"},
        {{{"birthHour", "-1"}}, "birthHour: -1 is not an hour"},
        {{{"birthMinute", "60"}}, "birthMinute: 60 is not a minute"},
        {{{"gender", "5"}}, "gender: 5 is not a gender"},
        {{{"gender", "-1"}}, "gender: -1 is not a gender"},
        {{{"boardMode", "7"}}, "boardMode: 7 is not a board mode"},
        {{{"boardMode", "3"}}, "boardMode: 3 is not a board mode"},
        {{{"birthYear", "0"}, {"gender", "2"}}, "gender: 2 is not a gender"},
    };
    for (const auto& c : refused) {
        // Good rows before the bad one must move the reported line by their number: 2 without
        // them, 4 with two. A good row always follows, so the fault is not only found at the end
        // of the file.
        for (const int before : {0, 2}) {
            std::string file = h;
            for (int i = 0; i < before; ++i) file += good + "\n";
            file += RowWithFields(c.fields) + "\n" + good + "\n";
            RecordCsvError error;
            EXPECT_FALSE(ReadRecordCsv(file, error)) << file;
            EXPECT_EQ(error.line, 2 + before) << file;
            EXPECT_THAT(error.what, HasSubstr(c.says)) << file << "\n" << error.Text();
        }
    }

    // The line is the one the field is on, past the line breaks of a quoted memo before it.
    RecordCsvError error;
    EXPECT_FALSE(ReadRecordCsv(h + RowWithFields({{"memo", "\"a\nb\nc\""}, {"birthHour", "25"}}) + "\n", error));
    EXPECT_EQ(error.line, 4);
    EXPECT_THAT(error.what, HasSubstr("birthHour"));

    // These are the nearest accepted neighbours of the refused values: 29 February in 2004 and in
    // 2000 (divisible by 400), 23:59 and 0:00, gender 1 and board mode 2.
    const std::vector<std::pair<std::string, std::string>> taken[] = {
        {{"birthYear", "2004"}, {"birthMonth", "2"}, {"birthDay", "29"}},
        {{"birthYear", "2000"}, {"birthMonth", "2"}, {"birthDay", "29"}},
        {{"birthMonth", "12"}, {"birthDay", "31"}, {"birthHour", "23"}, {"birthMinute", "59"}},
        {{"birthHour", "0"}, {"birthMinute", "0"}, {"gender", "1"}, {"boardMode", "2"}},
        // Without a birth date the moment is not read: only gender and board mode count.
        {{"birthYear", "0"}, {"birthMonth", "14"}, {"birthDay", "40"}, {"birthHour", "30"}},
        {{"birthYear", "-3"}, {"birthMonth", "0"}, {"birthDay", "0"}},
        // A year the calendar does not serve is brought into range when charted, not refused.
        {{"birthYear", "1850"}, {"birthMonth", "3"}, {"birthDay", "1"}},
    };
    for (const auto& fields : taken) {
        const std::string file = h + RowWithFields(fields) + "\n";
        RecordCsvError e;
        const auto records = ReadRecordCsv(file, e);
        ASSERT_TRUE(records) << file << "\n" << e.Text();
        EXPECT_EQ(records->size(), 1u);
    }
}

TEST(RecordCsv, ABirthplaceOrCorrectionThatCannotBeReadIsRefusedByLineAndColumn)
{
    const std::string h = kHeader + ",birthPlace,birthCorrection\n";
    // Ends in a comma after the sixteenth field, so that each case can append its birthplace and
    // correction.
    const std::string row = "王,,,1990,1,1,0,0,0,0,0,-1,0,0,800,0,";
    const std::string good = row + "臺北|121.56|25.04|Asia/Taipei,1\n";
    // The places fail for different reasons: too few parts, an unknown time zone, and a longitude
    // of 191, past the limit of 180. Corrections are taken from 0 to 2, so 3 and -1 lie just
    // outside.
    const struct {
        std::string fields;  // birthPlace,birthCorrection
        const char* says;
    } refused[] = {
        {"bad|x,0", "birthPlace: \"bad|x\" is not a birthplace"},
        {"臺北,0", "birthPlace: \"臺北\" is not a birthplace"},
        {"臺北|121.56|25.04|Mars/Olympus,0", "birthPlace: \"臺北|121.56|25.04|Mars/Olympus\" is not a birthplace"},
        {"臺北|191|25.04|Asia/Taipei,0", "birthPlace:"},
        {"臺北|121.56|25.04|Asia/Taipei,3", "birthCorrection: 3 is not a correction"},
        {",-1", "birthCorrection: -1 is not a correction"},
    };
    for (const auto& c : refused) {
        const std::string file = h + good + row + c.fields + "\n" + good;
        RecordCsvError error;
        EXPECT_FALSE(ReadRecordCsv(file, error)) << file;
        EXPECT_EQ(error.line, 3) << file;
        EXPECT_THAT(error.what, HasSubstr(c.says)) << error.Text();
    }
    // The line is the one the field is on, past the line breaks of a quoted memo before it.
    RecordCsvError error;
    EXPECT_FALSE(ReadRecordCsv(h + "王,,\"a\nb\",1990,1,1,0,0,0,0,0,-1,0,0,800,0,bad|x,0\n", error));
    EXPECT_EQ(error.line, 3);

    // No place, a place given by hand and a correction in range are taken.
    for (const std::string& fields :
         {std::string(",0"), std::string(",2"), std::string("東經120°|120|0|Asia/Taipei,2")}) {
        RecordCsvError e;
        const auto records = ReadRecordCsv(h + row + fields + "\n", e);
        ASSERT_TRUE(records) << fields << "\n" << e.Text();
        EXPECT_EQ(records->size(), 1u);
    }
}

// Through a real store: everything saved goes out, and a new store takes it in unchanged.
TEST(RecordCsv, TheStoreGoesOutAndIntoAnotherStoreUnchanged)
{
    // Declared before the stores, as is the message box, so both are destroyed after the stores
    // that use them.
    test::TempHome home;
    RecordingMessageBox messages;
    RecordStore source(messages);
    ASSERT_TRUE(source.OpenOrCreateStore(home.DataDir() / "a.sqlite3"));
    const auto people = AwkwardPeople();
    // The new store already holds InitialPersonRecord, the first of these people, so only the rest
    // are added and the store then equals the whole list.
    ASSERT_TRUE(source.AddRecords(std::span(people).subspan(1)));
    std::vector<PersonRecord> saved;
    for (int i = 0; i < source.Count(); ++i) saved.push_back(source.ReadRecordAt(i).value());
    ASSERT_EQ(saved, people);

    RecordCsvError error;
    // Writes what the database returned, not the original list, so that the path tested is store
    // to text to store.
    const auto read = ReadRecordCsv(WriteRecordCsv(saved), error);
    ASSERT_TRUE(read) << error.Text();
    RecordStore target(messages);
    ASSERT_TRUE(target.OpenOrCreateStore(home.DataDir() / "b.sqlite3"));
    ASSERT_TRUE(target.AddRecords(*read));
    // The target has its own initial record plus the four imported, five in all. The imported copy
    // of the initial record is kept as a second entry at position 1, not merged with the one at
    // position 0.
    ASSERT_EQ(target.Count(), 1 + static_cast<int>(people.size()));
    EXPECT_EQ(target.ReadRecordAt(0), InitialPersonRecord());
    for (std::size_t i = 0; i < people.size(); ++i)
        EXPECT_EQ(target.ReadRecordAt(static_cast<int>(i) + 1), people[i]) << i;
    // Neither store may have reported an error at any step.
    EXPECT_EQ(messages.Count(), 0u);
}

TEST(RecordStoreAddRecords, AddsInOrderAndTheLastBecomesCurrent)
{
    test::TempHome home;
    RecordingMessageBox messages;
    RecordStore store(messages);
    ASSERT_TRUE(store.OpenOrCreateStore());
    PersonRecord a, b, c;
    a.name = u"a";
    b.name = u"b";
    c.name = u"c";
    const std::vector<PersonRecord> batch{a, b, c};
    ASSERT_TRUE(store.AddRecords(batch));
    ASSERT_EQ(store.Count(), 4);
    // Positions count from 0: the initial record is at 0 and a, b and c are at 1, 2 and 3.
    EXPECT_EQ(store.CurrentPosition(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(store.ReadRecordAt(i + 1), batch[static_cast<std::size_t>(i)]);

    // Nothing to add changes nothing, and is no failure.
    const auto before = store.Count();
    EXPECT_TRUE(store.AddRecords({}));
    EXPECT_EQ(store.Count(), before);

    // A closed store refuses and says so.
    store.Close();
    EXPECT_FALSE(store.AddRecords(batch));
    // Exactly one message also shows that the successful and the empty additions before it
    // reported nothing. The check has to stop the test, since the next line reads the first
    // message.
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.At(0), kDatabaseErrorMessage);
}

}  // namespace
}  // namespace twf
