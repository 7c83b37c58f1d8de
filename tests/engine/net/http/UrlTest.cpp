/*
 * Checks how URLs are taken apart and how form fields are encoded and decoded. Accepted URLs yield
 * an origin with an explicit port and a target to request, or a local path for file URLs. Refused
 * ones yield nothing and a reason.
 */
#include "engine/net/http/Url.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(UrlTest, TakesApartWhatTheClientSends) {
    struct Case {
        const char* url;
        const char* origin;
        const char* target;
    };
    // A missing port becomes 80 or 443 by scheme, a missing path becomes "/", and the fragment is
    // dropped because it is not sent to servers.
    const Case cases[] = {
        {"http://127.0.0.1:8080/players/me", "http://127.0.0.1:8080", "/players/me"},
        {"http://example.test", "http://example.test:80", "/"},
        {"https://example.test/api?x=1#frag", "https://example.test:443", "/api?x=1"},
        {"http://[::1]:9000/a", "http://[::1]:9000", "/a"},
        {"http://host?q=2", "http://host:80", "/?q=2"},
    };
    for (const auto& c : cases) {
        auto url = ParseUrl(c.url);
        ASSERT_TRUE(url) << c.url;
        EXPECT_EQ(url->Origin(), c.origin) << c.url;
        EXPECT_EQ(url->target, c.target) << c.url;
    }
}

TEST(UrlTest, RefusesWhatItCannotSendSafely) {
    // Ports must be numeric and from 1 to 65535. A line break in the target could otherwise begin
    // a header of its own.
    const char* bad[] = {
        "",
        "players/me",
        "ftp://host/x",
        "http://",
        "http://:80/",
        "http://host:/",
        "http://host:0/",
        "http://host:99999/",
        "http://host:8a/",
        "http://[::1/",
        "http://user@host/",
        "http://host/a b",
        "http://host/a\r\nX-Injected: 1",
        "http://h\xc3\xa9st/",
        "file://",
    };
    for (const char* text : bad) {
        // Declared inside the loop, so a reason left over from the previous URL cannot pass for
        // this one's.
        std::string why;
        EXPECT_FALSE(ParseUrl(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

TEST(UrlTest, FileUrlsNameALocalPath) {
    auto url = ParseUrl("file:///tmp/api%20dir/players_me.json");
    ASSERT_TRUE(url);
    EXPECT_TRUE(url->IsFile());
    EXPECT_EQ(url->filePath, "/tmp/api dir/players_me.json");
    // A plus sign stays a plus sign in a path, while the form decoder below turns it into a space.
    EXPECT_EQ(ParseUrl("file://localhost/tmp/a+b.json")->filePath, "/tmp/a+b.json");
}

TEST(UrlTest, FormEncodingRoundTrips) {
    FormFields fields{{"nickname", "a b&c=d+e"}, {"名前", "うさぎ"}, {"empty", ""}};
    std::string encoded = EncodeForm(fields);
    // 36 characters are "nickname=" (9), the escaped value (17), "&" (1) and the first letter of
    // the next key (9), so this also shows that the fields keep their order.
    EXPECT_EQ(encoded.substr(0, 36), "nickname=a%20b%26c%3Dd%2Be&%E5%90%8D");
    EXPECT_EQ(encoded.substr(encoded.size() - 6), "empty=");
    EXPECT_EQ(UrlDecode("a%20b%26c%3Dd%2Be"), "a b&c=d+e");
    // "%zz" is not hexadecimal and "%4" is cut short. Both are kept as they stand.
    EXPECT_EQ(UrlDecode("a+b%zz%4"), "a b%zz%4");
}

}  // namespace
}  // namespace engine
