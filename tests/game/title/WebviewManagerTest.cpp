// The title's in-app pages, with recording web views in place of real ones (the real
// WebKitGTK view against the real web service is tests/apps/screens/RankingPageTest.cpp).
#include "game/title/WebviewManager.h"

#include "game/core/LocalizationManager.h"
#include "game/online/ApiClient.h"
#include "game/title/TitleComponents.h"
#include "game/title/WebPageScript.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/data/Prefs.h"
#include "engine/platform/WebView.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

// Thirty-two lowercase hex digits, none of which script escaping alters, so an expected script can
// hold the id as it stands.
constexpr const char* kSerial = "0123456789abcdef0123456789abcdef";

class WebviewManagerTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    // Puts every global the manager reaches into a known state before the manager exists. The
    // preference path is set before DeleteAll, so the deletion empties this test's own file. The
    // third value given to Configure is the site that page addresses start with and that finished
    // pages and messages are compared with.
    void SetUp() override {
        RegisterTitleComponents();
        engine::Application::SetHeadless(true);
        // Each web view opened after this gets a recording backend, which the cast in Page()
        // depends on.
        engine::WebViewBackend::SetFactory(
            [] { return std::make_unique<engine::RecordingWebViewBackend>(); });
        engine::Prefs::SetPath(engine::Application::PersistentDataPath() / "webview-prefs.json");
        engine::Prefs::DeleteAll();
        ApiClient::ResetInstance();
        ApiClient::I().Configure({"https://api.example", "magic", "https://site.example"});
        SetLanguage(LangType::Japanese);
        opened_.clear();
        engine::Application::SetUrlOpener(
            [this](const std::string& url) { opened_.push_back(url); });
        manager_ = engine::GameObject::Create("WebviewManager")->AddComponent<WebviewManager>();
        manager_->webViewBase = engine::Prefab::FromResource("Prefabs/Views/WebView");
        // The clock reads now_ on each call, so a test moves the time just by assigning to now_.
        manager_->SetClock([this] { return now_; });
    }
    // The URL opener captures this fixture, so it has to be gone before the fixture is destroyed;
    // the other globals are cleared so that later tests do not inherit them.
    void TearDown() override {
        engine::Application::SetUrlOpener(nullptr);
        engine::WebViewBackend::SetFactory(nullptr);
        ApiClient::ResetInstance();
    }

    static void SetLanguage(LangType language) {
        LocalizationManager::I().Language.SetValue(language);
    }
    // Steps whole frames until the time is covered, rounding up: Run(0.2f) is 6 frames, and
    // Run(0.15f) is 5 frames, about 0.167 s. The small tolerance keeps float rounding in the
    // running sum from adding one frame too many.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) {
            engine_.Step(kFrame);
        }
    }
    // Looks the view up again on each call, so after another Load it answers for the new page. A
    // page must be open, and the reference cast throws std::bad_cast if the backend is not a
    // recording one.
    engine::RecordingWebViewBackend& Page() {
        return dynamic_cast<engine::RecordingWebViewBackend&>(manager_->currentView->Backend());
    }

    engine::Engine engine_;
    WebviewManager* manager_ = nullptr;
    // The starting time gives the query r=20030514: two digits each for year, month, day and hour,
    // with the minutes dropped.
    LocalDateTime now_ = LocalDateTime::FromCivil(2020, 3, 5, 14, 59);
    std::vector<std::string> opened_;
};

