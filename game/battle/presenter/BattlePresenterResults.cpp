// The battle presenter's scoring, the end of the match for this player and its reports to the
// web service and to analytics.
#include "game/battle/character/Character2.h"
#include "game/battle/match/BattleEventReceiver.h"
#include "game/battle/match/UnitRegistry.h"
#include "game/battle/presentation/StageScorePointsManager.h"
#include "game/battle/presenter/Battle2View.h"
#include "game/battle/presenter/BattlePresenter.h"
#include "game/core/CommonExtensions.h"
#include "game/core/Game.h"
#include "game/core/GameConstants.h"
#include "game/core/RankLadder.h"
#include "game/core/SceneManager.h"
#include "game/online/ApiClient.h"
#include "game/online/ApiPaths.h"
#include "game/online/GamePlayerStatus.h"
#include "game/online/Responses.h"

#include "engine/async/Wait.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/data/Prefs.h"
#include "engine/net/session/NetworkService.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace game {

using engine::Debug;

namespace {

// A peer's rank arrives as object data; one outside the ladder must not turn a penalty into
// a gain or inflate a reward.
int LadderRank(int rank) {
    return RankLadder::Clamp(rank);
}

}  // namespace

// Points fall by 100 for each step of the rank number: a clamped rank of 5 gives 1700 - 500 =
// 1200.
int BattlePresenter::RingOutPoints(int rank) {
    return 1700 - 100 * LadderRank(rank);
}

// Shared by the thrower's reward and the victim's penalty, so both move by the same amount: a
// clamped rank of 5 gives 20 * 12 = 240.
int BattlePresenter::DownPoints(int rank) {
    return 20 * (17 - LadderRank(rank));
}

// Changes the score only for this player's own character, so callers may pass whichever unit the
// points belong to.
void BattlePresenter::AddScore(Character2& chara, int delta) {
    IUnitRegistry* units = Units();
    if (!units || units->OwnChara() != &chara) {
        return;
    }
    int& score = GamePlayerStatus::PlayerStatus().score;
    // The total stops at zero: a score of 100 with a delta of -240 becomes 0, and the remaining
    // 140 are not held against later gains.
    score = std::max(0, score + delta);
    if (engine::Text* label = view.scoreNumLabel.Get()) {
        label->SetText(std::to_string(score));
    }
    view.FlashScoreLabel();
}

void BattlePresenter::ShowScoreOver(Character2& chara, int points) {
    if (StageScorePointsManager* popups = StageScorePointsManager::I()) {
        popups->ShowScore(chara, points);
    }
}

void BattlePresenter::RewardRingOut(Character2& defeater, Character2& loser) {
    const int points = RingOutPoints(loser.playerRank.Value());
    ShowScoreOver(defeater, points);
    AddScore(defeater, points);
}

void BattlePresenter::RewardThrower(Character2& thrower, Character2& victim) {
    const int points = DownPoints(victim.playerRank.Value());
    ShowScoreOver(thrower, points);
    AddScore(thrower, points);
}

// The popup shows the full penalty even when AddScore stops the total at zero.
void BattlePresenter::PenalizeDowned(Character2& victim) {
    const int points = DownPoints(victim.playerRank.Value());
    ShowScoreOver(victim, -points);
    AddScore(victim, -points);
}

// Covers the units already registered and, through OnCharaJoined, those that join later. Each call
// adds new subscriptions, so a second call would handle the same events twice.
void BattlePresenter::BindCharacterResults() {
    IUnitRegistry* units = Units();
    if (!units) {
        return;
    }
    for (Character2* unit : units->Units()) {
        BindResultsOf(*unit);
    }
    units->OnCharaJoined()
        .Subscribe([this](Character2* const& chara) {
            if (chara) {
                BindResultsOf(*chara);
            }
        })
        .AddTo(view);
}

// The handlers keep the unit as a Ref and test it on each event instead of trusting the reference
// passed in here to stay valid.
void BattlePresenter::BindResultsOf(Character2& chara) {
    const engine::Ref<Character2> ref(&chara);
    auto destroyed = chara.GetLifetime().OnDestroyAsObservable();
    // The order in this handler matters. UpdatePlayerRank runs before RewardRingOut, so the points
    // use the rank the loser has after that call. The reward comes before CheckBattleEnd, because
    // a win found there starts ExitSequence, which puts the current score in the end report.
    chara.onOutStageArea.AsObservable()
        .TakeUntil(destroyed)
        .Where([this](Character2* const&) { return view.IsInBattle(); })
        .Subscribe([this, ref](Character2* const& defeater) {
            Character2* loser = ref.Get();
            if (!loser) {
                return;
            }
            if (IUnitRegistry* units = Units()) {
                units->UpdatePlayerRank(defeater, loser);
            }
            if (defeater) {
                RewardRingOut(*defeater, *loser);
                defeater->AddWin();
            }
            CheckBattleEnd();
        })
        .AddTo(view);
    // A unit can also go without a ring-out, and that too may leave a single one standing.
    destroyed
        .Subscribe([this](const engine::Unit&) {
            if (view.IsInBattle()) {
                CheckBattleEnd();
            }
        })
        .AddTo(view);
    // Downs of a unit that has already lost are filtered out. A thrower is rewarded if there is
    // one; the victim pays either way.
    chara.onDowned.AsObservable()
        .TakeUntil(destroyed)
        .Where([ref](const engine::Unit&) { return ref && !ref->IsLose(); })
        .Subscribe([this, ref](const engine::Unit&) {
            Character2* victim = ref.Get();
            if (!victim) {
                return;
            }
            if (Character2* thrower = victim->GetThrowerChara()) {
                RewardThrower(*thrower, *victim);
            }
            PenalizeDowned(*victim);
        })
        .AddTo(view);
}

