/*
 * Shows one web page at a time in a view cloned from a template, and answers the messages that
 * page sends. Each Load function goes through Load, which replaces the view before it fills and
 * fades in the new one. The ranking page also gets two scripts once it has finished loading.
 * Messages come back through OnWebViewMessage, which closes the view or opens an outside address.
 */
#include "game/title/WebviewManager.h"

#include "game/core/GameConstants.h"
#include "game/core/LocalizationManager.h"
#include "game/online/ApiClient.h"
#include "game/online/ApiPaths.h"
#include "game/title/WebPageScript.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/data/Prefs.h"
#include "engine/platform/WebView.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

void WebviewManager::LoadRanking() {
    const LangType language = LocalizationManager::CurrentLang();
    // Load has to come first: it creates the view that the callback below is attached to. Any
    // language but Japanese gets the "en" page.
    Load(fmt::format(kRankingPath, language == LangType::Japanese ? "ja" : "en"));
    const int languageNumber = static_cast<int>(language);
    currentView->OnPageFinished(
        [this, view = currentView, languageNumber](int, const std::string& pageUrl) {
            OnRankingPageFinished(view, languageNumber, pageUrl);
        });
}

void WebviewManager::LoadPrivacyPolicy() {
    Load(kPrivacyPolicyPath);
}

void WebviewManager::LoadTermsAndConditions() {
    Load(kTermsAndConditionsPath);
}

void WebviewManager::LoadCredit() {
    Load(kCreditPath);
}

void WebviewManager::Load(const std::string& path) {
    CreateWebView();
    currentView->Load(Site().PageUrl(path, clock_()));
    currentView->Show(true, kFadeSeconds);
    currentView->SetShowToolbar(false, false);
}

void WebviewManager::CreateWebView() {
    // Checked before the old view is removed, so a missing template leaves the page on screen as
    // it was.
    if (!webViewBase) {
        throw std::logic_error("WebviewManager has no webViewBase to make its pages from");
    }
    if (currentView) {
        currentView->GetGameObject().Destroy();
    }
    engine::GameObject* clone = engine::Instantiate(*webViewBase, &GetGameObject().GetTransform());
    engine::WebView* view = clone->GetComponent<engine::WebView>();
    if (!view) {
        // The clone is already in the scene under this object, so it is removed before the throw.
        clone->Destroy();
        throw std::logic_error("WebviewManager's webViewBase has no WebView");
    }
    currentView = view;
    currentView->SetLoadWithOverviewMode(true);
    currentView->OnMessageReceived(
        [this](const engine::WebViewMessage& message) { OnWebViewMessage(message); });
}

void WebviewManager::OnRankingPageFinished(engine::Ref<engine::WebView> view, int languageNumber,
                                           const std::string& pageUrl) {
    engine::Debug::Log("webView.OnPageFinished.");
    // The view may have been destroyed while its page was loading.
    if (!view) {
        return;
    }
    const std::string serialId = engine::Prefs::GetString(GameConstants::SerialIdKey());
    ApiClient& api = ApiClient::I();
    if (!serialId.empty()) {
        // The serial id is the player's key to the account: only the site's own pages get it.
        if (Site().Owns(pageUrl)) {
            view->EvaluateJavaScript(
                FormatPageScript(kMyScoreScript, api.BuildUrl(ApiPaths::RankingMyScore), serialId));
        } else {
            engine::Debug::LogWarning(
                "!! the ranking view shows a page off the web site; no score set-up for it");
        }
    }
    // This script carries an address and a language number but no serial id, so it runs whether or
    // not the player has one.
    view->EvaluateJavaScript(FormatPageScript(kTop100Script, api.BuildUrl(ApiPaths::RankingTop100),
                                              std::to_string(languageNumber)));
}

// Messages with any other path are ignored.
void WebviewManager::OnWebViewMessage(const engine::WebViewMessage& message) {
    if (message.path == "close") {
        Close();
    } else if (message.path == "openurl") {
        OpenUrl(message);
    }
}

void WebviewManager::OpenUrl(const engine::WebViewMessage& message) {
    auto url = message.args.find("url");
    if (url == message.args.end()) {
        return;
    }
    // The message's own page address is tested, since a view can move off the site after it was
    // opened.
    if (!Site().Owns(message.pageUrl)) {
        engine::Debug::LogWarning("!! openurl from a page off the web site ignored");
        return;
    }
    auto address = HttpsAddress(url->second);
    if (!address) {
        engine::Debug::LogWarning("!! openurl ignored: its url is not an https address");
        return;
    }
    engine::Application::OpenURL(*address);
}

void WebviewManager::Close() {
    if (!currentView) {
        return;
    }
    engine::Ref<engine::WebView> closing = currentView;
    // The fade captures this view rather than reading `currentView` when it ends; otherwise a page
    // opened during the fade would be the one destroyed.
    closing->Hide(true, kFadeSeconds, [closing] { DestroyWebView(closing); });
}

void WebviewManager::DestroyWebView(engine::Ref<engine::WebView> view) {
    // Empty when the view went before its fade ended, as when another page was opened meanwhile.
    if (view) {
        view->GetGameObject().Destroy();
    }
}

WebSite WebviewManager::Site() {
    return WebSite(ApiClient::I().SiteUrl());
}

}  // namespace game
