#include "platform/registry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/utf8.h"
#include "support/temp_home.h"

namespace twf {
namespace {

constexpr std::string_view kKey = "Software\\Qarn\\Velmoran";
constexpr std::string_view kSection = "[HKEY_LOCAL_MACHINE\\Software\\Qarn\\Velmoran]\n";

std::filesystem::path RegFile(const test::TempHome& home) { return home.ConfigDir() / "tarnwickfold" / "registry.reg"; }

void WriteText(const std::filesystem::path& file, std::string_view text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string OurFile(std::string_view values)
{
    return std::string(kRegistryHeader) + "\n\n" + std::string(kSection) + std::string(values);
}

TEST(RegistryFile, WritesTheRegistryExportFormat)
{
    test::TempHome home;
    {
        RegistryKey key;
        ASSERT_TRUE(key.CreateOrOpen(kKey));
        EXPECT_TRUE(key.SetDword("ZYear", 1985));
        EXPECT_TRUE(key.SetString("ZName", u"王\"小\"\\明"));
        EXPECT_TRUE(key.SetDword("ZDataItem", 0xFFFFFFFFu));
        EXPECT_TRUE(key.Close());
    }
    EXPECT_EQ(ReadText(RegFile(home)),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Qarn\\Velmoran]\n"
              "\"ZYear\"=dword:000007c1\n"
              "\"ZName\"=\"王\\\"小\\\"\\\\明\"\n"
              "\"ZDataItem\"=dword:ffffffff\n\n");
}

TEST(RegistryFile, PathFollowsXdgConfigHome)
{
    test::TempHome home;
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(RegistryFilePath(), RegFile(home));
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(RegistryFilePath(), std::filesystem::path("/home/someone/.config/tarnwickfold/registry.reg"));
    setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    EXPECT_EQ(RegistryFilePath(), std::filesystem::path("/home/someone/.config/tarnwickfold/registry.reg"));
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(RegistryFilePath(), std::filesystem::path("/home/someone/.config/tarnwickfold/registry.reg"));
    setenv("HOME", oldHome.c_str(), 1);
}

TEST(RegistryFile, FirstOpenCreatesTheKeyAndAnUnchangedKeyIsNotRewritten)
{
    test::TempHome home;
    {
        RegistryKey key;
        ASSERT_TRUE(key.CreateOrOpen(kKey));
        EXPECT_FALSE(key.QueryDword("ZYear"));
    }  // closed by the destructor
    EXPECT_EQ(ReadText(RegFile(home)), OurFile("\n"));

    WriteText(RegFile(home), OurFile("\"ZYear\"=dword:000007c1\n"));
    const std::string text = ReadText(RegFile(home));
    {
        RegistryKey key;
        ASSERT_TRUE(key.CreateOrOpen(kKey));
        EXPECT_TRUE(key.SetDword("zyear", 1985));  // same value, names compared without case
    }
    EXPECT_EQ(ReadText(RegFile(home)), text);
}

TEST(RegistryFile, StringsRoundTripInEitherForm)
{
    struct Case {
        std::u16string text;
        bool quoted;
    };
    const char16_t loneHigh[] = {u'a', 0xD800, u'b', 0};
    const char16_t loneLow[] = {0xDC00, u'x', 0};
    const Case cases[] = {
        {u"", true},
        {u"紫微斗數", true},
        {u"say \"hi\" \\ back\\", true},
        {u"\\\"", true},
        {u"𠀀𪚥 outside the plane", true},
        {u"two\nlines", false},
        {u"tab\there", false},
        {u"cr\r", false},
        {u"del\x7f", false},
        {loneHigh, false},
        {loneLow, false},
        {u"\"quoted\"\nand\\escaped 𠀀", false},
    };
    test::TempHome home;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        {
            RegistryKey key;
            ASSERT_TRUE(key.CreateOrOpen(kKey));
            key.SetString("ZName", c.text);
            ASSERT_TRUE(key.Close());
        }
        const std::string file = ReadText(RegFile(home));
        EXPECT_EQ(file.find("\"ZName\"=hex(1):") == std::string::npos, c.quoted);
        RegistryKey key;
        ASSERT_TRUE(key.CreateOrOpen(kKey));
        EXPECT_EQ(key.QueryString("ZName"), c.text);
    }
}

TEST(RegistryFile, StringsPastTheReadBufferReadAsMissing)
{
    test::TempHome home;
    const std::u16string fits(kRegistryStringCapacity, u'字');
    const std::u16string tooLong(kRegistryStringCapacity + 1, u'字');
    const std::u16string longWithNewline = tooLong + u"\n";
    {
        RegistryKey key;
        ASSERT_TRUE(key.CreateOrOpen(kKey));
        key.SetString("Fits", fits);
        key.SetString("TooLong", tooLong);
        key.SetString("LongHex", longWithNewline);
    }
    RegistryKey key;
    ASSERT_TRUE(key.CreateOrOpen(kKey));
    EXPECT_EQ(key.QueryString("Fits"), fits);
    EXPECT_FALSE(key.QueryString("TooLong"));
    EXPECT_FALSE(key.QueryString("LongHex"));
}

TEST(RegistryFile, KeepsOtherKeysAndValues)
{
    test::TempHome home;
    const std::string original =
        "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
        "@=\"default\"\r\n"
        "\"Path\"=hex(2):25,00,53,00,79,00,73,00,74,00,65,00,6d,00,52,00,6f,00,6f,00,74,\\\r\n"
        "  00,25,00,00,00\r\n"
        "\r\n"
        "; a comment\r\n"
        "[hkey_local_machine\\software\\qarn\\velmoran]\r\n"
        "\"Blob\"=hex:01,02,03\r\n"
        "\"ZYear\"=dword:00000001\r\n";
    WriteText(RegFile(home), original);
    {
        RegistryKey key;
        ASSERT_TRUE(key.CreateOrOpen(kKey));
        EXPECT_EQ(key.QueryDword("ZYear"), 1u);
        key.SetDword("ZYear", 1999);
        key.SetDword("ZMonth", 7);
    }
    const auto doc = ParseRegistryText(ReadText(RegFile(home)));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->sections.size(), 2u);
    EXPECT_EQ(doc->sections[0].key, "HKEY_CURRENT_USER\\Software\\Other");
    ASSERT_EQ(doc->sections[0].entries.size(), 2u);
    EXPECT_EQ(doc->sections[0].entries[0].name, "@");
    EXPECT_EQ(ParseStringData(doc->sections[0].entries[0].data), u"default");
    EXPECT_EQ(ParseStringData(doc->sections[0].entries[1].data), u"%SystemRoot%");
    ASSERT_EQ(doc->sections[1].entries.size(), 3u);
    EXPECT_EQ(doc->sections[1].entries[0].data, "hex:01,02,03");
    EXPECT_EQ(ParseDwordData(doc->sections[1].entries[1].data), 1999u);
    EXPECT_EQ(ParseDwordData(doc->sections[1].entries[2].data), 7u);
}

