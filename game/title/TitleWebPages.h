#pragma once

namespace game {

// The in-app pages the title's menus open: ranking, privacy policy, terms and conditions and
// credits. The pages belong to the title scene's WebviewManager; the menus reach it only
// through here.
class TitleWebPages {
public:
    static void LoadRanking();
    static void LoadPrivacyPolicy();
    static void LoadTermsAndConditions();
    static void LoadCredit();
};

}  // namespace game
