/*
 * Pins down how markup in a string becomes styled runs, and how the Text label builds on that. One
 * test strips tags to plain text, one parses runs with their optional styles, and one covers
 * escaping and the label's switch between raw and parsed text.
 */
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RichTextTest, StripKeepsWhatIsNotMarkup) {
    // Unknown, malformed or unopened tags stay letter for letter, while a valid tag left open is
    // still removed. In "<<b>>" the inner <b> goes and the outer brackets stay as text.
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"<b>bold</b> and <i>it</i>", "bold and it"},
        {"<color=red>r</color><color=#00FF00>g</color><color=#0000ff80>b</color>", "rgb"},
        {"<size=40>big</size>", "big"},
        {"<b><i>nested</i></b>", "nested"},
        {"open <b>to the end", "open to the end"},
        {"a < b > c", "a < b > c"},
        {"<u>unknown</u>", "<u>unknown</u>"},
        {"<color=nope>x</color>", "<color=nope>x</color>"},
        {"<size=-3>x</size>", "<size=-3>x</size>"},
        {"<size=12px>x", "<size=12px>x"},
        {"</b>closes nothing", "</b>closes nothing"},
        {"<b=1>x", "<b=1>x"},
        {"<", "<"},
        {"<<b>>", "<>"},
    };
    for (const auto& [input, plain] : cases) {
        EXPECT_EQ(StripRichText(input), plain) << input;
    }
}

TEST(RichTextTest, RunsCarryTheirStyle) {
    const auto runs = ParseRichText("1500  \xE2\x86\x92  <color=red><b>500</b></color>");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "1500  \xE2\x86\x92  ");
    EXPECT_FALSE(runs[0].bold);
    EXPECT_EQ(runs[1].text, "500");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[1].color, glm::vec4(1, 0, 0, 1));

    const auto sized = ParseRichText("<size=20>a<color=#FF000080>b</color></size>c");
    ASSERT_EQ(sized.size(), 3u);
    EXPECT_EQ(sized[0].size, 20);
    // Hex 80 is 128, so the alpha is 128 / 255, about 0.502.
    EXPECT_NEAR(sized[1].color->w, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(sized[1].size, 20);
    // Once the tag is closed the size is unset again, not zero or a default number.
    EXPECT_FALSE(sized[2].size.has_value());
}

TEST(RichTextTest, EscapedNicknamesShowAsTyped) {
    const std::string nickname = "<size=300><color=red>BIG</color></size>";
    const std::string escaped = EscapeRichText(nickname);
    const auto runs = ParseRichText(escaped);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].size.has_value());
    EXPECT_FALSE(runs[0].color.has_value());

    Text label;
    label.text = nickname;  // kept as given
    label.richText = false;
    EXPECT_EQ(label.PlainText(), nickname);
    ASSERT_EQ(label.Runs().size(), 1u);
    EXPECT_EQ(label.Runs()[0].text, nickname);
    label.richText = true;
    EXPECT_EQ(label.PlainText(), "BIG");
}

}  // namespace
}  // namespace engine
