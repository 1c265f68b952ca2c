#include <gtest/gtest.h>

#include "platform/utf8.h"

namespace twf {
namespace {

TEST(Utf8, RoundTripsTextInsideAndOutsideTheBasicPlane)
{
    const std::u16string text = u"紫微斗數 a\"b\\c \U00020B9F\U0002A6A5 é\n";
    const std::string utf8 = ToUtf8(text);
    EXPECT_EQ(utf8, "紫微斗數 a\"b\\c \U00020B9F\U0002A6A5 é\n");
    EXPECT_EQ(FromUtf8(utf8), text);
}

TEST(Utf8, UnpairedSurrogateBecomesReplacementCharacter)
{
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(ToUtf8(lone),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(Utf8, RejectsMalformedInput)
{
    for (const char* bad : {"\xC0\x80", "\xE4\xB8", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "\xFF", "a\xE4"}) {
        EXPECT_FALSE(FromUtf8(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace twf
