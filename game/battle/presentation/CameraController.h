#pragma once

#include "game/core/SceneSingleton.h"

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/rx/ReactiveProperty.h"

#include <glm/glm.hpp>

namespace game {

class Character2;

// The battle camera: the rig (`cameraMoveOffset`) follows this client's character with a
// delay and a limit, the orthographic camera under it zooms in while that character grapples
// and sways a little all the time, and a distant background layer moves with the rig by a
// parallax factor. The sway writes the camera's local position and the follow the rig's, so
// the two never fight.
class CameraController : public SceneSingleton<CameraController> {
public:
    // Scene data.
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::GameObject> cameraMoveOffset;
    float followDelayTime = 0.5f;
    glm::vec2 followFactor{1.0f, 1.0f};
    float followSpeed = 3.0f;
    float followLimitX = 9.24f;
    engine::Ref<engine::GameObject> distantBg;
    glm::vec2 bgFollowFactor{0.1f, 0.1f};
    float swaySpeed = 0.5f;
    float baseSwayAmount = 0.5f;

    // The character to follow. Each character set here starts its own follow and zoom watch,
    // which last until that character is destroyed.
    engine::ReactiveProperty<engine::Ref<Character2>> tracingChara;

    glm::vec3 cameraBasePosition{0.0f};
    glm::vec3 bgStartPosition{0.0f};

    void Awake() override;
    void Start() override;

    // The rig's target on its local x and y for a character at world (x, z).
    glm::vec2 FollowTarget(const glm::vec3& charaWorld) const;
    // Gradient noise in 0..1, the sway's source.
    static float SwayNoise(float x, float y);

private:
    void Sway();
    void ParallaxBackground();
    void FollowCharacter(Character2& chara);
    void ZoomOnScrum(Character2& chara);
};

}  // namespace game
