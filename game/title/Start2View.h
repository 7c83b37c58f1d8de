#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/ReactiveProperty.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class HttpClient;
class InputField;
class RawImage;
}  // namespace engine

namespace game {

class ObjectReferences;
class StartEventReceiver;
class TitlePresenter;

// The title screen's widgets, and the presenter that drives them, built when the view is
// created and started with it. The view also tells whether the application is paused, shows
// the last shared screenshot in the share panel, and owns the flag shop's purchase
// confirmation.
class Start2View : public engine::Component {
public:
    static constexpr int kButtonThrottleFrames = 20;
    // The name the share panel's picture is drawn by.
    static constexpr const char* kShareTextureName = "Start2View.shareImage";

    std::unique_ptr<TitlePresenter> titlePresenter;
    // Found in the scene when the view is created.
    engine::Ref<StartEventReceiver> eventReceiver;
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Button> startButton;
    engine::Ref<engine::Button> openSettingButton;
    engine::Ref<engine::Button> openFlagsButton;
    engine::Ref<engine::Button> openRankingButton;
    engine::Ref<ObjectReferences> settingRefs;
    engine::Ref<ObjectReferences> charaSelectionRefs;
    engine::Ref<ObjectReferences> flagsSelectionRefs;
    engine::Ref<ObjectReferences> flagConfirmationDialogRefs;
    // Covers the screen while the start-up talks to the web service.
    engine::Ref<engine::GameObject> loader;
    engine::Ref<engine::GameObject> shareContainer;
    engine::Ref<engine::RawImage> shareImage;
    engine::Ref<engine::Button> shareButton;
    // The application is in the background or has lost focus.
    engine::ReactiveProperty<bool> isPaused{true};

    Start2View();
    ~Start2View() override;

    // Shows the money now and after paying `price`, and asks. Yes runs `onYes`, no or the back
    // button `onNo`; either then hides the dialog, which ends that opening's buttons.
    void OpenFlagConfirmationDialog(int price, std::function<void()> onYes,
                                    std::function<void()> onNo);
    // Reads the last shared screenshot into the share panel and shows the panel; a picture
    // that can't be read leaves the panel hidden.
    engine::Task<> LoadShareImage(engine::CancellationToken token);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::unique_ptr<engine::HttpClient> shareLoader_;
    int pauseListener_ = 0;
    int focusListener_ = 0;
};

}  // namespace game
