#pragma once

#include "game/core/SceneSingleton.h"

#include "engine/core/Ref.h"
#include "engine/rx/ReactiveProperty.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class InputField;
}  // namespace engine

namespace game {

class StartEventReceiver;
class TitlePresenter;

// The title screen's view: the widgets its presenter drives, and the presenter itself, built
// when the view is created and started with it.
class Start2View : public ViewBase {
public:
    // Covers the screen while the start-up talks to the web service.
    engine::Ref<engine::GameObject> loader;
    engine::Ref<engine::Button> startButton;
    engine::Ref<engine::InputField> nicknameInputField;
    engine::Ref<StartEventReceiver> eventReceiver;
    // The character the player goes into battle with: the shown model's object name and its
    // material number.
    std::string selectedModelName = "Kaeru";
    int selectedMaterialNum = 0;
    // The application is in the background or has lost focus.
    engine::ReactiveProperty<bool> isPaused{false};

    Start2View();
    ~Start2View() override;

    TitlePresenter& Presenter() { return *presenter_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::unique_ptr<TitlePresenter> presenter_;
    int pauseListener_ = 0;
    int focusListener_ = 0;
};

}  // namespace game
