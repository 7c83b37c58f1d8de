// The battle presenter's start flow and the player's input: taps, flicks, the buttons, the
// space key, the exit confirmation, the waiting indicator, the rank watch and screenshots.
#include "game/battle/character/Character2.h"
#include "game/battle/items/CPlayer.h"
#include "game/battle/match/BattleUnitManager.h"
#include "game/battle/match/UnitRegistry.h"
#include "game/battle/presentation/CharaPresentation.h"
#include "game/battle/presenter/Battle2View.h"
#include "game/battle/presenter/BattlePresenter.h"
#include "game/core/CommonExtensions.h"
#include "game/core/ObjectReferences.h"
#include "game/core/PoolManager.h"
#include "game/core/RankLadder.h"
#include "game/core/SoundManager.h"
#include "game/online/GamePlayerStatus.h"

#include "engine/async/Wait.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Screen.h"
#include "engine/data/Log.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerEventStreams.h"

#include <algorithm>
#include <stdexcept>

namespace game {

using engine::Debug;
using engine::Rx;

// The score lives in the player status, which outlasts this presenter, and the result panel reads
// it from there. Without the reset a match would start with the points of the one before.
BattlePresenter::BattlePresenter(Battle2View& viewArg) : view(viewArg) {
    GamePlayerStatus::PlayerStatus().score = 0;
}

IUnitRegistry* BattlePresenter::Units() {
    if (BattleUnitManager* manager = BattleUnitManager::I()) {
        return manager;
    }
    return IUnitRegistry::Find();
}

void BattlePresenter::StartBattleFlow() {
    StartFlow(view.RoutineToken()).Forget();
}

// Waits for the own character and player, binds input and match events, then reports the start and
// begins the screenshots. The subscriptions are added to the view, so they end with it; that
// matters because many handlers capture this presenter.
engine::Task<> BattlePresenter::StartFlow(engine::CancellationToken token) {
    // The registry is looked up again on each check because it may itself appear later than this
    // screen.
    co_await engine::Wait::While([] {
        IUnitRegistry* units = Units();
        return !units || !units->OwnChara() || !units->OwnPlayer();
    });
    if (token.IsCancellationRequested()) {
        co_return;
    }
    // The wait ends only when the registry, the character and the player are all there, and no
    // further wait lies between, so they are used without a null test.
    IUnitRegistry* units = Units();
    ownChara_ = units->OwnChara();
    ownPlayer_ = units->OwnPlayer();
    Character2& own = *ownChara_;
    const engine::Ref<Character2> ownRef = ownChara_;

    BindScreenTouch(own);

    if (engine::Button* button = view.zabutonButton.Get()) {
        button->OnClickThrottled(kButtonFrames)
            .Subscribe([this](const engine::Unit&) {
                if (SoundManager* sound = SoundManager::I()) {
                    sound->PlaySE_BtnTap();
                }
                if (CPlayer* player = ownPlayer_.Get()) {
                    player->ThrowZabuton(glm::vec3(0.0f), glm::vec3(0.0f), false, false);
                }
            })
            .AddTo(view);
    }
    if (engine::Button* button = view.exitButton.Get()) {
        button->OnClickThrottled(kButtonFrames)
            .Subscribe([this](const engine::Unit&) {
                if (SoundManager* sound = SoundManager::I()) {
                    sound->PlaySE_BtnTap();
                }
                if (ObjectReferences* dialog = view.confirmExitRefs.Get()) {
                    dialog->GetGameObject().SetActive(true);
                }
            })
            .AddTo(view);
    }
    // The filter stands before the throttle, so a press while the character cannot act does not
    // use up the 15-frame window and block the next valid one.
    Rx::EveryUpdate()
        .Where([ownRef](const std::int64_t&) {
            const Character2* c = ownRef.Get();
            return engine::Input::GetKeyDown(engine::KeyCode::Space) && c && c->IsGrounded() &&
                   c->IsMovable();
        })
        .ThrottleFirstFrame(kButtonFrames)
        .Subscribe([ownRef](const std::int64_t&) {
            if (SoundManager* sound = SoundManager::I()) {
                sound->PlaySE_BtnTap();
            }
            if (Character2* c = ownRef.Get()) {
                c->ThrowOrThrown();
            }
        })
        .AddTo(view);

    BindExitDialog();
    BindCharacterResults();
    BindWaitingOthers();

    lastRank_ = RankLadder::kLowest;
    own.playerRank.AsObservable()
        .Where([](const int& rank) { return rank >= RankLadder::kTop && rank <= RankLadder::kLowest; })
        .Subscribe([this](const int& rank) {
            // A smaller number is a higher rank: going from 9 to 8 plays the rank-up effect, going
            // from 8 to 9 only changes the icon.
            if (rank < lastRank_) {
                view.ShowRankupFx(rank);
            }
            // The icon changes on a rise and a fall alike, with a flash unless the rank is the
            // lowest. lastRank_ is updated after the comparison, which needs the previous value.
            view.ChangeRankIcon(rank, rank < RankLadder::kLowest);
            lastRank_ = rank;
        })
        .AddTo(view);

    // First lets a single event through, so LoseSequence is called at most once from here. If the
    // character is destroyed without leaving the stage area, the stream ends empty, which First
    // reports as an error; the empty handler absorbs it.
    own.onOutStageArea.AsObservable()
        .TakeUntil(own.GetLifetime().OnDestroyAsObservable())
        .First()
        .Subscribe([this](Character2* const&) { LoseSequence(); }, [](std::exception_ptr) {})
        .AddTo(view);

    // Not awaited, so a slow answer from the service does not hold up the screenshots.
    CommonExtensions::Forget(SendBattleStartApiAsync(own.Nickname()));

    co_await engine::Wait::Seconds(kFirstScreenshotSeconds);
    // The character may have been destroyed during the wait, and the plain reference `own` is used
    // again below, so the Ref is tested first.
    if (token.IsCancellationRequested() || !ownRef) {
        co_return;
    }
    CharaPresentation::TakeScreenShot(*ownRef, false, {});
    // The first shot is taken at 3 s and the next ones at 18 s, 33 s and so on. The series ends
    // for good at the first tick that finds the character lost, or when it is destroyed.
    Rx::Interval(kScreenshotPeriod)
        .TakeUntil(own.GetLifetime().OnDestroyAsObservable())
        .TakeWhile([ownRef](const std::int64_t&) { return ownRef && !ownRef->IsLose(); })
        .Subscribe([ownRef](const std::int64_t&) {
            if (Character2* c = ownRef.Get()) {
                CharaPresentation::TakeScreenShot(*c, false, {});
            }
        })
        .AddTo(view);
}

// Three streams share touchState. A press marks it Pressed and acts as a tap at once, a release
// while it is still Pressed may add a flick, and a delayed copy of the press sets it back to Idle
// after 0.3 s. A flick therefore also sends the tap's move order first.
void BattlePresenter::BindScreenTouch(Character2& chara) {
    engine::Image* area = view.screenTouchArea.Get();
    if (!area) {
        Debug::LogError("!! BindScreenTouch: the view has no touch area");
        return;
    }
    const engine::Ref<Character2> ref(&chara);
    const int screenMin = std::min(engine::Screen::Width(), engine::Screen::Height());
    // Drags are measured as if the screen's shorter side were 720. On a 1440-pixel side the scale
    // is 0.5, so a 60-pixel drag counts as 30 and a 40-pixel drag as 20. A size of 0 falls back to
    // 1 to avoid dividing by zero.
    const float scale = screenMin > 0 ? kReferenceSize / static_cast<float>(screenMin) : 1.0f;
    // Shared ownership, because the press handler writes it and the release handler reads it long
    // after this method has returned.
    auto pressPosition = std::make_shared<glm::vec2>(0.0f);
    auto ready = [ref] {
        const Character2* c = ref.Get();
        return c && c->IsGrounded() && c->IsMovable();
    };
    engine::PointerEventStreams& streams = engine::PointerEventStreams::Of(area->GetGameObject());

    streams.OnPointerDownAsObservable()
        .Where([ready](const engine::PointerEventData&) { return ready(); })
        .Subscribe([this, ref, pressPosition](const engine::PointerEventData& e) {
            touchState = PressState::Pressed;
            *pressPosition = e.position;
            if (Character2* c = ref.Get()) {
                TapAction(*c, e.position);
            }
        })
        .AddTo(view);

    streams.OnPointerUpAsObservable()
        .Where([this, ready](const engine::PointerEventData&) {
            return touchState == PressState::Pressed && ready();
        })
        .Subscribe([this, ref, pressPosition, scale](const engine::PointerEventData& e) {
            const glm::vec2 delta = e.position - *pressPosition;
            const glm::vec2 scaled = delta * scale;
            Character2* c = ref.Get();
            // Squared lengths are compared, which saves the root: a scaled drag of 30 gives 900,
            // above 24 * 24 = 576, while 20 gives 400 and is no flick.
            if (c && glm::dot(scaled, scaled) > kFlickThreshold * kFlickThreshold &&
                c->IsHolding()) {
                if (c->IsTired()) {
                    CharaPresentation::ShowAseFx(*c);
                    CharaPresentation::ShakeNameLabelObj(*c);
                } else {
                    // The drag is laid onto the ground: screen x stays x, screen y becomes z, and
                    // the height is 0. The unscaled drag is passed; the scaled one serves only the
                    // threshold.
                    c->ThrowHoldingObject(glm::vec3(delta.x, 0.0f, delta.y), false);
                }
            }
            touchState = PressState::Idle;
        })
        .AddTo(view);

    // A press held past the window is a walk, never a flick.
    streams.OnPointerDownAsObservable()
        .Delay(kFlickWindow)
        .Subscribe([this](const engine::PointerEventData&) {
            if (touchState == PressState::Pressed) {
                touchState = PressState::Idle;
            }
        })
        .AddTo(view);
}

void BattlePresenter::PlayTapSound() {
    SoundManager* sound = SoundManager::I();
    if (!sound) {
        return;
    }
    engine::AudioSource* source = sound->PlaySE(kTapSound, 1.0f);
    if (!source) {
        // Every pooled source busy or the clip missing: nothing plays, so nothing to stop.
        return;
    }
    const engine::Ref<engine::AudioSource> playing(source);
    // Cuts the clip off after 0.2 s. The source is held by a Ref since it may be gone by then.
    CommonExtensions::Delay(sound, kTapSoundSeconds, [playing] {
        if (engine::AudioSource* s = playing.Get()) {
            s->Stop();
        }
    });
}

// Turns a screen point into a move order by casting a ray from the camera. The sound comes first,
// so it plays even for a tap that hits nothing or is refused.
void BattlePresenter::TapAction(Character2& chara, glm::vec2 screenPosition) {
    PlayTapSound();
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        return;
    }
    const engine::Ray ray = camera->ScreenPointToRay(screenPosition);
    const int layer = engine::Layers::NameToLayer("Default");
    // An unknown layer name gives a negative index, and shifting by that is undefined, so the mask
    // becomes 0 and matches no layer.
    const std::uint32_t mask = layer < 0 ? 0u : (1u << layer);
    auto hit = engine::PhysicsScene::Current().Raycast(ray.origin, ray.direction, kTapRayDistance,
                                                       mask, false);
    if (!hit) {
        return;
    }
    IUnitRegistry* units = Units();
    // A scrumming character may be sent to a point outside the stage area; for others such a tap
    // is ignored. Without a registry the area cannot be checked and the tap is accepted.
    if (!chara.IsScrumming() && units && units->IsOutOfStageArea(hit->point)) {
        return;
    }
    chara.SetNextMovePosition(hit->point, 0.0f, true, false);
    PoolManager* pools = PoolManager::I();
    if (!pools) {
        return;
    }
    try {
        // The move order is already given, so a pool that cannot supply the ripple costs only the
        // effect.
        pools->GetPooled(kTapFxPool, hit->point);
    } catch (const std::out_of_range& e) {
        Debug::LogWarning("!! TapAction: {0}", e.what());
    }
}

