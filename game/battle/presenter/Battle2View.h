#pragma once

#include "game/core/SceneSingleton.h"

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/rx/Rx.h"
#include "engine/tween/Sequence.h"

#include <memory>

namespace engine {
class Button;
class GameObject;
class Image;
class LegacyAnimationComponent;
class Text;
}  // namespace engine

namespace game {

class BattleEventReceiver;
class BattlePresenter;
class ObjectReferences;

// What the battle screen shows as the match's result: none while in battle, then one of the
// three for good.
enum class ResultKind : int { None = 0, Win = 1, Lose = 2, Exit = 3 };

// The battle scene's screen: the touch area, the cushion and exit buttons, the waiting
// indicator, the score and the rank icon with their flashes, the rank-up number and the result
// panel. It builds the presenter at creation and starts its flow at start; the view decides
// nothing about the match.
class Battle2View : public ViewBase {
public:
    static constexpr double kResultButtonDelay = 1.9;
    static constexpr const char* kCrackerPool = "Cracker";
    static constexpr const char* kRankupClip = "PlayerStatus@Rankup";
    // The rank icon's change: out to the side, a pause, back with the new icon.
    static constexpr float kRankIconOutSeconds = 0.3f;
    static constexpr float kRankIconPauseSeconds = 0.2f;
    static constexpr float kRankIconBackSeconds = 0.3f;
    static constexpr float kRankIconShift = 100.0f;
    static constexpr float kRankIconOutScale = 3.0f;
    // The rank-up number: it waits for the banner, swells, holds and settles.
    static constexpr double kRankupNumberDelay = 0.6;
    static constexpr float kRankupNumberStepSeconds = 0.6f;
    static constexpr float kRankupNumberScale = 2.0f;

    engine::Ref<BattleEventReceiver> eventReceiver;
    engine::Ref<engine::Image> screenTouchArea;
    engine::Ref<engine::Button> zabutonButton;
    engine::Ref<engine::Button> exitButton;
    engine::Ref<engine::GameObject> battleStart;
    engine::Ref<engine::GameObject> lose;  // the result panel, for every result
    engine::Ref<engine::GameObject> win;   // the overlay a win adds
    engine::Ref<engine::GameObject> waitingOthers;
    engine::Ref<engine::LegacyAnimationComponent> rankupAnimation;
    engine::Ref<engine::Image> rankNumImage;
    engine::Ref<engine::Image> rankIconImage;
    engine::Ref<engine::Text> scoreNumLabel;
    engine::Ref<engine::Image> rankFlashImage;
    engine::Ref<engine::Image> scoreFlashImage;
    engine::Ref<engine::Button> buttonToTitle;
    engine::Ref<ObjectReferences> confirmExitRefs;

    std::unique_ptr<BattlePresenter> presenter;
    engine::ReactiveProperty<bool> isPaused{true};
    ResultKind resultKind = ResultKind::None;
    engine::SequencePtr rankFlashSeq;
    engine::SequencePtr scoreFlashSeq;
    engine::SequencePtr rankIconSeq;  // none while the icon stands still
    int shownRank = 0;

    Battle2View();
    ~Battle2View() override;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) { isPaused.SetValue(paused); }
    void OnApplicationFocus(bool focused) { isPaused.SetValue(!focused); }

    // Only the first result call of the three is shown; later ones do nothing. A win also
    // fires a pooled cracker over the camera's x, when one is free.
    void ShowWin();
    void ShowLose();
    void ShowExit();
    // Animates the icon to the rank's; a change while the animation runs only retargets it,
    // so the running one ends on the last rank asked for.
    virtual void ChangeRankIcon(int rank, bool flash);
    // Shows the rank-up effect with the rank's number; nothing while the last one still shows.
    virtual void ShowRankupFx(int rank);
    void FlashScoreLabel();
    void FlashRankLabel();

    bool IsInBattle() const { return resultKind == ResultKind::None; }
    bool IsDisplayingWin() const;
    bool IsPlayingRankUpFx() const;

private:
    void ShowResult(ResultKind kind);
    void ApplyRankIcon();
    void FinishRankIcon();
    engine::Task<> PlayBattleStart(engine::CancellationToken token);
    engine::Task<> PlayResult(ResultKind kind, engine::CancellationToken token);
    engine::Task<> PlayRankUp(int rank, engine::CancellationToken token);
};

}  // namespace game
