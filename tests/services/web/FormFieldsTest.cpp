/*
 * Pins down the parsing helpers for web forms: whole numbers, serial ids, nicknames and the
 * decoding of form text. NicknameProblem gives a truthy result when a name is refused, so
 * EXPECT_FALSE there means that the name is accepted.
 */
#include "services/web/FormFields.h"

#include <gtest/gtest.h>

namespace services::web {
namespace {

TEST(FormFieldsTest, WholeNumbersOnly) {
    EXPECT_EQ(ParseInt32("0"), 0);
    EXPECT_EQ(ParseInt32("-3"), -3);
    EXPECT_EQ(ParseInt32("2147483647"), 2147483647);
    // 2147483648 is one past the largest 32-bit value and must be refused, not wrapped or clamped.
    for (const char* bad : {"", "+5", " 5", "5 ", "1.5", "0x10", "abc", "2147483648", "1e3"}) {
        EXPECT_FALSE(ParseInt32(bad)) << bad;
    }
}

TEST(FormFieldsTest, SerialIdsAreThirtyTwoLowercaseHexDigits) {
    EXPECT_TRUE(IsWellFormedSerialId("0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(IsWellFormedSerialId("0123456789ABCDEF0123456789abcdef"));
    EXPECT_FALSE(IsWellFormedSerialId("0123456789abcdef0123456789abcde"));
    EXPECT_FALSE(IsWellFormedSerialId("0123456789abcdef0123456789abcdeg"));
    EXPECT_FALSE(IsWellFormedSerialId("' OR 1=1 --                     "));
}

TEST(FormFieldsTest, NicknamesAreShortPrintableUtf8) {
    EXPECT_FALSE(NicknameProblem("Guest_123456", 20));
    EXPECT_FALSE(NicknameProblem("うさぎ🐰 x", 6));  // six code points, not bytes
    EXPECT_TRUE(NicknameProblem("うさぎ🐰 x", 5));
    EXPECT_FALSE(NicknameProblem("Robert'); DROP TABLE players;--", 40));
    struct Case {
        std::string text;
        int limit;
    };
    // The escaped byte strings from \xc3 on are invalid UTF-8: a lead byte alone, an overlong
    // slash, a surrogate, a byte that never occurs and a character cut short. The last entry
    // passes its length, because the NUL would otherwise end the text after "a".
    const Case bad[] = {
        {"", 20},
        {"abcdef", 5},
        {"a\nb", 20},
        {"a\x7f", 20},
        {"\xc3", 20},
        {"\xc0\xaf", 20},
        {"\xed\xa0\x80", 20},
        {"\xff", 20},
        {"a\xe3\x81", 20},
        {std::string("a\0b", 3), 20},
    };
    for (const auto& c : bad) {
        EXPECT_TRUE(NicknameProblem(c.text, c.limit)) << c.text;
    }
}

TEST(FormFieldsTest, FormsDecodeInOrderAndKeepRepeats) {
    struct Case {
        const char* text;
        FormValues values;
    };
    // A pair splits at its first "=", so a=b=c keeps b=c as its value. In &&=x&%zz=%4 the empty
    // pieces and the pair without a name vanish, while the malformed escapes stay as written.
    const Case cases[] = {
        {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
        {"serialId=&magic", {{"serialId", ""}, {"magic", ""}}},
        {"a=b=c", {{"a", "b=c"}}},
        {"n+1=%E3%81%86+%26", {{"n 1", "う &"}}},
        {"a=1&a=1", {{"a", "1"}, {"a", "1"}}},
        {"&&=x&%zz=%4", {{"%zz", "%4"}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseForm(c.text), c.values) << c.text;
    }
    // With false a plus sign stays a plus, while %6D still becomes m.
    EXPECT_EQ(PercentDecode("/players/%6De+x", false), "/players/me+x");
}

}  // namespace
}  // namespace services::web