TEST(RegistryText, ParsesWhatItFormats)
{
    RegistryDocument doc;
    doc.sections.push_back({"HKEY_LOCAL_MACHINE\\A",
                            {{"x", FormatDwordData(0x12345678)},
                             {"na\"me\\", FormatStringData(u"v")},
                             {"@", FormatStringData(u"default")},
                             {"long", FormatStringData(std::u16string(300, u'\n'))}}});
    doc.sections.push_back({"HKEY_LOCAL_MACHINE\\B", {}});
    const std::string text = FormatRegistryText(doc);
    // Long hex data is continued over lines of at most 80 characters.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    const auto back = ParseRegistryText(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->sections.size(), 2u);
    EXPECT_EQ(back->sections[1].key, "HKEY_LOCAL_MACHINE\\B");
    ASSERT_EQ(back->sections[0].entries.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(back->sections[0].entries[i].name, doc.sections[0].entries[i].name);
        EXPECT_EQ(back->sections[0].entries[i].data, doc.sections[0].entries[i].data);
    }
    EXPECT_EQ(ParseStringData(back->sections[0].entries[3].data), std::u16string(300, u'\n'));
}

TEST(RegistryText, RepeatedValuesAndSections)
{
    const auto doc = ParseRegistryText(OurFile("\"ZYear\"=dword:1\n\"ZYEAR\"=dword:2\n") + std::string(kSection) +
                                       "\"ZMonth\"=dword:3\n");
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->sections.size(), 1u);
    ASSERT_EQ(doc->sections[0].entries.size(), 2u);
    EXPECT_EQ(ParseDwordData(doc->sections[0].entries[0].data), 2u);
    EXPECT_EQ(ParseDwordData(doc->sections[0].entries[1].data), 3u);
}

