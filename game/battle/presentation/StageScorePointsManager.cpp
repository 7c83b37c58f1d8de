/*
 * Shows a character's points in a pop-up, adding up those that arrive while it is still visible.
 * The manager clones one hidden pop-up per registered character and later finds it by the
 * character's address; ShowScore does nothing for a character without one. StartAnim reads the
 * object's active state to tell a running show from a new one. The end of the animation switches
 * the object off, which also ends the per-frame following.
 */
#include "game/battle/presentation/StageScorePointsManager.h"

#include "game/battle/character/Character2.h"

#include "engine/core/GameObject.h"
#include "engine/rx/Rx.h"
#include "engine/tween/Tweens.h"

#include <fmt/format.h>

namespace game {

void StageScorePoint::Init(Character2& chara) { chara_ = &chara; }

void StageScorePoint::PlaceAt(const engine::Camera& camera) {
    if (Character2* chara = chara_.Get()) {
        const glm::vec3 screen = camera.WorldToScreenPoint(chara->GetTransform().Position());
        GetTransform().SetPosition({screen.x, screen.y, 0.0f});
    }
}

void StageScorePoint::FollowOnScreen() {
    if (engine::Camera* camera = camera_.Get()) {
        PlaceAt(*camera);
    }
}

void StageScorePoint::StartAnim(int points) {
    // Points of 3 and then 2 while visible show "+5"; if the pop-up has hidden in between, the
    // second call shows "+2".
    const bool continuation = GetGameObject().ActiveSelf();
    if (continuation) {
        currentPoint_ += points;
    } else {
        currentPoint_ = points;
        camera_ = engine::Camera::Main();
        if (engine::Camera* camera = camera_.Get()) {
            PlaceAt(*camera);
        }
        // Activated before subscribing, because the frame stream below ends when this object is
        // disabled.
        GetGameObject().SetActive(true);
        // Drops the previous show's subscription, so that one follower runs at a time.
        if (followSubscription_) {
            followSubscription_->Dispose();
        }
        Character2* chara = chara_.Get();
        auto frames = engine::TakeUntilDisable(engine::Rx::EveryUpdate(), GetLifetime());
        if (chara) {
            frames = frames.TakeUntil(chara->GetLifetime().OnDestroyAsObservable());
        }
        followSubscription_ =
            frames.Subscribe([this](const std::int64_t&) { FollowOnScreen(); }).AddTo(*this);
    }
    engine::Text* label = scoreLabel.Get();
    if (!label) {
        return;
    }
    // Zero counts as down and shows as "0" in the down colour. A negative total brings its own
    // minus sign; only the plus has to be added.
    const bool down = currentPoint_ < 1;
    const float y0 = down ? 20.0f : 10.0f;
    engine::Transform& lt = label->GetTransform();
    // A running pop-up keeps its current height, so the new drift goes on from there instead of
    // jumping back.
    if (!continuation) {
        lt.SetLocalPosition({0.0f, y0, 0.0f});
    }
    lt.SetLocalScale(glm::vec3(0.5f));
    label->text = down ? fmt::format("{0}", currentPoint_) : fmt::format("+{0}", currentPoint_);
    label->color = down ? downColor : upColor;

    // The old sequence would go on writing to the same label, and its completion would hide the
    // pop-up in the middle of the new show.
    if (popTween_) {
        popTween_->Kill();
    }
    engine::Ref<engine::Text> ref(label);
    auto alive = [ref] { return static_cast<bool>(ref); };
    auto scale = engine::Tweens::To(
        [ref] { return ref ? ref->GetTransform().LocalScale() : glm::vec3(1.0f); },
        [ref](const glm::vec3& s) {
            if (ref) {
                ref->GetTransform().SetLocalScale(s);
            }
        },
        glm::vec3(1.0f), 0.8f);
    scale->SetEase(engine::Ease::OutElastic);
    // The end heights do not depend on the current one: an up score goes from 10 to 40, a down
    // score from 20 to -10.
    auto drift = engine::Tweens::To(
        [ref] { return ref ? ref->GetTransform().LocalPosition().y : 0.0f; },
        [ref](const float& y) {
            if (ref) {
                glm::vec3 p = ref->GetTransform().LocalPosition();
                p.y = y;
                ref->GetTransform().SetLocalPosition(p);
            }
        },
        down ? y0 - 30.0f : y0 + 30.0f, 1.0f);
    drift->SetEase(down ? engine::Ease::OutQuad : engine::Ease::OutCubic);
    glm::vec4 faded = label->color;
    faded.w = 0.0f;
    auto fade = engine::Tweens::To([ref] { return ref ? ref->color : glm::vec4(0.0f); },
                                   [ref](const glm::vec4& c) {
                                       if (ref) {
                                           ref->color = c;
                                       }
                                   },
                                   faded, 0.3f);
    fade->SetEase(engine::Ease::Linear);
    popTween_ = engine::Tweens::NewSequence();
    // The fade starts at 0.7 and lasts 0.3, so it ends at 1.0 together with the drift; the scale
    // is done at 0.8.
    popTween_->Append(scale).Join(drift).Insert(0.7f, fade);
    engine::Ref<engine::GameObject> self(&GetGameObject());
    popTween_->OnComplete([self] {
        if (self) {
            self->SetActive(false);
        }
    });
    popTween_->SetLink(alive);
}

void StageScorePointsManager::Register(Character2& chara) {
    if (!scorePointBase) {
        return;
    }
    engine::GameObject* clone = engine::Instantiate(*scorePointBase, &GetTransform());
    if (!clone) {
        return;
    }
    // Must start hidden, or the first StartAnim would take the clone for a running show and skip
    // placing and following it.
    clone->SetActive(false);
    auto* popup = clone->GetComponent<StageScorePoint>();
    if (!popup) {
        clone->Destroy();
        return;
    }
    popup->Init(chara);
    scorePoints_[&chara] = popup;
    // The callback uses this address as a map key and does not dereference it, as the character is
    // being destroyed by then.
    const Character2* key = &chara;
    engine::Ref<engine::GameObject> cloneRef(clone);
    chara.GetLifetime()
        .OnDestroyAsObservable()
        .Subscribe([this, key, cloneRef](const engine::Unit&) {
            // Without this, a later character at the same address could find the old entry.
            scorePoints_.erase(key);
            if (cloneRef) {
                cloneRef->Destroy();
            }
        })
        .AddTo(*this);
}

StageScorePoint* StageScorePointsManager::PopupOf(const Character2& chara) const {
    auto it = scorePoints_.find(&chara);
    return it == scorePoints_.end() ? nullptr : it->second.Get();
}

void StageScorePointsManager::ShowScore(Character2& chara, int points) {
    if (StageScorePoint* popup = PopupOf(chara)) {
        popup->StartAnim(points);
    }
}

int StageScorePointsManager::GetCurrentStageScore(const Character2& chara) const {
    const StageScorePoint* popup = PopupOf(chara);
    return popup ? popup->CurrentPoint() : 0;
}

}  // namespace game
