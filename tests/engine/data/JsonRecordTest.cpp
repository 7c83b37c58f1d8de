/*
 * Exercises reading JSON text into plain structs and writing them back. The structs list their
 * fields through macros, and Reply combines inherited fields, an enum, an optional, a list and a
 * nested record, so one type covers many kinds of field. FromJson returns a result that holds
 * either a value or an error; Value() throws on a failed one, so success is asserted first.
 */
#include "engine/data/JsonRecord.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

enum class Lang { None = 0, Japanese = 1, English = 2 };

struct Flag {
    int id = 0;
    std::string nameJa;
    int requiredMoney = 0;
    ENGINE_JSON_FIELDS(id, nameJa, requiredMoney)
};

struct Base {
    std::string error;
    bool existsNewVersion = false;
    ENGINE_JSON_FIELDS(error, existsNewVersion)
};

// The defaults of money, ratio and lang differ from zero, so a test can tell a kept default from a
// field that was cleared.
struct Reply : Base {
    int money = 7;
    float ratio = 0.5f;
    Lang lang = Lang::Japanese;
    std::optional<std::string> nickname;
    std::vector<Flag> arr;
    Flag attached;
    ENGINE_JSON_FIELDS_WITH_BASE(Base, money, ratio, lang, nickname, arr, attached)
};

// Lists no fields of its own; reading it must work with what it inherits from Base.
struct NoMembers : Base {};

TEST(JsonRecordTest, ReadsMembersByNameAcrossBaseNestedAndLists) {
    // The integer 2 is valid for the float ratio, and lang is read from its number. Each arr entry
    // leaves out a field, which then keeps the default from Flag.
    auto r = FromJson<Reply>(R"({"error":"x","existsNewVersion":true,"money":12,"ratio":2,
        "lang":2,"nickname":"usagi","arr":[{"id":1,"nameJa":"a"},{"id":201,"requiredMoney":300}],
        "attached":{"id":5}})");
    ASSERT_TRUE(r) << r.Error().ToString();
    const Reply& v = r.Value();
    EXPECT_EQ(v.error, "x");
    EXPECT_TRUE(v.existsNewVersion);
    EXPECT_EQ(v.money, 12);
    EXPECT_EQ(v.ratio, 2.0f);
    EXPECT_EQ(v.lang, Lang::English);
    EXPECT_EQ(v.nickname, "usagi");
    ASSERT_EQ(v.arr.size(), 2u);
    EXPECT_EQ(v.arr[0].nameJa, "a");
    EXPECT_EQ(v.arr[1].requiredMoney, 300);
    EXPECT_EQ(v.attached.id, 5);
}

TEST(JsonRecordTest, UnknownMembersAreSkippedAndMissingOrNullOnesKeepDefaults) {
    auto r = FromJson<Reply>(R"({"surprise":{"deep":[1,2]},"money":null,"nickname":null,
        "error":null})");
    ASSERT_TRUE(r) << r.Error().ToString();
    EXPECT_EQ(r.Value().money, 7);
    EXPECT_EQ(r.Value().ratio, 0.5f);
    EXPECT_EQ(r.Value().lang, Lang::Japanese);
    EXPECT_FALSE(r.Value().nickname.has_value());
    EXPECT_EQ(r.Value().error, "");
    EXPECT_TRUE(r.Value().arr.empty());

    auto empty = FromJson<NoMembers>("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty.Value().error, "");
}

struct BadCase {
    const char* text;
    const char* error;
};

class JsonRecordErrorTest : public ::testing::TestWithParam<BadCase> {};

// The expected text is searched for inside the full message, so a row fixes the field path and
// reason but tolerates text around them.
TEST_P(JsonRecordErrorTest, ReportsAClearError) {
    const auto& c = GetParam();
    auto r = FromJson<Reply>(c.text);
    ASSERT_FALSE(r) << c.text;
    EXPECT_NE(r.Error().ToString().find(c.error), std::string::npos)
        << c.text << " -> " << r.Error().ToString();
    EXPECT_THROW((void)r.Value(), std::logic_error);
}