void BattlePresenter::BindExitDialog() {
    ObjectReferences* dialog = view.confirmExitRefs.Get();
    if (!dialog) {
        Debug::LogError("!! BindExitDialog: the view has no exit confirmation");
        return;
    }
    auto* yes = dialog->TakeComponent<engine::Button>("YesButton");
    auto* no = dialog->TakeComponent<engine::Button>("NoButton");
    auto* back = dialog->TakeComponent<engine::Button>("BackButton");
    dialog->GetGameObject().SetActive(false);
    const engine::Ref<ObjectReferences> dialogRef(dialog);
    auto hide = [dialogRef] {
        if (SoundManager* sound = SoundManager::I()) {
            sound->PlaySE_BtnTap();
        }
        if (ObjectReferences* d = dialogRef.Get()) {
            d->GetGameObject().SetActive(false);
        }
    };
    if (yes) {
        yes->OnClickThrottled(kDialogFrames)
            .Subscribe([this, hide](const engine::Unit&) {
                hide();
                ExitConfirmedSequence();
            })
            .AddTo(view);
    }
    // Both buttons are merged before the throttle, so they share one 20-frame window and pressing
    // one right after the other hides the dialog once, with one sound.
    if (no && back) {
        no->OnClick()
            .Merge(back->OnClick())
            .ThrottleFirstFrame(kDialogFrames)
            .Subscribe([hide](const engine::Unit&) { hide(); })
            .AddTo(view);
    }
}

