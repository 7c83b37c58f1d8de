/*
 * Shows one face over a character and tracks it with two handles, one for the timed hide and one
 * for the per-frame follow. Init binds the character and must come first, since placing and
 * following do nothing without it. Show activates the bubble, starts the follow and sets the face;
 * hiding by any path runs OnDisable, which clears both handles.
 */
#include "game/battle/presentation/Emotion.h"

#include "game/battle/character/Character2.h"
#include "game/core/CommonExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/rx/Rx.h"

namespace game {

void Emotion::Init(Character2& chara) {
    chara_ = &chara;
    engine::Ref<engine::GameObject> self(&GetGameObject());
    chara.GetLifetime()
        .OnDestroyAsObservable()
        .Subscribe([self](const engine::Unit&) {
            if (self) {
                self->Destroy();
            }
        })
        .AddTo(*this);
    GetGameObject().SetActive(false);
    if (face) {
        face->sprite.clear();
    }
}

bool Emotion::IsShown() const { return GetGameObject().ActiveSelf(); }

// Compares the face only, not visibility: a hidden bubble keeps its last face, so ask IsShown as
// well. An empty name matches nothing, not even a cleared face.
bool Emotion::Shows(const std::string& sprite) const {
    return face && !sprite.empty() && face->sprite == sprite;
}

// A running hide timer is left alone, so it also hides the new face unless SetDeactivateTimer
// replaces it.
void Emotion::Show(const std::string& sprite) {
    if (!GetGameObject().ActiveSelf()) {
        GetGameObject().SetActive(true);
    }
    FollowCharacter();
    if (face) {
        face->sprite = sprite;
    }
}

void Emotion::PlaceAtCharacter() {
    if (Character2* chara = chara_.Get()) {
        GetTransform().SetPosition(chara->GetTransform().Position());
    }
}

void Emotion::FollowCharacter() {
    PlaceAtCharacter();
    if (followSubscription_) {
        followSubscription_->Dispose();
        followSubscription_.reset();
    }
    Character2* chara = chara_.Get();
    if (!chara) {
        return;
    }
    // Ends when the bubble hides (OnDisable forgets the handle) or the character goes (the
    // bubble goes with it).
    followSubscription_ = engine::TakeUntilDisable(engine::Rx::EveryUpdate(), GetLifetime())
                              .TakeUntil(chara->GetLifetime().OnDestroyAsObservable())
                              .Subscribe([this](const std::int64_t&) { PlaceAtCharacter(); })
                              .AddTo(*this);
}

void Emotion::SetDeactivateTimer(float seconds, bool showTired) {
    if (deactivateTimer_) {
        deactivateTimer_->Dispose();
        deactivateTimer_.reset();
    }
    deactivateTimer_ = CommonExtensions::Delay(this, seconds, [this, showTired] {
        // Hiding must come before the tired face: it runs OnDisable, which would otherwise drop
        // the follow that ShowTired has just started.
        GetGameObject().SetActive(false);
        deactivateTimer_.reset();
        Character2* chara = chara_.Get();
        if (showTired && chara && chara->IsTired()) {
            ShowTired();
        }
    });
}

void Emotion::Hide() { GetGameObject().SetActive(false); }

void Emotion::OnDisable() {
    // The engine drops the timed hide and the follow with the object; forget their handles.
    deactivateTimer_.reset();
    followSubscription_.reset();
}

}  // namespace game
