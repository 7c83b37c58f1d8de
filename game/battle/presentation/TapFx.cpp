/*
 * Plays one ripple per activation: Awake records the image's resting scale and colour, OnEnable
 * starts a sequence from those values, and its completion deactivates the object.
 */
#include "game/battle/presentation/TapFx.h"

#include "game/battle/presentation/LinkedTweens.h"

#include "engine/core/GameObject.h"
#include "engine/ui/SpriteRenderer.h"

namespace game {

void TapFx::Awake() {
    if (engine::SpriteRenderer* ripple = image.Get()) {
        baseScale_ = ripple->GetTransform().LocalScale();
        baseColor_ = ripple->color;
    }
}

void TapFx::OnEnable() {
    Play();
}

void TapFx::Play() {
    engine::SpriteRenderer* ripple = image.Get();
    if (!ripple) {
        // With no image there is no sequence whose end could hide the object, so it is hidden at
        // once.
        GetGameObject().SetActive(false);
        return;
    }
    ripple->GetTransform().SetLocalScale(baseScale_);
    ripple->color = baseColor_;
    glm::vec4 clear = baseColor_;
    clear.w = 0.0f;
    // If the object was reactivated early, the old sequence's completion would hide it in the
    // middle of the new ripple.
    if (seq_) {
        seq_->Kill();
    }
    seq_ = engine::Tweens::NewSequence();
    seq_->Append(LinkedTweens::LocalScale(ripple->GetGameObject(), glm::vec3(scale), time,
                                          engine::Ease::OutQuad));
    seq_->Join(LinkedTweens::Color(*ripple, clear, time));
    seq_->SetEase(engine::Ease::Linear);
    const engine::Ref<TapFx> self(this);
    // Gone with its object, the sequence ends without a call.
    seq_->SetLink([self] { return static_cast<bool>(self); });
    seq_->OnComplete([self] {
        if (TapFx* fx = self.Get()) {
            fx->GetGameObject().SetActive(false);
        }
    });
}

}  // namespace game
