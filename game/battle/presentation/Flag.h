#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <glm/glm.hpp>

#include <memory>
#include <string_view>

namespace game {

class Character2;

// The small banner a character carries behind it: its owner's attached flag. It follows the
// carrier at a fixed offset without turning with it, is mirrored while the carrier faces one
// side, and jumps and spins when the carrier is thrown.
class Flag : public engine::Component {
public:
    static constexpr const char* kTextureFolder = "Images/Flags/";
    static constexpr glm::vec3 kOffset{0.0f, 1.2f, 2.0f};

    engine::Ref<engine::MeshRenderer> meshRenderer;

    void Awake() override;

    // Shows the flag `flagId` of the master list behind `chara`. False, with the banner hidden,
    // when the list has no such flag or its picture is missing or not a plain picture name.
    bool Init(Character2& chara, int flagId);
    void ThrownAway();

    // Mirrored while the carrier's yaw lies strictly between 0 and 180 degrees.
    static bool NeedsMirror(float yawDegrees);
    // A picture name the web service may name: a plain file name, no folders, no way up.
    static bool IsPlainPictureName(std::string_view name);

    Character2* Carrier() const { return carrier_.Get(); }
    const std::shared_ptr<engine::Material>& PropertyBlock() const { return propertyBlock_; }

private:
    void HideFlag();
    void ApplyMirror(bool mirrored);
    void FollowCarrier();

    engine::Ref<Character2> carrier_;
    std::shared_ptr<engine::Material> propertyBlock_;
    glm::vec3 baseScale_{1.0f};
    glm::vec3 meshBasePosition_{0.0f};
    glm::vec3 meshBaseEuler_{0.0f};
};

}  // namespace game
