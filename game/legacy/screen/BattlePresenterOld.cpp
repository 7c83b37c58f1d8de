// The presenter's construction, the per-character entry and the bindings that only show
// things: the stick's type while captive, the captive counter, the cool time, the labels and
// the target marker.
#include "game/legacy/screen/BattlePresenterOld.h"

#include "game/legacy/character/CharacterOld.h"
#include "game/legacy/screen/BattleViewOld.h"
#include "game/legacy/screen/CharaLabel.h"
#include "game/legacy/screen/VirtualKey.h"

#include "game/core/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/net/session/NetworkView.h"
#include "engine/render/Camera.h"
#include "engine/rx/Lifetime.h"
#include "engine/rx/Rx.h"
#include "engine/tween/Tweens.h"

#include <fmt/format.h>

#include <memory>
#include <string>

namespace game {

using engine::Rx;

// The touch effect takes its image and colour from the view here, so the view must already hold
// them. Without a SoundManager the battle starts silently.
BattlePresenterOld::BattlePresenterOld(BattleViewOld& view, OldBattleModel& model)
    : battleView(view),
      battleModel(model),
      cachedCamera(engine::Camera::Main()),
      touchFxPlayer(view) {
    if (SoundManager* sound = SoundManager::I()) {
        sound->PlayBGM();
    }
}

// Whichever character comes in gets a label, but the controls are bound for the own one alone, so
// CharacterOld::owner must be set before this call. Call it once per character: a second call
// would add another label and another set of subscriptions.
void BattlePresenterOld::BindOwner(CharacterOld& character) {
    if (&character == CharacterOld::owner.Get()) {
        BindScreenTouch();
        BindMoveKey();
        BindAimKey();
        BindKeyTypeSwitch(character);
        BindActionButton();
        BindCoolTimeLabel();
        BindCapturedCount(character);
    }
    BindCharaLabels(character);
}

void BattlePresenterOld::BindKeyTypeSwitch(CharacterOld& own) {
    BattleViewOld& view = battleView;
    engine::Ref<CharacterOld> chara(&own);
    // The move state is reduced to captive or not, so changes between other states don't reach the
    // stick or the button.
    own.state.moveState.AsObservable()
        .Select([chara](const MoveStateOld&) { return chara && chara->state.IsCaptive(); })
        .DistinctUntilChanged()
        .Subscribe([&view](const bool& captive) {
            VirtualKey* stick = view.virtualKey.Get();
            if (view.actionButton) {
                // The action button shows during captivity and is hidden otherwise.
                view.actionButton->GetGameObject().SetActive(captive);
            }
            if (captive) {
                if (stick) {
                    stick->SwitchToAttackType();
                }
                return;
            }
            if (stick) {
                stick->SwitchToMoveType();
            }
            // Returning to the move stick puts the arrow away. Entering captivity leaves it as it
            // is.
            if (view.attackArrow) {
                view.attackArrow->SetActive(false);
            }
        })
        .AddTo(view);
}

void BattlePresenterOld::BindCapturedCount(CharacterOld& own) {
    engine::Ref<engine::Text> label = battleView.capturedNumLabel;
    // The subscription ends with the view, while the label Ref covers a label that disappears
    // earlier.
    own.capturedNum
        .Subscribe([label](const int& count) {
            if (label) {
                label->SetText(std::to_string(count));
            }
        })
        .AddTo(battleView);
}

void BattlePresenterOld::BindCoolTimeLabel() {
    CharacterOld* own = CharacterOld::owner.Get();
    engine::Ref<engine::Text> text = battleView.actionButtonText;
    engine::Ref<engine::Image> picture = battleView.actionButtonImg;
    if (!own || !text) {
        return;
    }
    // Remembered before subscribing, because the cooling branch overwrites both the text and its
    // size.
    const std::string firstText = text->text;
    const int firstSize = text->fontSize;
    own->currentBomCoolTime
        .Subscribe([text, picture, firstText, firstSize](const int& seconds) {
            if (!text) {
                return;
            }
            // At 2 seconds the text shows the formatted count and the picture is off. At 0 the
            // picture returns and the text gets its first content and size back, but is switched
            // off.
            const bool cooling = seconds >= 1;
            if (picture) {
                picture->SetEnabled(!cooling);
            }
            text->SetEnabled(cooling);
            if (cooling) {
                text->SetText(fmt::format(fmt::runtime(kCoolTimeFormat), seconds));
                text->fontSize = kCoolTimeFontSize;
            } else {
                text->SetText(firstText);
                text->fontSize = firstSize;
            }
        })
        .AddTo(battleView);
}

// The label's subscriptions belong to the character instead of the view, so they end when that
// character leaves while the battle screen goes on.
void BattlePresenterOld::BindCharaLabels(CharacterOld& character) {
    CharaLabel* made = battleView.CloneCharaLabel();
    if (!made) {
        return;
    }
    engine::Ref<CharaLabel> label(made);
    engine::Ref<CharacterOld> chara(&character);
    engine::Lifetime& life = character.GetLifetime();
    // Runs in the late update, so the label takes the position the character reached in this
    // frame's update. It also follows while hidden, and so reappears in the right place after
    // captivity.
    engine::TakeUntilDestroy(Rx::EveryLateUpdate(), life)
        .Subscribe([label, chara](const std::int64_t&) {
            if (label && chara) {
                label->SetWorldPos(chara->GetTransform().Position());
            }
        })
        .AddTo(character);
    character.level
        .Subscribe([label](const int& level) {
            if (label) {
                label->SetLevel(level);
            }
        })
        .AddTo(character);
    character.state.moveState
        .Subscribe([label](const MoveStateOld& s) {
            if (label) {
                label->GetGameObject().SetActive(s != MoveStateOld::Captive);
            }
        })
        .AddTo(character);
    // The label isn't removed along with the character by itself, so the destruction signal does
    // it. The empty error handler lets an error in that stream pass without effect.
    life.OnDestroyAsObservable().Take(1).Subscribe(
        [label](const engine::Unit&) {
            if (label) {
                label->GetGameObject().Destroy();
            }
        },
        [](std::exception_ptr) {});
}

void BattlePresenterOld::BindTargetIndicator() {
    CharacterOld* own = CharacterOld::owner.Get();
    engine::Ref<engine::GameObject> marker = battleView.targetIndicator;
    // Without an own character under this client's control, or without a marker, nothing is
    // subscribed.
    if (!own || !own->IsMine() || !marker) {
        return;
    }
    engine::Ref<CharacterOld> chara(own);
    own->target
        .Subscribe([marker](const engine::Ref<CharacterOld>& target) {
            if (marker) {
                marker->SetActive(static_cast<bool>(target));
            }
        })
        .AddTo(battleView);
    engine::Ref<engine::Camera> camera(engine::Camera::Main());
    Rx::EveryLateUpdate()
        .Subscribe([marker, chara, camera](const std::int64_t&) {
            if (!marker || !marker->ActiveInHierarchy() || !chara || !camera) {
                return;
            }
            // The target is read afresh each frame, so a change of target moves the marker without
            // a new binding. The marker lives in screen space, hence the conversion through the
            // camera.
            if (const CharacterOld* target = chara->target.Value().Get()) {
                marker->GetTransform().SetPosition(
                    camera->WorldToScreenPoint(target->GetTransform().Position()));
            }
        })
        .AddTo(battleView);
}

BattlePresenterOld::TouchFxPlayer::TouchFxPlayer(BattleViewOld& view) : image(view.touchFx) {
    if (image) {
        // Play fades the image's own alpha to 0, so the starting colour is kept apart. Its alpha
        // is set to 0.8 whatever the image had.
        baseColor = image->color;
        baseColor.w = 0.8f;
    }
}

void BattlePresenterOld::TouchFxPlayer::Play(float x, float y) {
    // A touch during a running ripple ends the old sequence, so two of them don't write the same
    // scale and alpha.
    if (sequence && sequence->IsActive()) {
        sequence->Kill();
    }
    engine::Ref<engine::Image> ripple = image;
    if (!ripple) {
        return;
    }
    const glm::vec4 color = baseColor;
    auto fade = engine::Tweens::To([ripple] { return ripple ? ripple->color.w : 0.0f; },
                                   [ripple](const float& a) {
                                       if (ripple) {
                                           ripple->color.w = a;
                                       }
                                   },
                                   0.0f, duration);
    auto grow = engine::Tweens::To(
        [ripple] { return ripple ? ripple->GetTransform().LocalScale() : glm::vec3(1.0f); },
        [ripple](const glm::vec3& s) {
            if (ripple) {
                ripple->GetTransform().SetLocalScale(s);
            }
        },
        glm::vec3(2.0f), duration);
    grow->SetEase(engine::Ease::OutExpo);
    sequence = engine::Tweens::NewSequence();
    // Both tweens share one duration and run side by side: alpha falls from 0.8 to 0 while the
    // scale grows from 1 to 2.
    sequence->Append(fade).Join(grow);
    // An earlier ripple leaves the image enlarged, faded and possibly disabled, so the start puts
    // back visibility, place, scale and colour.
    sequence->OnStart([ripple, x, y, color] {
        if (ripple) {
            ripple->SetEnabled(true);
            ripple->GetTransform().SetPosition({x, y, 0.0f});
            ripple->GetTransform().SetLocalScale(glm::vec3(1.0f));
            ripple->color = color;
        }
    });
    sequence->OnComplete([ripple] {
        if (ripple) {
            ripple->SetEnabled(false);
        }
    });
    sequence->SetLink([ripple] { return static_cast<bool>(ripple); });
}

}  // namespace game
