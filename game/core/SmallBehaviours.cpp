/*
 * Both components act on their own object: a delayed callback started on enabling hides it, a
 * per-frame Euler step turns it.
 */
#include "game/core/SmallBehaviours.h"

#include "engine/core/GameObject.h"
#include "game/core/CommonExtensions.h"

namespace game {

void DeactivateTimer::OnEnable() {
    CommonExtensions::Delay(this, time, [this] { GetGameObject().SetActive(false); });
}

void Spinner::Update() {
    GetTransform().SetEulerAngles(GetTransform().EulerAngles() + rotateValue);
}

}  // namespace game