TEST(RegistryText, ValueData)
{
    struct DwordCase {
        std::string_view data;
        std::optional<uint32_t> value;
    };
    const DwordCase dwords[] = {
        {"dword:000007c1", 0x7c1},
        {"DWORD:000007C1", 0x7c1},
        {"dword:1", 1},
        {"dword:ffffffff", 0xFFFFFFFF},
        {"dword:100000000", {}},
        {"dword:", {}},
        {"dword:12g4", {}},
        {"dword:-1", {}},
        {"\"1985\"", {}},
        {"hex(4):c1,07,00,00", 0x7c1},
        {"hex(4):c1,07,00", {}},
        {"hex:c1,07,00,00", {}},
        {"", {}},
    };
    for (const DwordCase& c : dwords) EXPECT_EQ(ParseDwordData(c.data), c.value) << c.data;

    struct StringCase {
        std::string_view data;
        std::optional<std::u16string> value;
    };
    const StringCase strings[] = {
        {"\"abc\"", u"abc"},
        {"\"a\\\\b\\\"c\"", u"a\\b\"c"},
        {"\"C:\\path\"", u"C:\\path"},  // a lone backslash stands for itself
        {"\"unterminated", {}},
        {"\"a\" trailing", {}},
        {"\"\xff\xfe\"", {}},  // not UTF-8
        {"hex(1):61,00,62,00,00,00", u"ab"},
        {"hex(1):61,00,00,00,62,00", u"a"},  // cut at the first null
        {"hex(1):61,00,62", {}},             // odd byte count
        {"hex(1):61,,00", {}},
        {"hex(1):6g,00", {}},
        {"hex(1):161,00", {}},
        {"hex(1):", u""},
        {"hex(2):61,00,00,00", u"a"},
        {"hex(7):61,00,00,00", {}},
        {"dword:00000001", {}},
    };
    for (const StringCase& c : strings) EXPECT_EQ(ParseStringData(c.data), c.value) << c.data;
}

