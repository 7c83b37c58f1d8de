#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine {
class SpriteRenderer;
}

namespace game {

// The sweat drops over a tired character, a pooled effect ("Ase"). Each activation shows the
// drops twice, each time a little higher or lower and tilted to match, facing one side or the
// other by the frame it starts in, then hides its object, which returns it to its pool.
class AseFx : public engine::Component {
public:
    static constexpr float kOffsetRange = 0.3f;
    static constexpr float kTiltPerOffset = -100.0f;  // degrees of tilt per unit of offset

    engine::Ref<engine::SpriteRenderer> image;
    float activeTime = 0.3f;
    float deactiveTime = 0.15f;

    void Awake() override;
    void OnEnable() override;

private:
    engine::Task<> Play(engine::CancellationToken token);
    void ShowDrops();

    glm::vec3 basePosition_{0.0f};
};

}  // namespace game
