/*
 * Plays without a user by feeding made-up pointer and stick events into the streams that the
 * battle screen listens to. One endless loop waits for an online own character, then picks either
 * a throw or a tap each round and awaits it, so two gestures never overlap. Since objects can
 * vanish during a wait, the code looks them up or tests them again after each one. Positions are
 * chosen in the world and projected to the screen, because the receiving side expects screen
 * coordinates.
 */
#include "game/legacy/screen/HeadlessPlayOld.h"

#include "game/legacy/character/CharacterOld.h"
#include "game/legacy/field/RingFx.h"
#include "game/legacy/match/CharacterManager.h"
#include "game/legacy/screen/BattleViewOld.h"
#include "game/legacy/screen/UIManager.h"
#include "game/legacy/screen/VirtualKey.h"

#include "game/core/CommonExtensions.h"
#include "game/core/Game.h"

#include "engine/async/Wait.h"
#include "engine/core/GameObject.h"
#include "engine/net/session/NetworkView.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventStreams.h"

#include <limits>
#include <random>

namespace game {
namespace {

bool IsOnlineCharacter(const CharacterOld& c) {
    const auto* view = c.GetGameObject().GetComponent<engine::NetworkView>();
    return view && view->IsOnline();
}

engine::PointerEventData PointerAt(glm::vec2 screen) {
    engine::PointerEventData e;
    e.position = screen;
    e.pressPosition = screen;
    return e;
}

}  // namespace

void HeadlessPlayOld::Start() {
    // With graphics the component switches itself off and the loop is never started.
    if (!Game::IsHeadless()) {
        SetEnabled(false);
        return;
    }
    Play(RoutineToken()).Forget();
}

engine::Task<> HeadlessPlayOld::Play(engine::CancellationToken token) {
    auto joined = engine::Wait::Until([] {
        const CharacterOld* own = CharacterOld::owner.Get();
        return own && own->HasStarted() && IsOnlineCharacter(*own);
    });
    co_await joined;
    double sinceThrow = 0.0;
    for (;;) {
        auto pause = engine::Wait::Seconds(tapSeconds);
        co_await pause;
        // Counts only the pauses, not the time spent inside a gesture. With the defaults of 1 and
        // 3 seconds, a throw is first possible in the third round.
        sinceThrow += tapSeconds;
        const CharacterOld* own = CharacterOld::owner.Get();
        if (!own) {
            continue;
        }
        const CharacterOld* target = ThrowTarget(*own);
        if (sinceThrow >= throwSeconds && own->coolTimeOk() && target) {
            // Reset before the attempt, so a throw that gives up early also waits the full
            // interval before the next try.
            sinceThrow = 0.0;
            // `Throw` gets a reference it can test after its wait, and the target's position as a
            // value, so the aim does not follow a target that moves on.
            auto thrown = Throw(token, engine::Ref<CharacterOld>(CharacterOld::owner),
                                target->GetTransform().Position());
            co_await thrown;
        } else {
            auto tapped = Tap(token, TapTarget(*own));
            co_await tapped;
        }
    }
}

// Takes the nearest living ring; with none, a random ground point with x within 6 and z within 9
// of the origin under the default field size.
glm::vec3 HeadlessPlayOld::TapTarget(const CharacterOld& own) const {
    const glm::vec3 here = own.GetTransform().Position();
    const RingFx* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& ring : RingFx::activeList) {
        if (ring) {
            const float d = glm::distance(ring->GetTransform().Position(), here);
            if (d < best) {
                best = d;
                nearest = ring.Get();
            }
        }
    }
    if (nearest) {
        return nearest->GetTransform().Position();
    }
    std::uniform_real_distribution<float> x(-fieldHalfSize.x, fieldHalfSize.x);
    std::uniform_real_distribution<float> z(-fieldHalfSize.y, fieldHalfSize.y);
    return {x(CommonExtensions::Random()), 0.0f, z(CommonExtensions::Random())};
}

// Passes over the own character and captives. Null means there is no one to aim at, and `Play`
// then taps instead.
const CharacterOld* HeadlessPlayOld::ThrowTarget(const CharacterOld& own) const {
    const CharacterManager* registry = CharacterManager::I();
    if (!registry) {
        return nullptr;
    }
    const CharacterOld* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& c : registry->charaList) {
        if (!c || c.Get() == &own || c->state.IsCaptive()) {
            continue;
        }
        const float d = glm::distance(c->GetTransform().Position(), own.GetTransform().Position());
        if (d < best) {
            best = d;
            nearest = c.Get();
        }
    }
    return nearest;
}

engine::Task<> HeadlessPlayOld::Tap(engine::CancellationToken token, glm::vec3 at) {
    const engine::Camera* camera = engine::Camera::Main();
    UIManager* ui = uiManager.Get();
    if (!camera || !ui || !ui->screenTouch) {
        co_return;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(at);
    engine::PointerEventStreams::Of(ui->screenTouch->GetGameObject())
        .OnPointerDown(PointerAt({screen.x, screen.y}));
    // The press is held briefly: two frames are about 33 ms at 60 frames a second, below the 0.3 s
    // after which the presenter stops counting a release as a tap.
    auto held = engine::Wait::Frames(2);
    co_await held;
    // The touch area may have gone during the wait, in which case no release is sent.
    if (uiManager && uiManager->screenTouch) {
        engine::PointerEventStreams::Of(uiManager->screenTouch->GetGameObject())
            .OnPointerUp(PointerAt({screen.x, screen.y}));
    }
}

engine::Task<> HeadlessPlayOld::Throw(engine::CancellationToken token,
                                      engine::Ref<CharacterOld> self, glm::vec3 at) {
    const engine::Camera* camera = engine::Camera::Main();
    UIManager* ui = uiManager.Get();
    VirtualKey* stick = view ? view->virtualKey.Get() : nullptr;
    if (!camera || !ui || !ui->screenTouch || !stick || !self) {
        co_return;
    }
    const glm::vec3 from = camera->WorldToScreenPoint(self->GetTransform().Position());
    // This first value only turns the arrow; the presenter computes the throw from the pull sent
    // at the end.
    stick->beginDelayedDirectionChanged.OnNext(glm::vec2(from.x, from.y) * 0.001f);
    // The presenter charges at 0 and 1 seconds, so the default hold of 1.2 seconds gives two
    // charges.
    auto charging = engine::Wait::Seconds(holdSeconds);
    co_await charging;
    camera = engine::Camera::Main();
    if (!self || !camera || !uiManager || !uiManager->screenTouch || !view || !view->virtualKey) {
        co_return;
    }
    // The thrower's position is read again, as it may have moved while charging. For a thrower at
    // (400, 300) and a target at (400, 500) the pull is (0, -200), which the presenter subtracts
    // to land on the target. Beyond 360 pixels its cap makes the bomb fall short.
    const glm::vec3 s = camera->WorldToScreenPoint(self->GetTransform().Position());
    const glm::vec3 t = camera->WorldToScreenPoint(at);
    // The release goes out before the end of the aim, so the charging run has stopped by the time
    // the bomb is thrown.
    engine::PointerEventStreams::Of(uiManager->screenTouch->GetGameObject())
        .OnPointerUp(PointerAt({s.x, s.y}));
    // The bomb goes the opposite way of the pull: pull from the target back to the thrower.
    view->virtualKey->endDelayedDirectionChanged.OnNext(glm::vec2(s.x - t.x, s.y - t.y));
}

}  // namespace game