// Counts the units afresh on each call instead of keeping a running number, so joins and
// departures may arrive in any order.
void BattlePresenter::UpdateWaitingOthers() {
    engine::GameObject* waiting = view.waitingOthers.Get();
    if (!waiting) {
        return;
    }
    // A winner can also be the last one standing, which would give a count of 1 and show the
    // indicator, so the win is tested first.
    if (view.IsDisplayingWin()) {
        waiting->SetActive(false);
        return;
    }
    int standing = 0;
    if (IUnitRegistry* units = Units()) {
        for (const Character2* unit : units->Units()) {
            // This runs from destroy events, when the departing unit may still be listed. Counting
            // it would give 2 instead of 1 and keep the indicator hidden.
            if (unit && !unit->GetGameObject().IsDestroyQueued() && !unit->IsLose()) {
                ++standing;
            }
        }
    }
    // Shown for exactly one unit still in the match; with none, or with two or more, it is hidden.
    waiting->SetActive(standing == 1);
}

void BattlePresenter::WatchForWaiting(Character2& chara) {
    chara.GetLifetime()
        .OnDestroyAsObservable()
        .Subscribe([this](const engine::Unit&) { UpdateWaitingOthers(); })
        .AddTo(view);
}

void BattlePresenter::BindWaitingOthers() {
    IUnitRegistry* units = Units();
    // Called before the registry test, so that without a registry the count is 0 and the indicator
    // is still switched off.
    UpdateWaitingOthers();
    if (!units) {
        return;
    }
    // Units already present are watched here and later ones through the join event; no wait lies
    // between the two, so none slips through.
    for (Character2* unit : units->Units()) {
        WatchForWaiting(*unit);
    }
    units->OnCharaJoined()
        .Subscribe([this](Character2* const& chara) {
            UpdateWaitingOthers();
            if (chara) {
                WatchForWaiting(*chara);
            }
        })
        .AddTo(view);
}

}  // namespace game
