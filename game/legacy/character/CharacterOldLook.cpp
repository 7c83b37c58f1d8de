/*
 * Poses the picture each frame to match the animator's current state. Start records the picture's
 * rest scale and tints the body; LateUpdate then sets rotation and scale outright from that rest
 * scale, so no pose builds on the one before. The blink goes through SetPictureShown, which
 * touches the renderers only when the wanted state changes.
 */
#include "game/legacy/character/CharacterOldLook.h"

#include "game/legacy/RendererColor.h"
#include "game/legacy/character/CharacterOld.h"

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace game {

void CharacterOldLook::Start() {
    if (picture) {
        restScale_ = picture->GetTransform().LocalScale();
    }
    const CharacterOld* chara = GetGameObject().GetComponent<CharacterOld>();
    if (body && chara && !palette.empty()) {
        // Negative owner ids count as 0 and ids past the end wrap round: with 4 colours, owner 5
        // takes index 1.
        const auto index = static_cast<std::size_t>(std::max(0, chara->OwnerId())) % palette.size();
        RendererColor::Set(*body, palette[index]);
    }
}

void CharacterOldLook::LateUpdate() {
    engine::Animator* runtime = animator ? animator->Runtime() : nullptr;
    if (!picture || !runtime || !animator->IsActiveAndEnabled()) {
        return;
    }
    clock_ += engine::Time::DeltaTime();
    engine::Transform& t = picture->GetTransform();
    if (runtime->IsName("Roll")) {
        const float turn = 360.0f * kRollTurnsPerSecond * clock_;
        t.SetLocalRotation(engine::QuaternionFromEuler({0.0f, std::fmod(turn, 360.0f), 0.0f}));
        t.SetLocalScale(restScale_);
    } else if (runtime->IsName("Down")) {
        t.SetLocalRotation(glm::quat(1, 0, 0, 0));
        t.SetLocalScale({restScale_.x * 1.15f, restScale_.y, restScale_.z * 0.55f});
    } else {
        t.SetLocalRotation(glm::quat(1, 0, 0, 0));
        t.SetLocalScale(restScale_);
    }
    const bool blinking = runtime->GetBool("blink");
    // The picture shows for the first 0.08 s of each 0.16 s period: a clock of 0.20 leaves 0.04,
    // so it is shown, while 0.26 leaves 0.10, so it is hidden.
    SetPictureShown(!blinking || std::fmod(clock_, kBlinkPeriod) < kBlinkPeriod * 0.5f);
}

void CharacterOldLook::SetPictureShown(bool shown) {
    if (shown == pictureShown_) {
        return;
    }
    pictureShown_ = shown;
    for (engine::Renderer* r : picture->GetComponentsInChildren<engine::Renderer>(true)) {
        r->SetEnabled(shown);
    }
}

}  // namespace game