// What of a damaged file can be read is read, line by line; before the file is written again the
// old one is kept beside it, byte for byte, so that nothing the user saved is lost.
TEST(RegistryFile, DamagedFilesKeepWhatCanBeReadAndTheOldFileBesideThem)
{
    std::string junk;
    std::mt19937 random(7);
    for (int i = 0; i < 5000; ++i) junk.push_back(static_cast<char>(random()));
    const std::string header = std::string(kRegistryHeader) + "\n";
    const std::string good = OurFile("\"ZYear\"=dword:000007c1\n\"ZName\"=\"abc\"\n");
    constexpr int kAny = -1;  // junk: any number of lines is skipped
    struct Case {
        const char* what;
        std::string text;
        bool year, name;  // whether ZYear and ZName read
        bool headerMissing;
        int skipped, firstSkipped;
    } cases[] = {
        {"junk", junk, false, false, true, kAny, kAny},
        {"junk after the header", header + junk, false, false, false, kAny, kAny},
        {"a line appended", good + "hello\n", true, true, false, 1, 6},
        {"a value without its =", OurFile("\"ZYear\"=dword:000007c1\n\"ZName\" \"abc\"\n"), true, false, false, 1, 5},
        {"cut inside a name", good.substr(0, good.size() - 10), true, false, false, 1, 5},
        {"cut inside the section line", good.substr(0, 60), false, false, false, 1, 3},
        {"a value outside any section", header + "\"ZYear\"=dword:000007c1\n", false, false, false, 1, 2},
        {"a name without quotes", OurFile("ZYear=dword:000007c1\n\"ZName\"=\"abc\"\n"), false, true, false, 1, 4},
        {"a line of a mebibyte", OurFile(std::string(1 << 20, 'x') + "\n\"ZYear\"=dword:000007c1\n"), true, false,
         false, 1, 4},
        {"a damaged section line hides its values from the section before it",
         OurFile("\"ZName\"=\"abc\"\n[HKEY_LOCAL_MACHINE\\Other\n\"ZYear\"=dword:000007c1\n"), false, true, false, 2,
         5},
        {"an older header", "REGEDIT4\n\n" + std::string(kSection) + "\"ZYear\"=dword:000007c1\n", true, false, true, 0,
         0},
        {"nulls after the header",
         header.substr(0, header.size() - 1) + std::string(3, '\0') + "\n" + std::string(kSection) +
             "\"ZName\"=\"abc\"\n",
         false, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempHome home;
        WriteText(RegFile(home), c.text);
        {
            RegistryKey key;
            ASSERT_TRUE(key.CreateOrOpen(kKey));
            EXPECT_EQ(key.QueryDword("ZYear").has_value(), c.year);
            EXPECT_EQ(key.QueryString("ZName").has_value(), c.name);
            const RegistryFileCondition& read = key.FileCondition();
            EXPECT_TRUE(read.exists);
            EXPECT_FALSE(read.Whole());
            EXPECT_EQ(read.headerMissing, c.headerMissing);
            if (c.skipped != kAny) {
                EXPECT_EQ(read.skippedLines, c.skipped);
                EXPECT_EQ(read.firstSkippedLine, c.firstSkipped);
            }
            key.SetDword("ZMonth", 3);
            EXPECT_TRUE(key.Close());
        }
        EXPECT_EQ(ReadText(DamagedRegistryCopyPath(RegFile(home))), c.text);
        const auto written = ParseRegistryText(ReadText(RegFile(home)));
        ASSERT_TRUE(written);
        RegistryKey key;
        ASSERT_TRUE(key.CreateOrOpen(kKey));
        EXPECT_TRUE(key.FileCondition().Whole());
        EXPECT_EQ(key.QueryDword("ZMonth"), 3u);
        EXPECT_EQ(key.QueryDword("ZYear").has_value(), c.year);
        EXPECT_EQ(key.QueryString("ZName").has_value(), c.name);
    }
}

// A file that reads whole is written again without a copy; of two damaged files in a row the
// copy is of the newer.
TEST(RegistryFile, OnlyTheNewestDamagedFileIsKept)
{
    test::TempHome home;
    uint32_t day = 0;
    const auto save = [&day] {
        RegistryKey key;
        ASSERT_TRUE(key.CreateOrOpen(kKey));
        key.SetDword("ZDay", ++day);  // a change each time, so that each save writes
        ASSERT_TRUE(key.Close());
    };
    for (const std::string& whole : {std::string(), std::string("\n\n"), std::string(kRegistryHeader) + "\n",
                                     OurFile("\"ZYear\"=dword:000007c1\n")}) {
        WriteText(RegFile(home), whole);
        save();
        EXPECT_FALSE(std::filesystem::exists(DamagedRegistryCopyPath(RegFile(home)))) << whole;
    }
    const std::string first = OurFile("first\n");
    const std::string second = OurFile("second\n");
    WriteText(RegFile(home), first);
    save();
    EXPECT_EQ(ReadText(DamagedRegistryCopyPath(RegFile(home))), first);
    WriteText(RegFile(home), second);
    save();
    EXPECT_EQ(ReadText(DamagedRegistryCopyPath(RegFile(home))), second);
    save();  // the file now reads whole: the copy stays as it was
    EXPECT_EQ(ReadText(DamagedRegistryCopyPath(RegFile(home))), second);
}

// A value that cannot be read stays in the file while nothing replaces it; the save that
// replaces it keeps the old file first.
TEST(RegistryFile, ReplacingAValueThatCouldNotBeReadKeepsTheOldFile)
{
    test::TempHome home;
    const std::string text = OurFile("\"ZYear\"=dword:zz\n\"ZName\"=dword:00000001\n\"ZMonth\"=dword:00000003\n");
    WriteText(RegFile(home), text);
    {
        RegistryKey key;
        ASSERT_TRUE(key.CreateOrOpen(kKey));
        EXPECT_FALSE(key.QueryDword("ZYear"));
        EXPECT_FALSE(key.QueryString("ZName"));
        EXPECT_FALSE(key.QueryDword("zyear"));  // named once
        EXPECT_EQ(key.QueryDword("ZMonth"), 3u);
        EXPECT_EQ(key.UnreadableValues(), (std::vector<std::string>{"ZYear", "ZName"}));
        EXPECT_TRUE(key.FileCondition().Whole());
        key.SetDword("ZMonth", 4);
    }
    EXPECT_FALSE(std::filesystem::exists(DamagedRegistryCopyPath(RegFile(home))));
    const std::string kept = ReadText(RegFile(home));
    EXPECT_NE(kept.find("\"ZYear\"=dword:zz\n"), std::string::npos);
    {
        RegistryKey key;
        ASSERT_TRUE(key.CreateOrOpen(kKey));
        key.SetDword("ZYear", 1985);
    }
    EXPECT_EQ(ReadText(DamagedRegistryCopyPath(RegFile(home))), kept);
    RegistryKey key;
    ASSERT_TRUE(key.CreateOrOpen(kKey));
    EXPECT_EQ(key.QueryDword("ZYear"), 1985u);
}

// Reading only: nothing is created, nothing is written, whatever the file holds.
TEST(RegistryFile, AKeyOpenedForReadingNeverWrites)
{
    test::TempHome home;
    {
        RegistryKey key;
        ASSERT_TRUE(key.OpenForReading(kKey));
        EXPECT_FALSE(key.QueryDword("ZYear"));
        EXPECT_FALSE(key.SetDword("ZYear", 1));
        EXPECT_FALSE(key.SetString("ZName", u"x"));
        EXPECT_TRUE(key.Close());
    }
    EXPECT_FALSE(std::filesystem::exists(RegFile(home)));
    EXPECT_FALSE(std::filesystem::exists(RegFile(home).parent_path()));

    const std::string text = OurFile("\"ZYear\"=dword:000007c1\nhello\n");
    WriteText(RegFile(home), text);
    {
        RegistryKey key;
        ASSERT_TRUE(key.OpenForReading(kKey));
        EXPECT_EQ(key.QueryDword("ZYear"), 1985u);
        EXPECT_EQ(key.FileCondition().skippedLines, 1);
        EXPECT_FALSE(key.SetDword("ZYear", 1));
    }
    EXPECT_EQ(ReadText(RegFile(home)), text);
    EXPECT_FALSE(std::filesystem::exists(DamagedRegistryCopyPath(RegFile(home))));
}

std::string Utf16Le(std::string_view utf8)
{
    std::string bytes = "\xFF\xFE";
    const std::u16string units = FromUtf8(utf8).value();
    for (const char16_t unit : units) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// The registry editor exports UTF-16LE with a byte-order mark and CR LF line ends.
TEST(RegistryFile, ReadsTheUtf16ExportOfTheRegistryEditor)
{
    test::TempHome home;
    const std::string exported = Utf16Le(
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Qarn\\Velmoran]\r\n"
        "\"ZYear\"=dword:000007c1\r\n\"ZName\"=\"王小明𠀋\"\r\n\r\n");
    WriteText(RegFile(home), exported);
    {
        RegistryKey key;
        ASSERT_TRUE(key.CreateOrOpen(kKey));
        EXPECT_TRUE(key.FileCondition().Whole());
        EXPECT_EQ(key.QueryDword("ZYear"), 1985u);
        EXPECT_EQ(key.QueryString("ZName"), u"王小明𠀋");
        key.SetDword("ZMonth", 3);
    }
    EXPECT_FALSE(std::filesystem::exists(DamagedRegistryCopyPath(RegFile(home))));
    EXPECT_EQ(ReadText(RegFile(home)), OurFile("\"ZYear\"=dword:000007c1\n\"ZName\"=\"王小明𠀋\"\n"
                                               "\"ZMonth\"=dword:00000003\n\n"));

    // Not UTF-16 after all: an odd byte at the end, or half of a surrogate pair.
    for (const std::string& broken : {exported + "x", exported + std::string("\x00\xD8", 2)}) {
        WriteText(RegFile(home), broken);
        RegistryKey key;
        ASSERT_TRUE(key.OpenForReading(kKey));
        EXPECT_TRUE(key.FileCondition().notText);
        EXPECT_FALSE(key.QueryDword("ZYear"));
    }
}

// Too large to be a registry: not read at all, and kept whole before it is replaced.
TEST(RegistryFile, AFileOverTheSizeLimitIsNotReadAndIsKeptBeforeItIsReplaced)
{
    test::TempHome home;
    std::string text = OurFile("\"ZYear\"=dword:000007c1\n");
    const std::string comment = ";" + std::string(1000, 'c') + "\n";
    while (text.size() <= kMaxRegistryFileSize) text += comment;
    WriteText(RegFile(home), text);
    {
        RegistryKey key;
        ASSERT_TRUE(key.CreateOrOpen(kKey));
        EXPECT_TRUE(key.FileCondition().tooLarge);
        EXPECT_FALSE(key.QueryDword("ZYear"));
        key.SetDword("ZMonth", 3);
    }
    EXPECT_EQ(std::filesystem::file_size(DamagedRegistryCopyPath(RegFile(home))), text.size());
    EXPECT_EQ(ReadText(DamagedRegistryCopyPath(RegFile(home))), text);
    EXPECT_EQ(ReadText(RegFile(home)), OurFile("\"ZMonth\"=dword:00000003\n\n"));
}

TEST(RegistryFile, DamagedValuesMissOneByOne)
{
    test::TempHome home;
    WriteText(RegFile(home), OurFile("\"ZYear\"=dword:zz\n"
                                     "\"ZMonth\"=\"7\"\n"
                                     "\"ZName\"=dword:00000001\n"
                                     "\"ZSeiFa\"=\"" +
                                     std::string(500, '1') +
                                     "\"\n"
                                     "\"ZShowStar\"=hex(1):31,00,3\n"
                                     "\"ZDay\"=hex(1):31,00,00,00,\\\n"));  // continuation at the end of file
    RegistryKey key;
    ASSERT_TRUE(key.CreateOrOpen(kKey));
    EXPECT_FALSE(key.QueryDword("ZYear"));
    EXPECT_FALSE(key.QueryDword("ZMonth"));  // a string where a DWORD is asked for
    EXPECT_FALSE(key.QueryString("ZName"));
    EXPECT_FALSE(key.QueryString("ZSeiFa"));
    EXPECT_FALSE(key.QueryString("ZShowStar"));
    EXPECT_FALSE(key.QueryString("ZDay"));
    // Each named once, in the order asked; a string too long for the read buffer reads whole.
    EXPECT_EQ(key.UnreadableValues(), (std::vector<std::string>{"ZYear", "ZMonth", "ZName", "ZShowStar", "ZDay"}));
}

TEST(RegistryFile, FilesThatCannotBeReadOrWrittenChangeNothing)
{
    test::TempHome home;
    // A folder where the file should be: cannot be read, so the key does not open and nothing
    // is written over it.
    std::filesystem::create_directories(RegFile(home));
    {
        RegistryKey key;
        EXPECT_FALSE(key.CreateOrOpen(kKey));
        EXPECT_FALSE(key.QueryDword("ZYear"));
        EXPECT_FALSE(key.SetDword("ZYear", 1));
        EXPECT_TRUE(key.Close());
    }
    EXPECT_TRUE(std::filesystem::is_directory(RegFile(home)));

    // A plain file where the folder should be: the key opens empty and the save fails quietly.
    const std::filesystem::path blocked = home.Root() / "blocked";
    WriteText(blocked, "not a folder");
    RegistryKey key;
    ASSERT_TRUE(key.CreateOrOpen(kKey, blocked / "tarnwickfold" / "registry.reg"));
    key.SetDword("ZYear", 1);
    EXPECT_FALSE(key.Close());
    EXPECT_EQ(ReadText(blocked), "not a folder");
}

TEST(RegistryFile, WritesThroughASymbolicLink)
{
    test::TempHome home;
    const std::filesystem::path real = home.Root() / "real.reg";
    WriteText(real, OurFile(""));
    std::filesystem::create_directories(RegFile(home).parent_path());
    std::filesystem::create_symlink(real, RegFile(home));
    {
        RegistryKey key;
        ASSERT_TRUE(key.CreateOrOpen(kKey));
        key.SetDword("ZYear", 2000);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(RegFile(home)));
    EXPECT_NE(ReadText(real).find("\"ZYear\"=dword:000007d0"), std::string::npos);
}

// A process killed at any moment of a save leaves the old file or the new one, whole.
TEST(RegistryFile, KilledWhileSavingLeavesAWholeFile)
{
    test::TempHome home;
    // Two large files, so that most of the child's time goes into writing them.
    std::string texts[2];
    for (int which = 0; which < 2; ++which) {
        RegistryDocument doc;
        doc.sections.push_back({"HKEY_LOCAL_MACHINE\\Software\\Qarn\\Velmoran", {}});
        for (int i = 0; i < 1000; ++i)
            doc.sections[0].entries.push_back(
                {"V" + std::to_string(i), FormatStringData(std::u16string(100 + 50 * which, u'甲'))});
        doc.sections[0].entries.push_back({"Which", FormatDwordData(static_cast<uint32_t>(which))});
        texts[which] = FormatRegistryText(doc);
    }
    ASSERT_TRUE(WriteFileAtomically(RegFile(home), texts[0]));
    std::mt19937 random(12345);
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 1;; ++i) WriteFileAtomically(RegFile(home), texts[i % 2]);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + random() % 10000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string text = ReadText(RegFile(home));
        EXPECT_TRUE(text == texts[0] || text == texts[1]) << "round " << round << ", " << text.size() << " bytes";
        const auto doc = ParseRegistryText(text);
        ASSERT_TRUE(doc);
        ASSERT_EQ(doc->sections.size(), 1u);
        EXPECT_EQ(doc->sections[0].entries.size(), 1001u);
    }
}

}  // namespace
}  // namespace twf
