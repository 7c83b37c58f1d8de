// The presenter's control bindings: a tap walks the own character, the stick steers it or aims
// a bomb, the button and the aim charge a bomb while held and throw it on release.
#include "game/legacy/screen/BattlePresenterOld.h"

#include "game/legacy/character/CharacterOld.h"
#include "game/legacy/screen/BattleViewOld.h"
#include "game/legacy/screen/LoggedSubscription.h"
#include "game/legacy/screen/UIManager.h"
#include "game/legacy/screen/VirtualKey.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/rx/Rx.h"
#include "engine/ui/PointerEventStreams.h"

#include <memory>
#include <optional>

namespace game {

using engine::PointerEventData;
using engine::Rx;

namespace {

// Looks the touch area up again on each call and yields null when the manager or its touch area is
// missing, so each caller tests the result before it binds.
engine::PointerEventStreams* ScreenTouchEvents() {
    UIManager* ui = UIManager::I();
    return ui && ui->screenTouch
               ? &engine::PointerEventStreams::Of(ui->screenTouch->GetGameObject())
               : nullptr;
}

}  // namespace

// Dividing by the speed leaves a direction of length one, so the speed never changes how far the
// bomb goes: velocity (3, 0, 4) has speed 5 and adds (0.6, 0, 0.8). The small threshold keeps a
// near-zero velocity out of the division, which would otherwise give NaN or a meaningless
// direction.
glm::vec3 BattlePresenterOld::ButtonThrowTarget(const glm::vec3& position,
                                                const glm::vec3& velocity) {
    const float speed = glm::length(velocity);
    return speed > 1e-5f ? position + velocity / speed : position;
}

// Scales both parts alike, so the direction survives the cap: (300, 400) is 500 long and becomes
// (216, 288), which is 360 long. A zero pull takes the other branch and is never divided.
glm::vec2 BattlePresenterOld::CappedPull(glm::vec2 pull) {
    const float length = glm::length(pull);
    return length > kMaxPull ? pull / length * kMaxPull : pull;
}

// Needs the own character and the touch area to exist already; otherwise it returns with nothing
// bound and does not try again by itself. The character found here serves only as that check,
// since the handlers look the owner up anew for each tap.
void BattlePresenterOld::BindScreenTouch() {
    CharacterOld* own = CharacterOld::owner.Get();
    engine::PointerEventStreams* events = ScreenTouchEvents();
    if (!own || !own->IsMine() || !events) {
        return;
    }
    engine::Ref<engine::Camera> camera(engine::Camera::Main());
    struct TapState {
        bool longPress = false;
        std::optional<PointerEventData> press;
        std::optional<PointerEventData> release;
        engine::CompositeDisposable timers;
    };
    // The press handler, the release handler and the timers share this one state, so it is held by
    // shared pointer and lives as long as the last of them.
    auto tap = std::make_shared<TapState>();
    BattleViewOld& view = battleView;
    // Ties pending long-press timers to the view, since they are added to the tap state and not to
    // the view itself.
    engine::Disposable::Create([tap] { tap->timers.Dispose(); }).AddTo(view);

    // A press and a counted release since the last pair make a pair, carrying the latest of
    // each; it walks the own character to where the finger left the screen.
    auto pair = [this, tap, camera] {
        if (!tap->press || !tap->release) {
            return;
        }
        const PointerEventData release = *tap->release;
        // Both halves are cleared before the checks below. A tap made while the character is not
        // free is therefore used up, not kept and carried out later.
        tap->press.reset();
        tap->release.reset();
        CharacterOld* chara = CharacterOld::owner.Get();
        if (!chara || !chara->state.IsFree() || !camera) {
            return;
        }
        const glm::vec3 w =
            camera->ScreenToWorldPoint({release.position.x, release.position.y, 0.0f});
        // Only x and z of the unprojected point are used; the height is set to 0, so the
        // destination lies on the ground plane.
        chara->SendDestinationPosition({w.x, 0.0f, w.z});
        touchFxPlayer.Play(release.position.x, release.position.y);
    };
    SubscribeLogged(events->OnPointerDownAsObservable(), [tap, pair](const PointerEventData& e) {
        tap->longPress = false;
        // One timer per press: an earlier press's may go off during a later one.
        tap->timers.Add(Rx::Timer(kLongPressSeconds).Subscribe([tap](const std::int64_t&) {
            tap->longPress = true;
        }));
        // Overwrites a press left over from a long hold, whose release was not counted, so the
        // pair carries the newest press.
        tap->press = e;
        pair();
    }).AddTo(view);
    SubscribeLogged(events->OnPointerUpAsObservable(), [tap, pair](const PointerEventData& e) {
        // Once the timer has fired, the release is dropped and no walk follows. A hold of 0.1 s
        // walks the character, one of 0.5 s does not.
        if (!tap->longPress) {
            tap->release = e;
            pair();
        }
    }).AddTo(view);
}

void BattlePresenterOld::BindMoveKey() {
    VirtualKey* stick = battleView.virtualKey.Get();
    if (!stick) {
        return;
    }
    BattleViewOld& view = battleView;
    SubscribeLogged(stick->OnBeginDirectionChangedAsObservable(), [&view](const glm::vec2&) {
        view.SetMovePointerActive(true);
    }).AddTo(view);
    // The drags feed two subscriptions: the pointer image follows every change, while the
    // character gets at most one direction per 0.2 s, about five a second. ThrottleFirst passes
    // the first drag of each window and drops the rest, so steering starts without delay.
    const engine::Observable<glm::vec2> drags = stick->OnDirectionChangedAsObservable();
    SubscribeLogged(drags, [&view](const glm::vec2& d) { view.MovePointerImage(d); }).AddTo(view);
    SubscribeLogged(drags.ThrottleFirst(kMoveThrottleSeconds), [](const glm::vec2& d) {
        if (CharacterOld* own = CharacterOld::owner.Get()) {
            // The stick's y becomes the world's z, because the character moves on the ground
            // plane. A drag of (50, 0) is sent as (1, 0, 0).
            own->SendDirection(glm::vec3(d.x, 0.0f, d.y) * kStickToDirection);
        }
    }).AddTo(view);
    SubscribeLogged(stick->OnEndDirectionChangedAsObservable(), [&view](const glm::vec2&) {
        view.SetMovePointerActive(false);
    }).AddTo(view);
}

// With `kCharges` at 3 the calls fall at 0, 1 and 2 seconds: one made directly and two from the
// interval, whose first tick comes after a full second. A release at 1.5 s leaves two calls made.
// The owner is looked up at each call, so a character that has gone is skipped.
void BattlePresenterOld::StartChargingRun(engine::Observable<engine::Unit> released) {
    auto ready = [] {
        if (CharacterOld* own = CharacterOld::owner.Get()) {
            own->SendReadyBom();
        }
    };
    ready();
    // The run ends with the release; it is never cut short otherwise.
    Rx::Interval(1.0)
        .Take(kCharges - 1)
        .TakeUntil(released)
        .Subscribe([ready](const std::int64_t&) { ready(); })
        .AddTo(battleView);
}

// Joins two sources: the stick tells when an aim begins, moves and ends, while the pointer release
// that stops the charging comes from the screen touch area. Both must exist or nothing is bound.
// The `aiming` flag links the three stick handlers, so moves and ends count only after an accepted
// begin.
void BattlePresenterOld::BindAimKey() {
    VirtualKey* stick = battleView.virtualKey.Get();
    engine::PointerEventStreams* events = ScreenTouchEvents();
    if (!stick || !events) {
        return;
    }
    auto aiming = std::make_shared<bool>(false);
    BattleViewOld& view = battleView;
    const engine::Observable<engine::Unit> releases =
        events->OnPointerUpAsObservable().AsUnitObservable();
    SubscribeLogged(stick->OnBeginDelayedDirectionChangedAsObservable(), [this, aiming, &view,
                                                                          releases](
                                                                             const glm::vec2& v) {
        CharacterOld* own = CharacterOld::owner.Get();
        // A begin refused here leaves `aiming` false, so the rest of that drag shows no arrow and
        // throws nothing.
        if (!own || !own->coolTimeOk()) {
            return;
        }
        *aiming = true;
        // The arrow is turned before it is shown, so it does not appear with the direction of the
        // previous aim.
        view.ChangeArrowDirection(v);
        if (view.attackArrow) {
            view.attackArrow->SetActive(true);
        }
        StartChargingRun(releases.Take(1));
    }).AddTo(view);
    SubscribeLogged(stick->OnDelayedDirectionChangedAsObservable(), [aiming,
                                                                     &view](const glm::vec2& d) {
        if (*aiming) {
            view.ChangeArrowDirection(d);
        }
    }).AddTo(view);
    SubscribeLogged(stick->OnEndDelayedDirectionChangedAsObservable(), [this, aiming, &view](
                                                                           const glm::vec2& pull) {
        if (!*aiming) {
            return;
        }
        CharacterOld* own = CharacterOld::owner.Get();
        const engine::Camera* camera = cachedCamera.Get();
        if (own && camera) {
            // The throw is worked out on the screen, against the pull. With the character at (400,
            // 300), a pull of (0, -100) aims at (400, 400), and one of (0, -500) is capped to 360
            // and aims at (400, 660). Keeping the character's depth `s.z` makes the way back to
            // the world happen at the character's distance from the camera.
            const glm::vec3 s = camera->WorldToScreenPoint(own->GetTransform().Position());
            const glm::vec2 d = CappedPull(pull);
            const glm::vec3 p = camera->ScreenToWorldPoint({s.x - d.x, s.y - d.y, s.z});
            own->SendThrowBom({p.x, 0.0f, p.z});
        }
        // Hiding the arrow and clearing the flag stand outside the check above, so the aim ends
        // even when the character or camera is gone and no bomb was thrown.
        if (view.attackArrow) {
            view.attackArrow->SetActive(false);
        }
        *aiming = false;
    }).AddTo(view);
}

void BattlePresenterOld::BindActionButton() {
    engine::Button* button = battleView.actionButton.Get();
    if (!button) {
        return;
    }
    engine::PointerEventStreams& events = engine::PointerEventStreams::Of(button->GetGameObject());
    const engine::Observable<engine::Unit> releases =
        events.OnPointerUpAsObservable().AsUnitObservable();
    // The press only starts the charging; the throw belongs to the separate release handler below.
    SubscribeLogged(events.OnPointerDownAsObservable(), [this, releases](const PointerEventData&) {
        CharacterOld* own = CharacterOld::owner.Get();
        if (own && own->coolTimeOk()) {
            StartChargingRun(releases.Take(1));
        }
    }).AddTo(battleView);
    SubscribeLogged(events.OnPointerUpAsObservable(), [](const PointerEventData&) {
        CharacterOld* own = CharacterOld::owner.Get();
        // The cool time is tested again because this handler shares no flag with the press and
        // cannot tell whether that press was accepted.
        if (!own || !own->coolTimeOk()) {
            return;
        }
        // Without an agent the velocity counts as zero, and `ButtonThrowTarget` then returns the
        // character's own position.
        const glm::vec3 velocity =
            own->navMeshAgent ? own->navMeshAgent->Velocity() : glm::vec3(0.0f);
        own->SendThrowBom(ButtonThrowTarget(own->GetTransform().Position(), velocity));
    }).AddTo(battleView);
}

}  // namespace game