// The path names the failing spot with zero-based indexes, as in arr[1].id for the second entry; a
// wrong root has no path. 4294967296 is 2^32 and would wrap to 0 in a 32-bit int, -2147483649 is
// one below the smallest, and 1e300 fits a double but not a float.
INSTANTIATE_TEST_SUITE_P(
    TypeMismatches, JsonRecordErrorTest,
    ::testing::Values(
        BadCase{R"({"money":"12"})", "money: expected an integer, got string"},
        BadCase{R"({"money":1.5})", "money: expected an integer, got number"},
        BadCase{R"({"money":true})", "money: expected an integer, got boolean"},
        BadCase{R"({"money":4294967296})", "money: integer out of range"},
        BadCase{R"({"money":-2147483649})", "money: integer out of range"},
        BadCase{R"({"ratio":"0.5"})", "ratio: expected a number, got string"},
        BadCase{R"({"ratio":1e300})", "ratio: number out of range"},
        BadCase{R"({"existsNewVersion":1})", "existsNewVersion: expected a boolean, got number"},
        BadCase{R"({"error":5})", "error: expected a string, got number"},
        BadCase{R"({"nickname":[]})", "nickname: expected a string, got array"},
        BadCase{R"({"arr":{}})", "arr: expected an array, got object"},
        BadCase{R"({"arr":[{"id":1},{"id":"2"}]})", "arr[1].id: expected an integer, got string"},
        BadCase{R"({"attached":3})", "attached: expected an object, got number"},
        BadCase{R"({"lang":"en"})", "lang: expected an integer, got string"},
        BadCase{R"([1,2])", "expected an object, got array"},
        BadCase{R"("text")", "expected an object, got string"}));

// Text after a complete value and a trailing comma both count as malformed. The byte 0xff cannot
// occur in valid UTF-8, so it is a parse error too.
INSTANTIATE_TEST_SUITE_P(MalformedText, JsonRecordErrorTest,
                         ::testing::Values(BadCase{"", "parse error"}, BadCase{"{", "parse error"},
                                           BadCase{R"({"money":12,})", "parse error"},
                                           BadCase{R"({"money":12} trailing)", "parse error"},
                                           BadCase{"{\"error\":\"\xff\"}", "parse error"},
                                           BadCase{"nul", "parse error"}));

TEST(JsonRecordTest, WritesByMemberNameAndReadsBackTheSame) {
    Reply in;
    in.error = "e";
    in.money = -3;
    in.ratio = 0.25f;
    in.lang = Lang::English;
    in.arr = {Flag{1, "a", 10}};
    in.attached.id = 9;
    const auto json = ToJsonValue(in);
    EXPECT_EQ(json["money"], -3);
    EXPECT_EQ(json["lang"], 2);
    EXPECT_TRUE(json["nickname"].is_null());
    EXPECT_EQ(json["arr"][0]["nameJa"], "a");
    // Two fields from Base plus six from Reply; the empty nickname still counts, since it is
    // written as null.
    EXPECT_EQ(json.size(), 8u);
    auto back = FromJson<Reply>(ToJson(in));
    ASSERT_TRUE(back) << back.Error().ToString();
    EXPECT_EQ(back.Value().money, -3);
    EXPECT_EQ(back.Value().arr[0].requiredMoney, 10);
    EXPECT_EQ(back.Value().attached.id, 9);
}

TEST(JsonRecordTest, WritingNeverThrowsOnInvalidUtf8OrNonFiniteNumbers) {
    Reply in;
    in.error = "bad \xff byte";
    in.ratio = std::numeric_limits<float>::quiet_NaN();
    std::string text;
    ASSERT_NO_THROW(text = ToJson(in));
    // Reading back proves more than the absence of a throw: the parser rejects a raw 0xff, so the
    // writer must have put something valid in its place.
    auto back = FromJson<Reply>(text);
    ASSERT_TRUE(back) << back.Error().ToString();
    EXPECT_EQ(back.Value().ratio, 0.5f);  // written as null: the default comes back
}

TEST(JsonRecordTest, ParseJsonGivesAnErrorValue) {
    EXPECT_TRUE(ParseJson(R"({"a":[1,{"b":null}]})"));
    auto bad = ParseJson("[1,2");
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.Error().message.find("parse error"), std::string::npos);
}

TEST(JsonRecordTest, DeeplyNestedTextDoesNotCrash) {
    // The brackets balance, so the error must concern the root's kind and not the syntax. A parser
    // or destructor that recursed once per level could run out of stack at 100000 levels.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    auto r = FromJson<Reply>(deep);
    ASSERT_FALSE(r);
    EXPECT_NE(r.Error().message.find("expected an object"), std::string::npos);
}

}  // namespace
}  // namespace engine
