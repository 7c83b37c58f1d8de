#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

#include <glm/glm.hpp>

namespace engine {
class SpriteRenderer;
}

namespace game {

// The ripple at a tapped point of the stage, a pooled effect ("TapFx"): on every activation it
// grows from its base size to `scale` while it fades out over `time`, then hides its object,
// which returns it to its pool.
class TapFx : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> image;
    float scale = 2.0f;
    float time = 0.4f;

    void Awake() override;
    void OnEnable() override;

private:
    void Play();

    glm::vec3 baseScale_{1.0f};
    glm::vec4 baseColor_{1.0f};
    engine::SequencePtr seq_;
};

}  // namespace game