TEST_F(WebviewManagerTest, PagesOpenOnTheSiteWithAnHourlyQueryAndTheRankingInTheLanguage) {
    // The first two rows lie one second apart across the hour, so 14:59:59 ends in 14 and 15:00 in
    // 15. The year keeps its last two digits, which makes 2100 come out as 00. Only the ranking
    // address carries a language suffix.
    const struct {
        LangType language;
        LocalDateTime time;
        void (*open)(WebviewManager&);
        const char* url;
    } cases[] = {
        {LangType::Japanese, LocalDateTime::FromCivil(2020, 3, 5, 14, 59, 59),
         [](WebviewManager& m) { m.LoadRanking(); },
         "https://site.example/ranking_ja.html?r=20030514"},
        {LangType::Japanese, LocalDateTime::FromCivil(2020, 3, 5, 15, 0),
         [](WebviewManager& m) { m.LoadRanking(); },
         "https://site.example/ranking_ja.html?r=20030515"},
        {LangType::English, LocalDateTime::FromCivil(2009, 12, 31, 23, 30),
         [](WebviewManager& m) { m.LoadRanking(); },
         "https://site.example/ranking_en.html?r=09123123"},
        {LangType::English, LocalDateTime::FromCivil(2021, 1, 1, 0, 0),
         [](WebviewManager& m) { m.LoadPrivacyPolicy(); },
         "https://site.example/privacy_policy.html?r=21010100"},
        {LangType::Japanese, LocalDateTime::FromCivil(2020, 2, 29, 9, 15),
         [](WebviewManager& m) { m.LoadTermsAndConditions(); },
         "https://site.example/terms_and_conditions.html?r=20022909"},
        {LangType::Japanese, LocalDateTime::FromCivil(2100, 7, 4, 12, 0),
         [](WebviewManager& m) { m.LoadCredit(); }, "https://site.example/credit.html?r=00070412"},
    };
    for (const auto& c : cases) {
        SetLanguage(c.language);
        now_ = c.time;
        c.open(*manager_);
        // The whole record is compared, so each opening must make exactly these four calls in this
        // order on a backend with no earlier calls in it.
        EXPECT_EQ(Page().Calls(),
                  (std::vector<std::string>{"overview 1", std::string("load ") + c.url, "visible 1",
                                            "toolbar 0"}))
            << c.url;
    }

    // The page fades in over 0.3 s.
    engine::WebView& view = *manager_->currentView;
    // Six frames, 0.2 s into the fade, so the alpha lies strictly between its two ends.
    Run(0.2f);
    EXPECT_GT(view.Alpha(), 0.0f);
    EXPECT_LT(view.Alpha(), 1.0f);
    // Five more frames bring the total to about 0.37 s, past the end of the fade, where the alpha
    // must rest at exactly 1.
    Run(0.15f);
    EXPECT_EQ(view.Alpha(), 1.0f);
    EXPECT_TRUE(view.IsShown());
}

TEST_F(WebviewManagerTest, TheRankingPageIsSetUpEachTimeItFinishesAndOnlySitePagesGetTheSerialId) {
    const std::string myScore =
        "C.EntryPoint.setupRankingMyScore('https://api.example/ranking/"
        "myscore', '" +
        std::string(kSerial) + "')";
    const std::string top100 =
        "C.EntryPoint.setupRankingTop100('https://api.example/ranking/top100', '1')";
    // The score script needs a stored, non-empty serial id and a finished address with the site's
    // scheme, host and port. Host case does not matter and 443 is the https default, so the second
    // row passes; http, port 8443 and a host that merely begins with the site's name do not. The
    // top 100 script carries no id and runs in every row.
    const struct {
        const char* serialId;  // none: not stored
        const char* finishedAt;
        std::vector<std::string> scripts;
    } cases[] = {
        {kSerial, "https://site.example/ranking_ja.html?r=20030514", {myScore, top100}},
        {kSerial, "https://SITE.example:443/other.html", {myScore, top100}},
        {nullptr, "https://site.example/ranking_ja.html?r=20030514", {top100}},
        {"", "https://site.example/ranking_ja.html?r=20030514", {top100}},
        {kSerial, "https://elsewhere.example/ranking_ja.html", {top100}},
        {kSerial, "http://site.example/ranking_ja.html", {top100}},
        {kSerial, "https://site.example:8443/ranking_ja.html", {top100}},
        {kSerial, "https://site.example.elsewhere.example/", {top100}},
        {kSerial, "about:blank", {top100}},
    };
    for (const auto& c : cases) {
        // Clears the id left by the row before, so that a null serialId really means none is
        // stored.
        engine::Prefs::DeleteAll();
        if (c.serialId) {
            engine::Prefs::SetString("serialId", c.serialId);
        }
        manager_->LoadRanking();
        // Capture starts after the page is opened, so the count covers the finish event alone.
        engine::LogCapture log;
        Page().RaisePageFinishedAt(c.finishedAt);
        EXPECT_EQ(Page().Scripts(), c.scripts) << c.finishedAt;
        EXPECT_EQ(log.Count("webView.OnPageFinished."), 1u);
    }

    // Again on every later load of the same view, with the language read when it opened.
    engine::Prefs::DeleteAll();
    SetLanguage(LangType::English);
    manager_->LoadRanking();
    SetLanguage(LangType::Japanese);
    Page().RaisePageFinished();
    Page().RaisePageFinished();
    // English is sent as '2' where the Japanese rows above have '1'. No serial id is stored here,
    // so each of the two finishes adds just this one script.
    const std::string english =
        "C.EntryPoint.setupRankingTop100('https://api.example/ranking/top100', '2')";
    EXPECT_EQ(Page().Scripts(), (std::vector<std::string>{english, english}));

    // Only the ranking page is set up.
    manager_->LoadCredit();
    Page().RaisePageFinished();
    EXPECT_TRUE(Page().Scripts().empty());
}