// Ends the battle when exactly one unit is left standing; with none or several it does nothing.
void BattlePresenter::CheckBattleEnd() {
    IUnitRegistry* units = Units();
    if (!units) {
        return;
    }
    int standing = 0;
    Character2* first = nullptr;
    for (Character2* unit : units->Units()) {
        // A unit queued for destruction may still be listed in the registry, so it is skipped here
        // along with null entries and losers.
        if (!unit || unit->GetGameObject().IsDestroyQueued() || unit->IsLose()) {
            continue;
        }
        if (!first) {
            first = unit;
        }
        ++standing;
    }
    if (standing != 1) {
        return;
    }
    if (first == units->OwnChara()) {
        view.ShowWin();
        ExitSequence();
    }
    // The channel is closed whichever unit is the last one, not just when it is this player's.
    if (BattleEventReceiver* receiver = view.eventReceiver.Get()) {
        receiver->CloseChannel();
    }
}

void BattlePresenter::LoseSequence() {
    view.ShowLose();
    SendPlayerResult();
    ExitSequence();
}

void BattlePresenter::ExitConfirmedSequence() {
    view.ShowExit();
    SendPlayerResult();
    ExitSequence();
}

void BattlePresenter::SendPlayerResult() {
    // A lose followed by an exit (or the reverse) is still one result of one battle.
    if (resultSent_) {
        return;
    }
    resultSent_ = true;
    engine::Analytics::Instance().CustomEvent(
        kResultEvent,
        {{"defeatCountOn1Game", model.defeatCount},
         {"gameStartCountFromAppLaunch", GamePlayerStatus::PlayerStatus().gameStartCount}});
}

// Losing, leaving and winning all lead here. isExiting lets only the first call through, so the
// end report, the button subscription and the timer are each started once.
void BattlePresenter::ExitSequence() {
    Debug::Log("== ExitSequence.");
    if (isExiting) {
        return;
    }
    isExiting = true;
    // Not awaited: the exit goes on whether or not the server answers.
    CommonExtensions::Forget(SendBattleEndApiAsync());
    // The empty error handler swallows an error from the click stream; the timer leads out even
    // without a click or a button.
    if (engine::Button* button = view.buttonToTitle.Get()) {
        button->OnClick()
            .First()
            .Subscribe([this](const engine::Unit&) { LeaveChannelAndGoTitle(); },
                       [](std::exception_ptr) {})
            .AddTo(view);
    }
    ExitTimer(view.RoutineToken()).Forget();
}

engine::Task<> BattlePresenter::ExitTimer(engine::CancellationToken) {
    // Counts down frame by frame, so the exit comes on the first frame at or past the limit.
    double timer = Game::IsHeadless() ? kHeadlessExitSeconds : kExitSeconds;
    while (timer > 0.0) {
        co_await engine::Wait::NextFrame();
        timer -= engine::Time::DeltaTime();
    }
    LeaveChannelAndGoTitle();
}

void BattlePresenter::LeaveChannelAndGoTitle() {
    Debug::Log("== LeaveChannelAndGoTitle.");
    // The button and the timer both end here; the channel is left (or the title loaded) once.
    if (leftChannel_) {
        return;
    }
    leftChannel_ = true;
    engine::RealtimeClient& client = engine::NetworkService::Current().Client();
    // While connected, this only asks to leave the channel and loads no scene itself; the title is
    // loaded here only when there is no connection.
    if (client.IsConnected()) {
        client.LeaveChannel(static_cast<engine::ChannelId>(Game::channelId));
        return;
    }
    auto args = std::make_shared<SceneArgsMap>();
    (*args)["retry"] = true;
    SceneManager::ChangeScene("Start2", args);
}

engine::Task<> BattlePresenter::SendBattleStartApiAsync(std::string nickname) {
    Debug::Log("== SendBattleStartApiAsync : {0}", nickname);
    // The name is the one given, else the stored one, else a new guest name. The guest name is
    // stored so that later calls without a nickname reuse it; a nickname passed in is not stored
    // here.
    std::string name = nickname;
    if (name.empty()) {
        name = engine::Prefs::GetString(kNicknameTmpKey, "");
        if (name.empty()) {
            name = GameConstants::MakeGuestNickname();
            engine::Prefs::SetString(kNicknameTmpKey, name);
        }
    }
    ApiClient::Form form{
        {"nickname", name},
        {"flagId", std::to_string(GamePlayerStatus::PlayerStatus().AttachingFlag.Value())}};
    auto request = ApiClient::I().Request<NoContentResponse>(RequestMethod::Post,
                                                             ApiPaths::PlayersStart, form);
    NoContentResponse reply = co_await request;
    if (reply.IsError()) {
        Debug::LogError("{0}", reply.error);
    }
}

engine::Task<> BattlePresenter::SendBattleEndApiAsync() {
    ApiClient::Form form{{"score", std::to_string(GamePlayerStatus::PlayerStatus().score)}};
    auto request =
        ApiClient::I().Request<NoContentResponse>(RequestMethod::Post, ApiPaths::PlayersEnd, form);
    NoContentResponse reply = co_await request;
    if (reply.IsError()) {
        Debug::LogError("{0}", reply.error);
    }
}

}  // namespace game
