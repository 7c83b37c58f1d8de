#pragma once

#include "game/core/SceneSingleton.h"
#include "game/online/ModelBase.h"
#include "game/online/PresenterBase.h"

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/Image.h"

#include <memory>

namespace engine {
class Camera;
}

namespace game {

class BattlePresenterOld;
class CharacterOld;

// The capture mode's battle screen manager: it builds the presenter with the screen's view
// when the scene starts and has the camera follow the own character over the ground once it
// exists; it also offers a pinch zoom and a drag pan of the camera.
class UIManager : public SceneSingleton<UIManager> {
public:
    static constexpr float kMinOrthographicSize = 4.0f;
    static constexpr float kMaxOrthographicSize = 8.0f;
    static constexpr float kPinchPixelsPerUnit = 30.0f;
    static constexpr float kPanPerPixel = 0.012f;

    engine::Ref<engine::Image> screenTouch;
    engine::Ref<engine::Camera> cachedCamera;
    engine::Ref<engine::GameObject> cameraTransform;
    engine::SerialDisposable followStream;
    engine::Ref<ViewBase> view;
    std::unique_ptr<ModelBase> model;
    std::unique_ptr<PresenterBase> presenter;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The presenter once the scene has started; none before, or when the view is no
    // BattleViewOld.
    BattlePresenterOld* Presenter() const;

    void FollowTarget(CharacterOld& character);
    void PinchCamera();
    void DragCamera();
    // The orthographic size after a pinch change of `change` pixels.
    static float PinchedSize(float size, float change);
};

}  // namespace game