TEST_F(WebviewManagerTest, AHostileSerialIdStaysInsideItsScriptString) {
    // Mixes what could end a script string or the script around it: a single quote, a backslash, a
    // newline, U+2028 (the bytes E2 80 A8), a closing script tag, a comment opener and a double
    // quote.
    engine::Prefs::SetString("serialId", "a'); alert(1); ('\\\n\xE2\x80\xA8</script><!--\"");
    manager_->LoadRanking();
    Page().RaisePageFinished();
    // Has to stop the test on a mismatch, because the next check indexes the list.
    ASSERT_EQ(Page().Scripts().size(), 2u);
    EXPECT_EQ(Page().Scripts()[0],
              "C.EntryPoint.setupRankingMyScore('https://api.example/ranking/myscore', "
              "'a\\u0027); alert(1); (\\u0027\\\\\\n\\u2028\\u003C/script\\u003E\\u003C!--\\\"')");
}

// Tests the escaping by itself, without the engine or a page, so it does not use the fixture.
TEST(WebPageScriptTest, EveryValueIsEscapedAsAJsonStringThatNoQuoteLineOrTagEnds) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"plain-123_~.", "plain-123_~."},
        {"'", "\\u0027"},
        {"\"", "\\\""},
        {"\\", "\\\\"},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {"\x01\x1f", "\\u0001\\u001f"},
        {"\xE2\x80\xA8|\xE2\x80\xA9", "\\u2028|\\u2029"},
        {"</script>", "\\u003C/script\\u003E"},
        {"<!-- & -->", "\\u003C!-- \\u0026 --\\u003E"},
        {"日本語", "日本語"},
        {"bad\xFF", "bad\xEF\xBF\xBD"},  // not UTF-8: the replacement character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeScriptString(c.text), c.escaped) << c.text;
    }
    // Only the values are escaped; the template's own quotes stay, and they are what delimits each
    // value.
    EXPECT_EQ(FormatPageScript("f('{0}', '{1}')", "x'", "2"), "f('x\\u0027', '2')");
}

