#pragma once

#include "engine/anim/AnimComponents.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "engine/tween/Sequence.h"

#include <cstdint>
#include <vector>

namespace game {

// The pooled ring pickup: scattered by a character, taken by whoever walks over it first on
// its owner's client, gone after 30 seconds otherwise. Its id is the same on every client.
class RingFx : public engine::Component {
public:
    static constexpr float kLifeSeconds = 30.0f;

    // Every ring enabled now, in the order they were enabled.
    static inline std::vector<engine::Ref<RingFx>> activeList;

    std::int32_t serialId = 0;
    engine::Ref<engine::GameObject> container;  // carries the hop along its local z
    engine::Ref<engine::AnimatorComponent> animator;
    float checkDistance = 0.6f;
    engine::SequencePtr hopSequence;

    void OnEnable() override;
    void OnDisable() override;

    void Scattered(glm::vec3 from, glm::vec3 to);
    void Taken();
    // The first listed ring with this id; none when there is none.
    static RingFx* GetActiveItem(std::int32_t serialId);
    void RemoveFromActiveList();

private:
    void KillHop();

    engine::SerialDisposable takenWatch_;
};

}  // namespace game
