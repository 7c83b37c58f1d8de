#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/Rx.h"
#include "engine/ui/SpriteRenderer.h"

#include <glm/glm.hpp>

#include <vector>

namespace game {

class Character2;
class IUnitRegistry;

// The cushion a room player throws: it flies in an arc from where it was taken toward a
// target, spinning, and knocks down each character it touches once per throw. It comes from a
// pool and goes back by being deactivated when the arc is done.
class Zabuton : public engine::Component {
public:
    // Template fields.
    engine::Ref<engine::SpriteRenderer> image;
    float moveSpeed = 10.0f;    // along the arc's ground line, units per second
    float rotateSpeed = 10.0f;  // degrees per frame
    float hitRadius = 2.0f;

    // Runtime state.
    glm::vec3 baseScale{1.0f};
    glm::vec3 baseImageAngles{0.0f};
    bool isMirrored = false;
    std::vector<engine::Ref<Character2>> hitCharas;
    // Fires each time the cushion goes back to its pool.
    engine::Subject<engine::Unit> onDeactivated;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void StartThrow(const glm::vec3& target, float angleDegrees, bool mirrored);
    // Hits `c` when it is free, movable, not hit yet in this throw and within the radius.
    void CheckHit(Character2* c);

    // The arc's height at travelled ground distance `d` of `distance`, rising from the start
    // at `angleDegrees` and reaching `heightChange` at the end.
    static float ArcHeight(float d, float distance, float heightChange, float angleDegrees);

private:
    engine::Task<> FlyRoutine(engine::CancellationToken token, glm::vec3 target, float angle);
    engine::Task<> SpinRoutine(engine::CancellationToken token);

    IUnitRegistry* unitManager_ = nullptr;
    engine::Ref<engine::Component> unitManagerHandle_;
};

}  // namespace game
