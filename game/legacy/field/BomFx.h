#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <memory>

namespace game {

class CharacterOld;

// The pooled bomb: charged and carried by a character, thrown, then counting down with a
// reddening image and a pulsing damage zone until it goes off. Every client runs its own copy
// of the countdown and tests only its own character against the zone.
class BomFx : public engine::Component {
public:
    static constexpr float kAfterglowSeconds = 2.0f;
    static constexpr float kKnockBack = 0.8f;

    std::shared_ptr<engine::Prefab> fireworkFxBase;
    std::shared_ptr<engine::Prefab> explosionFxBase;
    engine::Ref<engine::Renderer> bomImage;
    engine::Ref<engine::BoxCollider> collider;  // its bounds are the damage zone
    engine::Ref<engine::NavMeshObstacle> navMeshObstacle;
    engine::Ref<engine::Renderer> damageArea;
    float delayBom = 3.0f;

    // Weak: the thrower may leave the channel while its bomb still counts down.
    engine::Ref<CharacterOld> thrower;
    engine::Ref<engine::GameObject> fireworkFx;
    engine::Ref<engine::GameObject> explosionFx;
    glm::vec4 damageAreaColor{0.0f};
    engine::TweenPtr pulseTween;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The first call starts the countdown with this thrower; later ones change nothing.
    void StartCountDown(CharacterOld& by);
    void SetEnableNavMeshObstacle(bool enable, float delay);
    void BounceBomImage(float time, float height);
    // The throw's flight to `target` over `seconds` (out-quad).
    void FlyTo(glm::vec3 target, float seconds);
    bool isCountingDown() const;
    bool Exploded() const;

    // Whether the axis-aligned world bounds of the box hold the point.
    static bool BoundsContain(const engine::BoxCollider& box, const glm::vec3& point);
    // (to - from) scaled to `length`; zero when the two points (nearly) coincide.
    static glm::vec3 KnockBackVector(const glm::vec3& from, const glm::vec3& to, float length);

private:
    engine::Task<> CountDownAndExplode(engine::CancellationToken token);
    void HitOwnCharacter();
    void KillTweens();

    engine::TweenPtr colorTween_;
    engine::TweenPtr turnTween_;
    engine::TweenPtr flightTween_;
    engine::TweenPtr bounce_;
};

}  // namespace game
