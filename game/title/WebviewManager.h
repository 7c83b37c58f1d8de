#pragma once

#include "game/core/SceneSingleton.h"
#include "game/online/LocalDateTime.h"
#include "game/title/WebSite.h"

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
class WebView;
struct WebViewMessage;
}  // namespace engine

namespace game {

// The title's in-app web pages: the ranking, the privacy policy, the terms and conditions and
// the credits of the game's web site (ApiClient::SiteUrl), each in a fresh web view over the
// title, one at a time: opening a page removes the one shown at once. Pages fade in and out
// over 0.3 s; a closed page's view goes when it has faded out.
//
// The ranking page is handed the addresses of "ranking/myscore" and "ranking/top100", the
// language and the player's serial id, the last only while the view shows a page of the web
// site itself. Pages answer with "close" and with "openurl" (an address without its scheme),
// which opens "https://" and the address in the system browser when a page of the site asks
// for a well-formed one.
class WebviewManager : public SceneSingleton<WebviewManager> {
public:
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr const char* kRankingPath = "/ranking_{0}.html";
    static constexpr const char* kPrivacyPolicyPath = "/privacy_policy.html";
    static constexpr const char* kTermsAndConditionsPath = "/terms_and_conditions.html";
    static constexpr const char* kCreditPath = "/credit.html";
    static constexpr const char* kMyScoreScript = "C.EntryPoint.setupRankingMyScore('{0}', '{1}')";
    static constexpr const char* kTop100Script = "C.EntryPoint.setupRankingTop100('{0}', '{1}')";

    // The template every page's view is cloned from: an object with a WebView.
    std::shared_ptr<engine::Prefab> webViewBase;
    // The view shown now; none at first and once a closed page has faded out.
    engine::Ref<engine::WebView> currentView;

    // What the title menus open.
    void LoadRanking();
    void LoadPrivacyPolicy();
    void LoadTermsAndConditions();
    void LoadCredit();
    // Fades the page out and then removes its view; also what a page's "close" asks for.
    void Close();

    // Where the pages' hourly query reads the local time (tests hand in their own).
    void SetClock(LocalClock clock) { clock_ = std::move(clock); }

private:
    void CreateWebView();
    void Load(const std::string& path);
    void OnRankingPageFinished(engine::Ref<engine::WebView> view, int languageNumber,
                               const std::string& pageUrl);
    void OnWebViewMessage(const engine::WebViewMessage& message);
    void OpenUrl(const engine::WebViewMessage& message);
    static void DestroyWebView(engine::Ref<engine::WebView> view);
    static WebSite Site();

    LocalClock clock_ = LocalDateTime::Now;
};

}  // namespace game
