#pragma once

#include "game/core/SceneSingleton.h"

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/rx/Rx.h"

#include <memory>

namespace engine {
class Button;
class GameObject;
class Image;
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
// indicator, the score, the rank icon and the result panel. It builds the presenter at
// creation and starts its flow at start; the view decides nothing about the match.
class Battle2View : public ViewBase {
public:
    static constexpr double kResultButtonDelay = 1.9;
    static constexpr const char* kCrackerPool = "Cracker";

    engine::Ref<BattleEventReceiver> eventReceiver;
    engine::Ref<engine::Image> screenTouchArea;
    engine::Ref<engine::Button> zabutonButton;
    engine::Ref<engine::Button> exitButton;
    engine::Ref<engine::GameObject> battleStart;
    engine::Ref<engine::GameObject> lose;  // the result panel, for every result
    engine::Ref<engine::GameObject> win;   // the overlay a win adds
    engine::Ref<engine::GameObject> waitingOthers;
    engine::Ref<engine::GameObject> rankupAnimation;
    engine::Ref<engine::Text> scoreNumLabel;
    engine::Ref<engine::Button> buttonToTitle;
    engine::Ref<ObjectReferences> confirmExitRefs;

    std::unique_ptr<BattlePresenter> presenter;
    engine::ReactiveProperty<bool> isPaused{true};
    ResultKind resultKind = ResultKind::None;
    int shownRank = 0;

    Battle2View();
    ~Battle2View() override;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) { isPaused.SetValue(paused); }
    void OnApplicationFocus(bool focused) { isPaused.SetValue(!focused); }

    // Only the first result call of the three is shown; later ones do nothing.
    void ShowWin();
    void ShowLose();
    void ShowExit();
    virtual void ChangeRankIcon(int rank, bool flash);
    virtual void ShowRankupFx(int rank);
    virtual void FlashScoreLabel() {}

    bool IsInBattle() const { return resultKind == ResultKind::None; }
    bool IsDisplayingWin() const;

private:
    void ShowResult(ResultKind kind);
    engine::Task<> PlayBattleStart(engine::CancellationToken token);
    engine::Task<> PlayResult(ResultKind kind, engine::CancellationToken token);
};

}  // namespace game
