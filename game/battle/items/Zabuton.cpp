/*
 * Flies a thrown cushion along a parabola and damages the characters it meets. StartThrow resets
 * the throw's state and starts two routines side by side: one moves the object and deactivates it
 * at the end, the other turns the image. Meanwhile Update passes candidates to CheckHit, which
 * uses hitCharas to strike each one once per throw. Awake must have run first, as the throw builds
 * on the scale and angles stored there.
 */
#include "game/battle/items/Zabuton.h"

#include "game/battle/character/Character2.h"
#include "game/battle/match/UnitRegistry.h"
#include "game/core/Game.h"

#include "engine/async/Async.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kDriftStep = 0.1f;
// Below this ground distance start and target count as one point.
constexpr float kSamePoint = 1e-4f;

}  // namespace

void Zabuton::Awake() {
    unitManager_ = IUnitRegistry::Find();
    unitManagerHandle_ = dynamic_cast<engine::Component*>(unitManager_);
    baseScale = GetTransform().LocalScale();
    if (image) {
        baseImageAngles = glm::degrees(glm::eulerAngles(image->GetTransform().LocalRotation()));
    }
}

void Zabuton::StartThrow(const glm::vec3& target, float angleDegrees, bool mirrored) {
    // A pooled cushion still holds the last throw's victims; without this they would be immune to
    // the new one.
    hitCharas.clear();
    isMirrored = mirrored;
    // Built from the stored scale, not the current one, so repeated mirrored throws don't flip it
    // back.
    GetTransform().SetLocalScale({mirrored ? -baseScale.x : baseScale.x, baseScale.y, baseScale.z});
    FlyRoutine(RoutineToken(), target, angleDegrees).Forget();
    SpinRoutine(RoutineToken()).Forget();
}

float Zabuton::ArcHeight(float d, float distance, float heightChange, float angleDegrees) {
    const float t = std::tan(glm::radians(angleDegrees));
    // Solves a·d² + t·d for the height at the end. With distance 10, height change 0 and 45
    // degrees, t is 1 and a is -0.1: the height is 2.5 at d = 5 and 0 again at d = 10.
    const float a = (heightChange - t * distance) / (distance * distance);
    return a * d * d + t * d;
}

engine::Task<> Zabuton::FlyRoutine(engine::CancellationToken, glm::vec3 target, float angle) {
    const glm::vec3 start = GetTransform().Position();
    const glm::vec3 delta = target - start;
    const glm::vec2 h(delta.x, delta.z);
    const float distance = glm::length(h);
    // The negated comparison also catches NaN. A near-zero distance must not get past here,
    // because the flight divides by it.
    if (!(distance > kSamePoint) || !std::isfinite(distance)) {
        // No way to go: the cushion drops where it is.
        co_await engine::Wait::NextFrame();
        GetGameObject().SetActive(false);
        co_return;
    }
    float d = 0.0f;
    float previous = 0.0f;
    // Sideways shift along world x that builds up only while the arc falls: ten falling frames
    // move the cushion one unit.
    float drift = 0.0f;
    while (d <= distance) {
        const glm::vec2 o = h * (d / distance);
        const float y = ArcHeight(d, distance, delta.y, angle);
        if (y < previous) {
            // Per frame, not scaled by time.
            drift += isMirrored ? kDriftStep : -kDriftStep;
        }
        GetTransform().SetPosition(start + glm::vec3(o.x + drift, y, o.y));
        co_await engine::Wait::NextFrame();
        previous = y;
        d += moveSpeed * engine::Time::DeltaTime();
    }
    GetGameObject().SetActive(false);
}

engine::Task<> Zabuton::SpinRoutine(engine::CancellationToken) {
    if (!image) {
        co_return;
    }
    // The angle is accumulated here and not read back from the quaternion; x and y keep the
    // template's angles.
    float z = baseImageAngles.z;
    while (true) {
        z += rotateSpeed;
        image->GetTransform().SetLocalRotation(
            glm::quat(glm::radians(glm::vec3(baseImageAngles.x, baseImageAngles.y, z))));
        co_await engine::Wait::NextFrame();
    }
}

void Zabuton::Update() {
    IUnitRegistry* units = unitManagerHandle_ ? unitManager_ : nullptr;
    if (!units) {
        return;
    }
    // Online, a client tests only its own character; offline, all units are tested here.
    if (Game::isOnline) {
        CheckHit(units->OwnChara());
        return;
    }
    for (Character2* unit : units->Units()) {
        CheckHit(unit);
    }
}

void Zabuton::CheckHit(Character2* c) {
    if (!c || !c->IsMovable() || c->IsScrumming()) {
        return;
    }
    if (std::any_of(hitCharas.begin(), hitCharas.end(),
                    [c](const engine::Ref<Character2>& hit) { return hit.Get() == c; })) {
        return;
    }
    const glm::vec3 diff = c->GetTransform().Position() - GetTransform().Position();
    if (glm::dot(diff, diff) < hitRadius * hitRadius) {
        c->Damaged(false);
        hitCharas.emplace_back(c);
    }
}

void Zabuton::OnDisable() {
    onDeactivated.OnNext(engine::Unit{});
}

}  // namespace game
