/*
 * Builds the battle scene's model and presenter around its view, and moves the main camera. Awake
 * caches that camera, and the follow, pinch and drag code work through the cached references,
 * leaving a camera that is gone alone. Start waits frame by frame for the own character and then
 * hands it to FollowTarget. The subscriptions are tied to this component's lifetime.
 */
#include "game/legacy/screen/UIManager.h"

#include "game/legacy/character/CharacterOld.h"
#include "game/legacy/screen/BattlePresenterOld.h"
#include "game/legacy/screen/BattleViewOld.h"
#include "game/legacy/screen/OldBattleModel.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/render/Camera.h"
#include "engine/rx/Lifetime.h"
#include "engine/rx/Rx.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerEventStreams.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace game {

using engine::Debug;
using engine::Rx;

void UIManager::Awake() {
    SceneSingleton<UIManager>::Awake();
    cachedCamera = engine::Ref<engine::Camera>(engine::Camera::Main());
    if (cachedCamera) {
        cameraTransform = engine::Ref<engine::GameObject>(&cachedCamera->GetGameObject());
    }
}

void UIManager::OnDestroy() {
    // The bindings hang on the view, which goes with this scene; nothing of theirs runs after.
    presenter.reset();
    // After the presenter, which Start built on a reference to this model.
    model.reset();
    SceneSingleton<UIManager>::OnDestroy();
}

void UIManager::Start() {
    auto* screen = dynamic_cast<BattleViewOld*>(view.Get());
    if (!screen) {
        Debug::LogError("!! UIManager: the view is not a BattleViewOld; no presenter");
        return;
    }
    auto oldModel = std::make_unique<OldBattleModel>();
    OldBattleModel& made = *oldModel;
    model = std::move(oldModel);
    presenter = std::make_unique<BattlePresenterOld>(*screen, made);

    // The watch ends itself from inside its own callback, so the two share this handle. It stops
    // at the first own character; one that takes its place later needs a new FollowTarget call.
    auto following = std::make_shared<engine::SingleAssignmentDisposable>();
    following->Set(Rx::EveryUpdate()
                       .Subscribe([this, following](const std::int64_t&) {
                           if (CharacterOld* own = CharacterOld::owner.Get()) {
                               following->Dispose();
                               FollowTarget(*own);
                           }
                       })
                       .AddTo(*this));
}

BattlePresenterOld* UIManager::Presenter() const {
    return dynamic_cast<BattlePresenterOld*>(presenter.get());
}

void UIManager::FollowTarget(CharacterOld& character) {
    if (!cameraTransform) {
        return;
    }
    const glm::vec3 start = cameraTransform->GetTransform().Position();
    engine::Ref<engine::GameObject> camera = cameraTransform;
    engine::Ref<CharacterOld> target(&character);
    // Setting followStream drops the follow before it, so one target at a time drives the camera.
    // Only x and z are copied: from a start height of 10, a character at (3, 1, 7) puts the camera
    // at (3, 10, 7).
    followStream.Set(engine::TakeUntilDestroy(Rx::EveryLateUpdate(), GetLifetime())
                         .Subscribe([camera, target, start](const std::int64_t&) {
                             if (camera && target) {
                                 const glm::vec3 p = target->GetTransform().Position();
                                 camera->GetTransform().SetPosition({p.x, start.y, p.z});
                             }
                         }));
}

// Fingers moving apart give a positive change and a smaller size, which zooms in. From size 6, a
// change of 30 pixels gives 5; a change of 90 would give 3 and is held at 4.
float UIManager::PinchedSize(float size, float change) {
    return std::clamp(size - change / kPinchPixelsPerUnit, kMinOrthographicSize,
                      kMaxOrthographicSize);
}

// Covers one pinch: the stream ends on the first frame without exactly two touches, so it must be
// started with both fingers down, and again for the next pinch. The first distance is only stored,
// as there is none to compare it with.
void UIManager::PinchCamera() {
    Debug::Log("PinchCamera.");
    engine::Ref<engine::Camera> camera = cachedCamera;
    auto last = std::make_shared<std::optional<float>>();
    engine::TakeUntilDestroy(Rx::EveryUpdate(), GetLifetime())
        .TakeWhile([](const std::int64_t&) { return engine::Input::TouchCount() == 2; })
        .Select([](const std::int64_t&) {
            return glm::distance(engine::Input::GetTouch(0).position,
                                 engine::Input::GetTouch(1).position);
        })
        .Subscribe([camera, last](const float& distance) {
            if (last->has_value() && camera) {
                const float change = distance - **last;
                Debug::Log("Pinch : param : {0}", change);
                camera->orthographicSize = PinchedSize(camera->orthographicSize, change);
            }
            *last = distance;
        })
        .AddTo(*this);
}

void UIManager::DragCamera() {
    if (!screenTouch || !cachedCamera) {
        return;
    }
    engine::Ref<engine::Camera> camera = cachedCamera;
    engine::PointerEventStreams& events =
        engine::PointerEventStreams::Of(screenTouch->GetGameObject());
    // Taken when the drag begins; each pan is worked out from these two, not from the previous
    // event, so errors don't add up.
    struct Grab {
        glm::vec2 pointer{0.0f};
        glm::vec3 camera{0.0f};
    };
    auto grab = std::make_shared<Grab>();
    auto pan = [camera, grab](const engine::PointerEventData& e) {
        if (!camera || engine::Input::TouchCount() != 1) {
            return;
        }
        const glm::vec2 d = e.position - grab->pointer;
        // At size 5 the factor is 1: a drag of (100, 50) pixels moves the camera by (-1.2, 0,
        // -0.6), against the finger. At size 8 it moves 1.6 times as far.
        const float zoom = camera->orthographicSize / 5.0f;
        camera->GetTransform().SetPosition(grab->camera +
                                           glm::vec3(-d.x, 0.0f, -d.y) * kPanPerPixel * zoom);
    };
    events.OnBeginDragAsObservable()
        .Subscribe([camera, grab, pan](const engine::PointerEventData& e) {
            if (camera) {
                grab->pointer = e.position;
                grab->camera = camera->GetTransform().Position();
            }
            pan(e);
        })
        .AddTo(*this);
    events.OnDragAsObservable().Subscribe(pan).AddTo(*this);
}

}  // namespace game
