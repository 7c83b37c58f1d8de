#pragma once

#include "engine/anim/AnimComponents.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

#include <glm/glm.hpp>

#include <vector>

namespace game {

// How an old-mode character's animator states look, drawn from built-in shapes: the picture
// spins while it rolls, lies squashed while down and blinks while the animator's "blink" is
// set. Each owner's character takes a colour of its own from the palette.
class CharacterOldLook : public engine::Component {
public:
    static constexpr float kBlinkPeriod = 0.16f;
    static constexpr float kRollTurnsPerSecond = 2.0f;

    engine::Ref<engine::AnimatorComponent> animator;
    engine::Ref<engine::GameObject> picture;  // the part that spins, squashes and blinks
    engine::Ref<engine::Renderer> body;       // tinted with the owner's colour
    std::vector<glm::vec4> palette;

    void Start() override;
    void LateUpdate() override;

private:
    void SetPictureShown(bool shown);

    glm::vec3 restScale_{1.0f};
    float clock_ = 0.0f;
    bool pictureShown_ = true;
};

}  // namespace game