TEST_F(WebviewManagerTest, PageMessagesCloseAndOpenHttpsAddressesAskedForBySitePagesOnly) {
    const std::string site = "https://site.example/credit.html?r=20030514";
    const std::string elsewhere = "https://elsewhere.example/credit.html";
    const struct {
        std::string from;
        const char* message;
        std::optional<std::string> opens;
    } cases[] = {
        {site, "game://openurl", std::nullopt},
        {site, "game://openurl?link=example.com", std::nullopt},
        {site, "game://openurl?url=example.com%2Fpath%3Fq%3D1", "https://example.com/path?q=1"},
        {site, "game://openurl/?url=www.example.org", "https://www.example.org"},
        {elsewhere, "game://openurl?url=example.com", std::nullopt},
        {site, "game://openurl?url=", std::nullopt},
        {site, "game://openurl?url=%2F%2Fexample.com", std::nullopt},
        {site, "game://openurl?url=user%40example.com", std::nullopt},
        {site, "game://openurl?url=example.com%0A.evil", std::nullopt},
        {site, "game://openurl?url=exa%20mple.com", std::nullopt},
        {site, "game://openurl?url=javascript:alert(1)", std::nullopt},
        {site, "game://openurl?url=example.com:99999", std::nullopt},
        {site, "game://somethingelse?url=example.com", std::nullopt},
    };
    manager_->LoadCredit();
    for (const auto& c : cases) {
        // Emptied for each row, so that back() below can only be an address this message opened.
        opened_.clear();
        Page().RaiseMessage(c.message, c.from);
        EXPECT_EQ(opened_.empty() ? std::nullopt : std::optional(opened_.back()), c.opens)
            << c.message << " from " << c.from;
        EXPECT_LE(opened_.size(), 1u);
        // A message that opens an address, or is ignored, must leave the page showing.
        EXPECT_TRUE(manager_->currentView->IsShown()) << c.message;
    }

    // Closing is harmless, whichever page asks.
    Page().RaiseMessage("game://close", elsewhere);
    EXPECT_FALSE(manager_->currentView->IsShown());
}

TEST_F(WebviewManagerTest, AClosedPageFadesOutAndThenItsViewGoes) {
    manager_->Close();  // nothing shown: nothing to do
    manager_->LoadCredit();
    Run(0.35f);
    // This reference does not keep the view alive; it turns false once the view is destroyed,
    // which is how the test sees it go.
    engine::Ref<engine::WebView> view = manager_->currentView;
    manager_->Close();
    Run(0.2f);
    // The view must last through the fade, and the alpha checks below dereference it.
    ASSERT_TRUE(view);
    EXPECT_GT(view->Alpha(), 0.0f);
    EXPECT_LT(view->Alpha(), 1.0f);
    Run(0.15f);
    EXPECT_FALSE(view) << "gone once faded out";
    EXPECT_FALSE(manager_->currentView);
}

TEST_F(WebviewManagerTest, OpeningAPageReplacesTheShownOneAtOnce) {
    manager_->LoadRanking();
    Run(0.35f);
    engine::Ref<engine::WebView> ranking = manager_->currentView;
    manager_->LoadTermsAndConditions();
    engine::Ref<engine::WebView> terms = manager_->currentView;
    EXPECT_NE(ranking.Get(), terms.Get());
    // One step is needed before the check, since the replaced view may still exist until the frame
    // has run.
    Run(kFrame);
    EXPECT_FALSE(ranking) << "the ranking view goes within the frame";
    ASSERT_TRUE(terms);
    EXPECT_EQ(terms->Url(), "https://site.example/terms_and_conditions.html?r=20030514");

    // A page opened while the last one fades out stays when that fade would have ended.
    manager_->Close();
    // Three frames, so the closing fade has about 0.2 s left when the next page opens. The 0.5 s
    // run below outlasts both that remainder and the new page's own 0.3 s fade-in.
    Run(0.1f);
    manager_->LoadCredit();
    engine::Ref<engine::WebView> credit = manager_->currentView;
    Run(0.5f);
    EXPECT_FALSE(terms);
    ASSERT_TRUE(credit);
    EXPECT_TRUE(credit->IsShown());
    EXPECT_EQ(credit->Alpha(), 1.0f);
    // Views hang under the manager's object, so a leftover one would show up as a second child.
    EXPECT_EQ(manager_->GetGameObject().GetTransform().ChildCount(), 1) << "one page at a time";
}

}  // namespace
}  // namespace game
