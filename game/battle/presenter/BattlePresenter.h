#pragma once

#include "game/battle/presenter/BattleModel.h"
#include "game/core/RankLadder.h"
#include "game/online/PresenterBase.h"

#include "engine/async/Task.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class Camera;
}

namespace game {

class Battle2View;
class CPlayer;
class Character2;
class IUnitRegistry;
class PoolManager;
class SoundManager;

// Runs the battle for this client's player: it waits for the own character and room player,
// turns taps, flicks, buttons and the space key into their actions, keeps the waiting
// indicator and the rank icon current, scores every character's ring-outs and downs (only the
// own character's points count), ends the match with a win, a lose or an exit, and reports the
// start and the end to the web service.
class BattlePresenter : public PresenterBase {
public:
    enum class PressState : int { Idle = 0, Pressed = 1 };

    static constexpr float kReferenceSize = 720.0f;
    static constexpr float kFlickThreshold = 24.0f;
    static constexpr double kFlickWindow = 0.3;
    static constexpr int kButtonFrames = 15;
    static constexpr int kDialogFrames = 20;
    static constexpr float kTapRayDistance = 30.0f;
    static constexpr float kTapSoundSeconds = 0.2f;
    static constexpr const char* kTapSound = "sfx_tap";
    static constexpr const char* kTapFxPool = "TapFx";
    static constexpr double kFirstScreenshotSeconds = 3.0;
    static constexpr double kScreenshotPeriod = 15.0;
    static constexpr double kExitSeconds = 10.0;
    static constexpr double kHeadlessExitSeconds = 3.0;
    static constexpr const char* kNicknameTmpKey = "nicknameTmp";
    static constexpr const char* kResultEvent = "PlayerResult";

    explicit BattlePresenter(Battle2View& view);

    Battle2View& view;
    BattleModel model;
    bool isExiting = false;
    PressState touchState = PressState::Idle;

    // Starts the start flow and returns at once.
    void StartBattleFlow();

    void BindScreenTouch(Character2& chara);
    void BindExitDialog();
    void BindWaitingOthers();
    void BindCharacterResults();

    // Points of the three rules for a sufferer of rank `rank`; ranks outside 1..16 count as
    // the nearest of the two.
    static int RingOutPoints(int rank);
    static int DownPoints(int rank);
    void AddScore(Character2& chara, int delta);
    void RewardRingOut(Character2& defeater, Character2& loser);
    void RewardThrower(Character2& thrower, Character2& victim);
    void PenalizeDowned(Character2& victim);

    void CheckBattleEnd();
    // The own ring-out and the confirmed exit.
    void LoseSequence();
    void ExitConfirmedSequence();
    void SendPlayerResult();
    void ExitSequence();
    void LeaveChannelAndGoTitle();

    engine::Task<> SendBattleStartApiAsync(std::string nickname);
    engine::Task<> SendBattleEndApiAsync();

    // The registry the presenter reads: the battle's unit manager, else the scene's first.
    static IUnitRegistry* Units();

private:
    engine::Task<> StartFlow(engine::CancellationToken token);
    engine::Task<> ExitTimer(engine::CancellationToken token);
    void TapAction(Character2& chara, glm::vec2 screenPosition);
    void PlayTapSound();
    void UpdateWaitingOthers();
    void WatchForWaiting(Character2& chara);
    void BindResultsOf(Character2& chara);
    void ShowScoreOver(Character2& chara, int points);

    engine::Ref<Character2> ownChara_;
    engine::Ref<CPlayer> ownPlayer_;
    int lastRank_ = RankLadder::kLowest;
    bool resultSent_ = false;
    bool leftChannel_ = false;
};

}  // namespace game
