/*
 * Rebuilds the object's rotation from its two settings on each update.
 */
#include "game/battle/presentation/ApplyWorldRotationOffset.h"

#include "engine/core/Transform.h"

namespace game {

void ApplyWorldRotationOffset::Update() {
    engine::Transform& t = GetTransform();
    // Resetting the local rotation first keeps the world offset from piling up frame after frame.
    t.SetLocalEulerAngles(baseLocalRotation);
    t.SetRotation(engine::QuaternionFromEuler(worldRotationOffset) * t.Rotation());
}

}  // namespace game
