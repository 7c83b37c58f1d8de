/*
 * Provides the visual side of a character: marker, flick guide, gauge trail, smoke, flag, sweat,
 * body material, screenshots, emotes and animator controls. Most effects take an object from a
 * named pool, follow the character through per-frame subscriptions, and hand the object back by
 * deactivating it. What must outlast one call, such as the marker, the flag or the best screenshot
 * score, is kept in the character's Look. Callbacks hold Ref handles and test them before use,
 * since a character or pooled object may vanish between ticks.
 */
#include "game/battle/presentation/CharaPresentation.h"

#include "game/battle/character/Character2.h"
#include "game/battle/character/CharacterMaterials.h"
#include "game/battle/presentation/CameraController.h"
#include "game/battle/presentation/EffectPools.h"
#include "game/battle/presentation/Emotion.h"
#include "game/battle/presentation/Flag.h"
#include "game/battle/presentation/PresentationParts.h"
#include "game/battle/presentation/StageScorePointsManager.h"
#include "game/core/GameUtility.h"
#include "game/core/ScreenShotUtility.h"

#include "engine/anim/AnimComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/data/Log.h"
#include "engine/render/Renderer.h"
#include "engine/rx/Rx.h"
#include "engine/tween/Tweens.h"

#include <memory>

namespace game {

namespace {

using engine::GameObject;
using engine::Ref;

bool IsOwn(const Character2& chara) {
    return chara.IsOwnCharacter();
}

}  // namespace

// The marker is parented to the character, so it follows without a per-frame update. It is
// remembered in Look, where BlinkPositionMarker finds it; with no marker taken, blinking does
// nothing.
void CharaPresentation::CreatePositionMarker(Character2& chara) {
    GameObject* marker = IEffectPools::Take(kMarkerPool, chara.GetTransform().Position());
    if (!marker) {
        return;
    }
    // Position and rotation are overwritten after parenting, so nothing from the marker's earlier
    // use shifts it.
    marker->GetTransform().SetParent(&chara.GetTransform(), false);
    marker->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    marker->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    chara.Look().positionMarker = marker;
}

// Pulses the marker of this client's own character while it scrums, and ends itself on the first
// tick that finds the scrum over.
void CharaPresentation::BlinkPositionMarker(Character2& chara) {
    GameObject* marker = chara.Look().positionMarker.Get();
    if (!IsOwn(chara) || !marker) {
        return;
    }
    Ref<GameObject> part(&TakePart(*marker, kMarkerPart));
    // A zero scale means not yet recorded. The size is stored once, so a later blink that begins
    // while the part is enlarged does not take the enlarged size as its base.
    if (chara.Look().markerDefaultScale == glm::vec3(0.0f)) {
        chara.Look().markerDefaultScale = part->GetTransform().LocalScale();
    }
    const glm::vec3 base = chara.Look().markerDefaultScale;
    // The first tick, a period in, grows it; the ticks after alternate.
    auto big = std::make_shared<bool>(false);
    // The callback has to end its own subscription, which does not exist until Subscribe returns;
    // this shared holder is created first so that the lambda can capture it.
    auto ticks = std::make_shared<engine::SingleAssignmentDisposable>();
    Ref<Character2> self(&chara);
    ticks->Set(engine::Rx::Interval(kBlinkPeriod)
                   .TakeUntil(chara.GetLifetime().OnDestroyAsObservable())
                   .Subscribe(
                       [self, part, base, big, ticks](const std::int64_t&) {
                           if (!part) {
                               ticks->Dispose();
                               return;
                           }
                           // The base scale is restored before stopping, as the last tick may have
                           // left the part enlarged.
                           if (!self || !self->IsScrumming()) {
                               part->GetTransform().SetLocalScale(base);
                               ticks->Dispose();
                               return;
                           }
                           *big = !*big;
                           part->GetTransform().SetLocalScale(*big ? base * kBlinkScale : base);
                       },
                       {},
                       [part, base] {
                           // Runs when the stream completes because the character was destroyed,
                           // so a surviving part does not keep the blink's size.
                           if (part) {
                               part->GetTransform().SetLocalScale(base);
                           }
                       })
                   .AddTo(chara));
}

// Offers the guide to this client's own character unless it is tired. The guide appears after a
// delay and stays on the character until the scrum ends or the guide is switched off.
void CharaPresentation::ShowFlickGuide(Character2& chara) {
    if (!IsOwn(chara) || chara.IsTired()) {
        return;
    }
    Ref<Character2> self(&chara);
    engine::Rx::Timer(kFlickDelay)
        .TakeUntil(chara.GetLifetime().OnDestroyAsObservable())
        .Subscribe([self](const std::int64_t&) {
            Character2* c = self.Get();
            if (!c) {
                return;
            }
            Ref<GameObject> guide(IEffectPools::Take(kFlickPool, c->GetTransform().Position()));
            if (!guide) {
                return;
            }
            // Does one step of following and returns whether to go on. When the character is gone,
            // the scrum is over or the guide is inactive, it puts the guide away and returns
            // false.
            auto follow = [self, guide] {
                Character2* ch = self.Get();
                if (!ch || !ch->IsScrumming() || !guide || !guide->ActiveSelf()) {
                    if (guide) {
                        guide->SetActive(false);
                    }
                    return false;
                }
                guide->GetTransform().SetPosition(ch->GetTransform().Position());
                return true;
            };
            // Called once at once, because the scrum may have ended during the delay; the guide is
            // then returned without a subscription being made.
            if (!follow()) {
                return;
            }
            auto ticks = std::make_shared<engine::SingleAssignmentDisposable>();
            ticks->Set(engine::Rx::EveryLateUpdate()
                           .Subscribe([follow, ticks](const std::int64_t&) {
                               if (!follow()) {
                                   ticks->Dispose();
                               }
                           })
                           .AddTo(*c));
        })
        .AddTo(chara);
}

// Flies an effect from the given point to the stamina gauge. Three tweens drive x, y and z
// together, then the effect lingers and is deactivated.
void CharaPresentation::ShowGaugeTrailFx(Character2& chara, const glm::vec3& from) {
    Ref<GameObject> fx(IEffectPools::Take(kGaugeTrailPool, from));
    if (!fx) {
        return;
    }
    fx->GetTransform().SetPosition(from);
    const float startX = from.x;
    Ref<Character2> self(&chara);
    // The gauge's spot across the screen: the camera rig's x, shifted by the stamina.
    auto gaugeX = [self] {
        // Evaluated on each tween step, so the flight ends where the gauge point is by then, even
        // if the rig or stamina has changed meanwhile. Stamina 0 gives the left end, 0.5 the
        // middle and 1 the right end; a vanished character counts as 0.
        const CameraController* camera = CameraController::I();
        const GameObject* rig = camera ? camera->cameraMoveOffset.Get() : nullptr;
        const float stamina = self ? self->movePointValue.Value() : 0.0f;
        return (rig ? rig->GetTransform().Position().x : 0.0f) +
               glm::mix(-kGaugeTrailHalfWidth, kGaugeTrailHalfWidth, stamina);
    };
    auto across =
        engine::Tweens::Value(0.0f, 1.0f, kGaugeTrailFlight, [fx, startX, gaugeX](float v) {
            if (fx) {
                glm::vec3 p = fx->GetTransform().Position();
                p.x = glm::mix(startX, gaugeX(), v);
                fx->GetTransform().SetPosition(p);
            }
        });
    across->SetEase(engine::Ease::OutCubic);
    // Builds a tween for one component of the position. It reads the whole position and writes
    // back one changed component, so the tweens running beside it keep their own results.
    auto axis = [fx](int i, float end, engine::Ease ease) {
        auto tween =
            engine::Tweens::To([fx, i] { return fx ? fx->GetTransform().Position()[i] : 0.0f; },
                               [fx, i](const float& value) {
                                   if (fx) {
                                       glm::vec3 p = fx->GetTransform().Position();
                                       p[i] = value;
                                       fx->GetTransform().SetPosition(p);
                                   }
                               },
                               end, kGaugeTrailFlight);
        tween->SetEase(ease);
        return tween;
    };
    auto seq = engine::Tweens::NewSequence();
    seq->Append(across)
        .Join(axis(1, kGaugeTrailHeight, engine::Ease::InQuad))
        .Join(axis(2, 0.0f, engine::Ease::Linear))
        .AppendInterval(kGaugeTrailLinger)
        .AppendCallback([fx] {
            if (fx) {
                fx->SetActive(false);
            }
        });
    // An effect switched off early drops the sequence, so the tweens do not keep moving an object
    // that is back in its pool.
    seq->SetLink([fx] { return fx && fx->ActiveSelf(); });
}

// Keeps one smoke object for the character's whole life, playing its particles while the state is
// Move and stopping them otherwise.
void CharaPresentation::PrepareRunningFx(Character2& chara) {
    Ref<GameObject> smoke(IEffectPools::Take(kSmokePool, chara.GetTransform().Position()));
    if (!smoke) {
        return;
    }
    Ref<engine::ParticleSystemComponent> particles(
        smoke->GetComponentInChildren<engine::ParticleSystemComponent>(true));
    // Stopped before the state is watched, so that a freshly taken object does not smoke until a
    // Move state arrives.
    if (particles) {
        particles->Stop();
    }
    chara.stateProperty.AsObservable()
        .Subscribe([particles](const CharaState& state) {
            if (!particles) {
                return;
            }
            if (state == CharaState::Move) {
                particles->Play();
            } else {
                particles->Stop();
            }
        })
        .AddTo(chara);
    Ref<Character2> self(&chara);
    // The smoke is not a child of the character, so its position is copied each frame.
    engine::Rx::EveryUpdate()
        .Subscribe([self, smoke](const std::int64_t&) {
            if (self && smoke) {
                smoke->GetTransform().SetPosition(self->GetTransform().Position());
            }
        })
        .AddTo(chara);
    // Returns the smoke to its pool when the character is destroyed. This subscription is not
    // added to the character's own handles, since its work falls at the very moment of
    // destruction.
    chara.GetLifetime().OnDestroyAsObservable().Subscribe([smoke](const engine::Unit&) {
        if (smoke) {
            smoke->SetActive(false);
        }
    });
}

void CharaPresentation::PrepareFlag(Character2& chara, int flagId) {
    // Cleared first, so a missing pool object or a refused Init leaves no stale flag recorded.
    chara.Look().carriedFlag = nullptr;
    GameObject* object = IEffectPools::Take(kFlagPool, chara.GetTransform().Position());
    Flag* flag = object ? object->GetComponent<Flag>() : nullptr;
    if (!flag) {
        // An object without a Flag component is of no use here and goes straight back to the pool.
        if (object) {
            object->SetActive(false);
        }
        return;
    }
    if (flag->Init(chara, flagId)) {
        chara.Look().carriedFlag = object;
    }
}

// Look().aseFx doubles as a lock: while it is set, further calls do nothing. It stays set while
// the effect plays and for kAseRearm afterwards, which spaces out repeated sweat effects.
void CharaPresentation::ShowAseFx(Character2& chara) {
    if (chara.Look().aseFx || !chara.IsMovable()) {
        return;
    }
    GameObject* fx = IEffectPools::Take(kAsePool, chara.GetTransform().Position());
    if (!fx) {
        return;
    }
    chara.Look().aseFx = fx;
    Ref<GameObject> effect(fx);
    Ref<Character2> self(&chara);
    auto ticks = std::make_shared<engine::SingleAssignmentDisposable>();
    ticks->Set(engine::Rx::EveryUpdate()
                   .Subscribe([self, effect, ticks](const std::int64_t&) {
                       Character2* c = self.Get();
                       if (!c) {
                           ticks->Dispose();
                           return;
                       }
                       // The effect ends by switching its own object off, so its end is noticed
                       // here by polling. Following stops at once, and the timer later clears the
                       // lock.
                       if (!effect || !effect->ActiveInHierarchy()) {
                           ticks->Dispose();
                           engine::Rx::Timer(kAseRearm)
                               .Subscribe([self](const std::int64_t&) {
                                   if (self) {
                                       self->Look().aseFx = nullptr;
                                   }
                               })
                               .AddTo(*c);
                           return;
                       }
                       effect->GetTransform().SetPosition(c->GetTransform().Position());
                   })
                   .AddTo(chara));
}

// Scales the avatar by its depth: with k = 0.1, z = 2 gives 0.8 of the base size and z = -2 gives
// 1.2. An avatar missing at the time of the call is not picked up later.
void CharaPresentation::BindPerspectiveScaling(Character2& chara, float k) {
    Ref<GameObject> avatar = chara.avatar;
    if (!avatar) {
        return;
    }
    // Taken once, so each frame scales from the original size and not from the previous result.
    const glm::vec3 base = avatar->GetTransform().LocalScale();
    engine::Rx::EveryLateUpdate()
        .Subscribe([avatar, base, k](const std::int64_t&) {
            if (avatar) {
                const float z = avatar->GetTransform().Position().z;
                avatar->GetTransform().SetLocalScale(base * (1.0f - k * z));
            }
        })
        .AddTo(chara);
}

// Returns true when a material was put in place. A missing table path, renderer or material leaves
// the body as it was and returns false.
bool CharaPresentation::ChangeBodyRendererMat(Character2& chara, int index) {
    if (chara.charaMaterials.empty() || !chara.bodyRenderer) {
        return false;
    }
    auto table = engine::Resources::Load<CharacterMaterials>(chara.charaMaterials);
    auto material = table ? table->MaterialFor(chara.GetGameObject().Name(), index) : nullptr;
    auto* renderer = chara.bodyRenderer->GetComponent<engine::Renderer>();
    if (!material || !renderer) {
        // Warns just for characters that the table lists; one without an entry is passed over
        // silently.
        if (table && table->EntryFor(chara.GetGameObject().Name())) {
            engine::Debug::LogWarning("!! no body material {0} for {1}", index,
                                      chara.GetGameObject().Name());
        }
        return false;
    }
    // The body material is slot 0; further slots keep their materials.
    if (renderer->materials.empty()) {
        renderer->materials.push_back(material);
    } else {
        renderer->materials[0] = material;
    }
    return true;
}

void CharaPresentation::ShakeNameLabelObj(Character2& chara) {
    if (GameObject* label = chara.Look().nameLabel.Get()) {
        GameUtility::Shake(label->GetTransform(), 0.24f, 12.0f, 1).Forget();
    }
}

// Returns whether a shot was requested. With onlyIfBest, the score must reach the best so far, and
// a tie counts: after a best of 50, another 50 shoots again while 49 does not. Without it, the
// stored best is neither read nor changed.
bool CharaPresentation::TakeScreenShot(Character2& chara, bool onlyIfBest,
                                       const std::function<void(glm::vec2)>& shoot) {
    if (onlyIfBest) {
        const StageScorePointsManager* scores = StageScorePointsManager::I();
        // Without a score manager the score is 0, so the shot goes ahead as long as the best is
        // not above 0.
        const int score = scores ? scores->GetCurrentStageScore(chara) : 0;
        if (score < chara.Look().bestScreenshotScore) {
            return false;
        }
        chara.Look().bestScreenshotScore = score;
    }
    const float z = chara.GetTransform().Position().z;
    // Scaling by the screen height keeps the vertical shift the same share of the picture at any
    // resolution; a character at z = 0 gets no shift.
    const glm::vec2 offset{
        0.0f, z * kScreenshotDepthFactor * static_cast<float>(engine::Screen::Height())};
    // A supplied callback replaces the usual screenshot call and receives the same offset.
    if (shoot) {
        shoot(offset);
    } else {
        ScreenShotUtility::TakeShot(offset);
    }
    return true;
}

// Does nothing for a character without an emotion instance; otherwise the overload below chooses
// the expression.
void CharaPresentation::PlayEmote(Character2& chara, EmoteEvent event) {
    if (Emotion* emotion = chara.EmotionInstance()) {
        PlayEmote(*emotion, event);
    }
}

void CharaPresentation::PlayEmote(Emotion& e, EmoteEvent event) {
    switch (event) {
        // The one event that sets no deactivation timer here, so this switch puts no time limit on
        // the tired face.
        case EmoteEvent::BecameTired:
            e.ShowTired();
            return;
        case EmoteEvent::FlyingBodyHit:
            e.ShowLaughing();
            e.SetDeactivateTimer(2.0f, true);
            return;
        case EmoteEvent::BackAttacker:
            e.ShowChance();
            e.SetDeactivateTimer(1.2f, true);
            return;
        case EmoteEvent::BackAttacked:
            e.ShowNotGood();
            e.SetDeactivateTimer(2.4f, true);
            return;
        case EmoteEvent::Damaged:
            e.ShowDamaged();
            e.SetDeactivateTimer(1.2f, true);
            return;
        // The one timed event that passes false as the timer's second argument.
        case EmoteEvent::StageOut:
            e.ShowStageOut();
            e.SetDeactivateTimer(3.0f, false);
            return;
        case EmoteEvent::PickupHappy:
            e.ShowHappy();
            e.SetDeactivateTimer(1.2f, true);
            return;
        case EmoteEvent::PickupPoison:
            e.ShowFailure();
            e.SetDeactivateTimer(1.2f, true);
            return;
        case EmoteEvent::PickupYummy:
            e.ShowYummy();
            e.SetDeactivateTimer(1.2f, true);
            return;
    }
}

void CharaPresentation::SwitchAnimationToRun(Character2& chara) {
    if (chara.animator) {
        chara.animator->SetTrigger("to run");
    }
}

// Jumps within the state now playing: the current state's name is read and played again from the
// given normalized time, so the state itself stays the same. Without an animator or its runtime,
// nothing happens.
void CharaPresentation::SetAnimatorCurrentStatePlayTime(Character2& chara, float normalizedTime) {
    engine::AnimatorComponent* animator = chara.animator.Get();
    if (engine::Animator* runtime = animator ? animator->Runtime() : nullptr) {
        const std::string state = runtime->CurrentStateName();
        runtime->Play(state, normalizedTime);
    }
}

void CharaPresentation::SetAnimatorSpeed(Character2& chara, float speed) {
    if (chara.animator) {
        chara.animator->SetSpeed(speed);
    }
}

}  // namespace game
