// The title's menu buttons, settings panel and sharing.
#include "game/title/TitlePresenter.h"

#include "game/core/LocalizationManager.h"
#include "game/core/ObjectReferences.h"
#include "game/core/ScreenShotUtility.h"
#include "game/core/SoundManager.h"
#include "game/title/Start2View.h"
#include "game/title/TitlePart.h"
#include "game/title/WebviewManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/platform/ShareSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <stdexcept>

namespace game {
namespace {

// The scene's page manager opens the page; a scene without one says so and opens nothing.
void OpenPage(void (WebviewManager::*load)()) {
    // The page is passed as a pointer to a member function, so the manager is looked up at the
    // click and not when the button is bound.
    if (WebviewManager* pages = WebviewManager::I()) {
        (pages->*load)();
    } else {
        engine::Debug::LogWarning("!! no WebviewManager in the scene; the page stays closed");
    }
}

// A null panel is ignored, since the click handlers resolve their Ref only when they run.
void Show(ObjectReferences* panel, bool shown) {
    if (panel) {
        panel->GetGameObject().SetActive(shown);
    }
}

}  // namespace

// Stays silent when there is no SoundManager.
void TitlePresenter::PlayTapSound() {
    if (SoundManager* sound = SoundManager::I()) {
        sound->PlaySE_BtnTap();
    }
}

// The common path for the title's buttons: clicks are throttled by a number of frames, and the
// subscription ends with the view. Handlers that capture this presenter depend on that ending. The
// button is taken by reference, so callers must test for null first.
void TitlePresenter::OnClicks(engine::Button& button, int frames, std::function<void()> handler) {
    button.OnClickThrottled(frames)
        .TakeUntil(view_.GetLifetime().OnDestroyAsObservable())
        .Subscribe([handler = std::move(handler)](const engine::Unit&) {
            // The sound comes before the handler, so a tap is heard even when the handler decides
            // to do nothing, as with a flag that costs too much.
            PlayTapSound();
            handler();
        })
        .AddTo(view_);
}

// Subscribes directly instead of through OnClicks, so sharing plays no tap sound. It is bound in
// InitializeTitle and does not wait for the start-up's requests.
void TitlePresenter::BindShareButton() {
    if (engine::Button* button = view_.shareButton.Get()) {
        button->OnClickThrottled(kButtonThrottleFrames)
            .TakeUntil(view_.GetLifetime().OnDestroyAsObservable())
            .Subscribe([this](const engine::Unit&) { ShareTitle(); })
            .AddTo(view_);
    }
}

// Called by the start-up once the flag list is built, so these buttons can't open the shop while
// it is still empty of cells. A button the view lacks is skipped.
void TitlePresenter::BindMenuButtons() {
    engine::Ref<ObjectReferences> settings = view_.settingRefs;
    engine::Ref<ObjectReferences> flags = view_.flagsSelectionRefs;
    if (engine::Button* button = view_.openSettingButton.Get()) {
        OnClicks(*button, kButtonThrottleFrames, [settings] { Show(settings.Get(), true); });
    }
    if (engine::Button* button = view_.openFlagsButton.Get()) {
        OnClicks(*button, kButtonThrottleFrames, [flags] { Show(flags.Get(), true); });
    }
    if (engine::Button* button = view_.openRankingButton.Get()) {
        OnClicks(*button, kButtonThrottleFrames, [] { OpenPage(&WebviewManager::LoadRanking); });
    }
}

// Unlike the menu buttons, the panel and its widgets are required: TitlePart throws for a missing
// one, and the bindings after it are not made.
void TitlePresenter::BindSettings() {
    ObjectReferences* panel = view_.settingRefs.Get();
    if (!panel) {
        throw std::runtime_error("the title has no settings panel");
    }
    engine::Ref<ObjectReferences> settings(panel);
    TitlePart<engine::Text>(*panel, "Label version num").SetText(engine::Application::Version());
    for (const char* close : {"Setting CloseButton", "Setting CloseButton Back"}) {
        OnClicks(TitlePart<engine::Button>(*panel, close), kButtonThrottleFrames,
                 [settings] { Show(settings.Get(), false); });
    }

    engine::Slider& volume = TitlePart<engine::Slider>(*panel, "Onryou Slider");
    // The saved level is put in place without a notification, so that opening the title does not
    // set the volume again. Only later changes of the slider reach SetMasterVolume.
    volume.SetValueWithoutNotify(SoundManager::GetSavedMasterVolume());
    volume.OnValueChanged()
        .TakeUntil(view_.GetLifetime().OnDestroyAsObservable())
        .Subscribe([](const float& level) {
            if (SoundManager* sound = SoundManager::I()) {
                sound->SetMasterVolume(level);
            }
        })
        .AddTo(view_);

    // The language buttons only set a reactive property; this panel changes no text itself and
    // leaves that to whoever observes Language.
    OnClicks(TitlePart<engine::Button>(*panel, "Button nihongo"), kButtonThrottleFrames,
             [] { LocalizationManager::I().Language.SetValue(LangType::Japanese); });
    OnClicks(TitlePart<engine::Button>(*panel, "Button english"), kButtonThrottleFrames,
             [] { LocalizationManager::I().Language.SetValue(LangType::English); });

    OnClicks(TitlePart<engine::Button>(*panel, "Button pivacypolicy hyouji"), kButtonThrottleFrames,
             [] { OpenPage(&WebviewManager::LoadPrivacyPolicy); });
    OnClicks(TitlePart<engine::Button>(*panel, "Button termsandconditions hyouji"),
             kButtonThrottleFrames, [] { OpenPage(&WebviewManager::LoadTermsAndConditions); });
    OnClicks(TitlePart<engine::Button>(*panel, "Button credit hyouji"), kButtonThrottleFrames,
             [] { OpenPage(&WebviewManager::LoadCredit); });
}

// Text and link are chosen at the click, so they follow a language changed in the settings.
// Japanese has its own page, and every other language gets kSupportPage.
void TitlePresenter::ShareTitle() {
    engine::ShareRequest request;
    request.text = LocalizationManager::I().GetText(kShareTextKey);
    request.url = LocalizationManager::CurrentLang() == LangType::Japanese ? kSupportPageJapanese
                                                                           : kSupportPage;
    // Only a path is handed over; no picture is taken here.
    request.imagePath = ScreenShotUtility::ScreenShotPath();
    engine::ShareSheet::Instance().Share(request);
}

}  // namespace game
