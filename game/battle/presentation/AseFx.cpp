/*
 * Runs a short two-flash effect as a coroutine. OnEnable picks the facing and starts Play, which
 * shows, hides and shows the image again, then deactivates the object; the next activation begins
 * anew. Awake must have stored the resting position before ShowDrops uses it.
 */
#include "game/battle/presentation/AseFx.h"

#include "game/core/CommonExtensions.h"

#include "engine/async/Wait.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/ui/SpriteRenderer.h"

#include <random>

namespace game {

void AseFx::Awake() {
    if (engine::SpriteRenderer* drops = image.Get()) {
        basePosition_ = drops->GetTransform().LocalPosition();
    }
}

void AseFx::OnEnable() {
    const float side = engine::Time::FrameCount() % 2 == 0 ? 180.0f : 0.0f;
    GetTransform().SetLocalEulerAngles({0.0f, side, 0.0f});
    Play(RoutineToken()).Forget();
}

void AseFx::ShowDrops() {
    engine::SpriteRenderer* drops = image.Get();
    if (!drops) {
        return;
    }
    const float offset = std::uniform_real_distribution<float>(
        -kOffsetRange, kOffsetRange)(CommonExtensions::Random());
    // Measured from the stored base, so repeated showings do not drift.
    drops->GetTransform().SetLocalPosition(basePosition_ + glm::vec3(0.0f, offset, 0.0f));
    // An offset of 0.3 tilts by -30 degrees, one of -0.3 by +30.
    drops->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, kTiltPerOffset * offset});
    drops->SetEnabled(true);
}

engine::Task<> AseFx::Play(engine::CancellationToken token) {
    ShowDrops();
    co_await engine::Wait::Seconds(activeTime);
    // The token is checked after each wait, so a cancelled run stops before it touches the image
    // or switches the object off.
    if (token.IsCancellationRequested()) {
        co_return;
    }
    if (engine::SpriteRenderer* drops = image.Get()) {
        drops->SetEnabled(false);
    }
    co_await engine::Wait::Seconds(deactiveTime);
    if (token.IsCancellationRequested()) {
        co_return;
    }
    ShowDrops();
    co_await engine::Wait::Seconds(activeTime);
    if (token.IsCancellationRequested()) {
        co_return;
    }
    GetGameObject().SetActive(false);
}

}  // namespace game
