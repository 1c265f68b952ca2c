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

TEST(RegistryFile, DamagedFilesReadAsMissingAndAreReplacedWhole)
{
    std::string junk;
    std::mt19937 random(7);
    for (int i = 0; i < 5000; ++i) junk.push_back(static_cast<char>(random()));
    const std::string good = OurFile("\"ZYear\"=dword:000007c1\n\"ZName\"=\"abc\"\n");
    const std::string cases[] = {
        "",
        "\n\n\n",
        junk,
        std::string(kRegistryHeader) + "\n" + junk,
        "REGEDIT4\n\n" + std::string(kSection) + "\"ZYear\"=dword:000007c1\n",
        "Windows Registry Editor Version 4.00\n\n" + std::string(kSection) + "\"ZYear\"=dword:000007c1\n",
        good.substr(0, good.size() - 10),                               // truncated inside a name
        good.substr(0, 60),                                             // truncated inside the section line
        std::string(kRegistryHeader) + "\n\"ZYear\"=dword:000007c1\n",  // value outside any section
        OurFile("ZYear=dword:000007c1\n"),
        OurFile("\"ZYear\" dword:000007c1\n"),
        OurFile(std::string(1 << 20, 'x')),
        std::string(kRegistryHeader) + std::string(3, '\0') + "\n" + std::string(kSection),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        test::TempHome home;
        WriteText(RegFile(home), text);
        {
            RegistryKey key;
            ASSERT_TRUE(key.CreateOrOpen(kKey));
            EXPECT_FALSE(key.QueryDword("ZYear"));
            EXPECT_FALSE(key.QueryString("ZName"));
            key.SetDword("ZMonth", 3);
            EXPECT_TRUE(key.Close());
        }
        EXPECT_EQ(ReadText(RegFile(home)), OurFile("\"ZMonth\"=dword:00000003\n\n"));
    }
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
