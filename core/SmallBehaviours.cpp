/*
 * One behaviour switches its object off a set delay after being enabled; the other adds a fixed
 * rotation each update, not scaled by frame time.
 */
#include "core/SmallBehaviours.h"

#include "core/CommonExtensions.h"
#include "engine/core/GameObject.h"

namespace game {

void DeactivateTimer::OnEnable() {
    CommonExtensions::Delay(this, time, [this] { GetGameObject().SetActive(false); });
}

void Spinner::Update() {
    GetTransform().SetEulerAngles(GetTransform().EulerAngles() + rotateValue);
}

}  // namespace game
