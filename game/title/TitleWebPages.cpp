#include "game/title/TitleWebPages.h"

#include "engine/data/Log.h"

namespace game {
namespace {

// Stands in for the scene's WebviewManager until its pages are part of the build: each
// operation calls WebviewManager::I()->Load...() of the same name.
void NotYetInThisBuild(const char* page) {
    engine::Debug::LogWarning("!! the in-app web pages are not in this build : {0}", page);
}

}  // namespace

void TitleWebPages::LoadRanking() {
    NotYetInThisBuild("LoadRanking");
}

void TitleWebPages::LoadPrivacyPolicy() {
    NotYetInThisBuild("LoadPrivacyPolicy");
}

void TitleWebPages::LoadTermsAndConditions() {
    NotYetInThisBuild("LoadTermsAndConditions");
}

void TitleWebPages::LoadCredit() {
    NotYetInThisBuild("LoadCredit");
}

}  // namespace game
