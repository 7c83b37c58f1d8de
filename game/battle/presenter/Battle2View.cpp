/*
 * Runs the battle screen's timed visuals, while the presenter, built in Awake and started in
 * Start, decides when they happen. Win, lose and exit meet in ShowResult, which records the kind
 * and starts PlayResult; from then on IsInBattle is false and later results are dropped. The
 * coroutines check their cancellation token after each wait, before they touch the view again.
 * Rank changes share the one sequence in rankIconSeq, which looks up shownRank when it swaps the
 * picture, so the rank may change while it runs.
 */
#include "game/battle/presenter/Battle2View.h"

#include "game/battle/match/BattleEventReceiver.h"
#include "game/battle/presentation/BattleLook.h"
#include "game/battle/presentation/ImageFlash.h"
#include "game/battle/presentation/LinkedTweens.h"
#include "game/battle/presenter/BattlePresenter.h"
#include "game/core/ObjectReferences.h"
#include "game/core/PoolManager.h"
#include "game/online/GamePlayerStatus.h"

#include "engine/anim/AnimComponents.h"
#include "engine/async/Wait.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace game {

// Both are defined here because the unique_ptr member needs the complete BattlePresenter to delete
// it, and the header only forward-declares that class.
Battle2View::Battle2View() = default;
Battle2View::~Battle2View() = default;

void Battle2View::Awake() {
    presenter = std::make_unique<BattlePresenter>(*this);
    // A receiver that was already assigned is kept; the search only fills an empty reference.
    if (!eventReceiver) {
        if (engine::Engine* engine = engine::Engine::TryCurrent()) {
            eventReceiver = engine->FindFirstObjectOfType<BattleEventReceiver>();
        }
    }
    engine::GameObject* rankup = rankupAnimation ? &rankupAnimation->GetGameObject() : nullptr;
    for (engine::GameObject* hidden :
         {battleStart.Get(), lose.Get(), win.Get(), waitingOthers.Get(), rankup}) {
        if (hidden) {
            hidden->SetActive(false);
        }
    }
    if (engine::Text* label = scoreNumLabel.Get()) {
        label->SetText("0");
    }
    // The cover starts opaque and light grey; PlayBattleStart fades it from this colour to
    // transparent white.
    if (engine::Image* cover = screenTouchArea.Get()) {
        cover->color = {0.9f, 0.9f, 0.9f, 1.0f};
    }
}

void Battle2View::Start() {
    presenter->StartBattleFlow();
    PlayBattleStart(RoutineToken()).Forget();
}

// The fade runs beside the coroutine, not inside its waits. Counted from the call, the cover fades
// between 0.2 s and 1.2 s, and the battleStart object shows from 1 s to 4 s.
engine::Task<> Battle2View::PlayBattleStart(engine::CancellationToken token) {
    if (engine::Image* cover = screenTouchArea.Get()) {
        // The tween reads and writes the image on later frames, so it holds a Ref and checks it;
        // the link ends the tween once the image is gone.
        const engine::Ref<engine::Image> ref(cover);
        auto fade = engine::Tweens::To([ref] { return ref ? ref->color : glm::vec4(0.0f); },
                                       [ref](const glm::vec4& c) {
                                           if (engine::Image* image = ref.Get()) {
                                               image->color = c;
                                           }
                                       },
                                       glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), 1.0f);
        fade->SetDelay(0.2f).SetEase(engine::Ease::OutQuad);
        fade->SetLink([ref] { return static_cast<bool>(ref); });
    }
    co_await engine::Wait::Seconds(1.0);
    if (token.IsCancellationRequested()) {
        co_return;
    }
    if (battleStart) {
        battleStart->SetActive(true);
    }
    co_await engine::Wait::Seconds(3.0);
    if (token.IsCancellationRequested()) {
        co_return;
    }
    if (battleStart) {
        battleStart->SetActive(false);
    }
}

void Battle2View::ShowWin() {
    // ShowResult makes the same check, but without this one a win that comes after another result
    // would still fire a cracker.
    if (!IsInBattle()) {
        return;
    }
    ShowResult(ResultKind::Win);
    PoolManager* pools = PoolManager::I();
    if (!pools) {
        return;
    }
    try {
        engine::GameObject* cracker = pools->GetPooled(kCrackerPool);
        engine::Camera* camera = engine::Camera::Main();
        if (cracker && camera) {
            // Only x follows the camera; y and z stay as the pool delivered them.
            glm::vec3 at = cracker->GetTransform().Position();
            at.x = camera->GetTransform().Position().x;
            cracker->GetTransform().SetPosition(at);
        }
    } catch (const std::out_of_range&) {
        // No cracker to spare: the win shows without it.
    }
}

void Battle2View::ShowLose() {
    ShowResult(ResultKind::Lose);
}

void Battle2View::ShowExit() {
    ShowResult(ResultKind::Exit);
}

void Battle2View::ShowResult(ResultKind kind) {
    if (!IsInBattle()) {
        return;
    }
    // Set before the coroutine starts, so a second result call finds IsInBattle false even while
    // the panel is still opening.
    resultKind = kind;
    // Indexed by the enum's value, so the order must follow ResultKind: a new kind needs its name
    // at the same position.
    static constexpr const char* kNames[] = {"none", "win", "lose", "exit"};
    engine::Debug::Log("== ShowResult : {0}", kNames[static_cast<int>(kind)]);
    PlayResult(kind, RoutineToken()).Forget();
}

// Reveals the result in steps. The panel opens at once, the backgrounds follow at 1 s, the caption
// and money icon at 1.3 s, the numbers at 1.6 s and the title button at 1.9 s. The button comes
// last, so the screen cannot be left through it before the numbers are shown.
engine::Task<> Battle2View::PlayResult(ResultKind kind, engine::CancellationToken token) {
    ObjectReferences* parts = lose ? lose->GetComponent<ObjectReferences>() : nullptr;
    // The panel's parts by name; a panel without one of them still shows the rest.
    auto part = [parts](const char* name) -> engine::GameObject* {
        if (!parts) {
            return nullptr;
        }
        try {
            return parts->Take(name);
        } catch (const std::out_of_range&) {
            return nullptr;
        }
    };
    auto show = [&part](const char* name, bool shown) {
        if (engine::GameObject* object = part(name)) {
            object->SetActive(shown);
        }
    };
    if (buttonToTitle) {
        buttonToTitle->GetGameObject().SetActive(false);
    }
    // These are switched off before the panel is activated, so none of them flashes up ahead of
    // its step.
    for (const char* name :
         {"BG score", "Label score caption", "Score Num", "BG money", "Money Icon", "Money Num"}) {
        show(name, false);
    }
    // A win shows neither picture; the win object is switched on instead.
    show("Image make", kind == ResultKind::Lose);
    show("Image taijou", kind == ResultKind::Exit);
    if (win) {
        win->SetActive(kind == ResultKind::Win);
    }
    if (lose) {
        lose->SetActive(true);
    }
    co_await engine::Wait::Seconds(1.0);
    if (token.IsCancellationRequested()) {
        co_return;
    }
    show("BG score", true);
    show("BG money", true);
    co_await engine::Wait::Seconds(0.3);
    if (token.IsCancellationRequested()) {
        co_return;
    }
    show("Label score caption", true);
    show("Money Icon", true);
    co_await engine::Wait::Seconds(0.3);
    if (token.IsCancellationRequested()) {
        co_return;
    }
    // The score is read here and not at the call, so points added during the first 1.6 s are still
    // in the number.
    const int score = GamePlayerStatus::PlayerStatus().score;
    // One unit of money per 100 points, rounded up: 0 gives 0, 1 and 100 give 1, 101 gives 2. The
    // division is done in double because an integer one would drop the fraction that ceil needs.
    const int money = static_cast<int>(std::ceil(static_cast<double>(score) / 100.0));
    if (parts) {
        if (engine::Text* label = parts->TakeComponent<engine::Text>("Score Num")) {
            label->SetText(std::to_string(score));
        }
        if (engine::Text* label = parts->TakeComponent<engine::Text>("Money Num")) {
            label->SetText(std::to_string(money));
        }
    }
    show("Score Num", true);
    show("Money Num", true);
    co_await engine::Wait::Seconds(0.3);
    if (token.IsCancellationRequested()) {
        co_return;
    }
    if (buttonToTitle) {
        buttonToTitle->GetGameObject().SetActive(true);
    }
}

namespace {

// The picture of a rank in a table read at rank - 1; none off the table.
std::string RankPicture(const std::vector<std::string>& table, int rank) {
    // Rank 1 reads entry 0. Rank 0 gives index -1, which fails the range test just as an index
    // equal to the table's size does.
    const int index = rank - 1;
    return index >= 0 && index < static_cast<int>(table.size())
               ? table[static_cast<std::size_t>(index)]
               : std::string();
}

}  // namespace

void Battle2View::ChangeRankIcon(int rank, bool flash) {
    // Stored before the early return, which is how a running change gets its new target. The
    // picture is set at 0.5 s (0.3 out plus 0.2 pause) and once more at the end, 0.8 s, so a rank
    // that arrives at 0.6 s still appears.
    shownRank = rank;
    if (rankIconSeq) {
        return;
    }
    engine::Image* icon = rankIconImage.Get();
    if (!icon) {
        return;
    }
    engine::GameObject& object = icon->GetGameObject();
    // The resting place, size and colour are read only while no change runs. Read in mid-flight,
    // they would become the new resting values and the icon would drift with each change.
    const float x = object.GetTransform().LocalPosition().x;
    const glm::vec3 scale = object.GetTransform().LocalScale();
    const glm::vec4 colour = icon->color;
    glm::vec4 clear = colour;
    clear.w = 0.0f;

    auto seq = engine::Tweens::NewSequence();
    seq->Append(LinkedTweens::LocalX(object, x + kRankIconShift, kRankIconOutSeconds,
                                     engine::Ease::OutCubic));
    seq->Join(LinkedTweens::LocalScale(object, scale * kRankIconOutScale, kRankIconOutSeconds,
                                       engine::Ease::OutCirc));
    seq->Join(LinkedTweens::Color(*icon, clear, kRankIconOutSeconds, engine::Ease::Linear));
    seq->AppendInterval(kRankIconPauseSeconds);
    // The swap falls at the end of the pause, when the icon is fully transparent, so the picture
    // is not seen to jump.
    seq->AppendCallback([this] { ApplyRankIcon(); });
    seq->Append(LinkedTweens::LocalX(object, x, kRankIconBackSeconds, engine::Ease::OutCubic));
    seq->Join(LinkedTweens::LocalScale(object, scale, kRankIconBackSeconds, engine::Ease::OutCirc));
    seq->Join(LinkedTweens::Color(*icon, colour, kRankIconBackSeconds, engine::Ease::Linear));
    seq->OnComplete([this] { FinishRankIcon(); });
    const engine::Ref<Battle2View> self(this);
    // The callbacks above capture the view itself, so the sequence must end with the view.
    seq->SetLink([self] { return static_cast<bool>(self); });
    rankIconSeq = seq;
    // Reached only by a change that starts a sequence; one that merely retargets the running
    // sequence does not flash.
    if (flash) {
        FlashRankLabel();
    }
}

void Battle2View::ApplyRankIcon() {
    if (engine::Image* icon = rankIconImage.Get()) {
        icon->sprite = RankPicture(BattleLook::Current().rankIconImages, shownRank);
    }
}

void Battle2View::FinishRankIcon() {
    // The swap in the pause may have used an older rank, so the picture is set again. Clearing the
    // field afterwards lets the next change start its own sequence.
    ApplyRankIcon();
    rankIconSeq = nullptr;
}

void Battle2View::ShowRankupFx(int rank) {
    if (!rankupAnimation) {
        return;
    }
    engine::GameObject& object = rankupAnimation->GetGameObject();
    // The active object doubles as the busy mark. PlayRankUp clears it when the clip has ended; a
    // rank-up before that is dropped, not queued.
    if (object.ActiveSelf()) {
        return;
    }
    // The number shows once it carries this rank, not the last one's for the first moments.
    if (engine::Image* number = rankNumImage.Get()) {
        number->SetEnabled(false);
    }
    object.SetActive(true);
    PlayRankUp(rank, RoutineToken()).Forget();
}

// Counted from the call, the number appears at 0.6 s, swells to twice its size by 1.2 s, holds
// until 1.8 s and is back to normal at 2.4 s. The number's sequence is not awaited: it is the end
// of the clip that hides the object.
engine::Task<> Battle2View::PlayRankUp(int rank, engine::CancellationToken token) {
    co_await engine::Wait::Seconds(kRankupNumberDelay);
    if (token.IsCancellationRequested()) {
        co_return;
    }
    if (engine::Image* number = rankNumImage.Get()) {
        number->sprite = RankPicture(BattleLook::Current().rankNumImages, rank);
        number->SetEnabled(true);
        engine::GameObject& object = number->GetGameObject();
        const glm::vec3 scale = object.GetTransform().LocalScale();
        auto seq = engine::Tweens::NewSequence();
        seq->Append(LinkedTweens::LocalScale(object, scale * kRankupNumberScale,
                                             kRankupNumberStepSeconds, engine::Ease::OutElastic));
        seq->AppendInterval(kRankupNumberStepSeconds);
        seq->Append(LinkedTweens::LocalScale(object, scale, kRankupNumberStepSeconds,
                                             engine::Ease::OutBounce));
        const engine::Ref<engine::GameObject> ref(&object);
        seq->SetLink([ref] { return static_cast<bool>(ref); });
    }
    co_await engine::Wait::While([this] { return IsPlayingRankUpFx(); });
    if (token.IsCancellationRequested()) {
        co_return;
    }
    if (rankupAnimation) {
        rankupAnimation->GetGameObject().SetActive(false);
    }
}

bool Battle2View::IsPlayingRankUpFx() const {
    const engine::LegacyAnimationComponent* animation = rankupAnimation.Get();
    // A missing animation counts as not playing, so the wait in PlayRankUp ends instead of lasting
    // forever.
    return animation && animation->IsPlaying(kRankupClip);
}

void Battle2View::FlashScoreLabel() {
    if (engine::Image* flash = scoreFlashImage.Get()) {
        ImageFlash::FlashImage(*flash, scoreFlashSeq);
    }
}

void Battle2View::FlashRankLabel() {
    if (engine::Image* flash = rankFlashImage.Get()) {
        ImageFlash::FlashImage(*flash, rankFlashSeq);
    }
}

bool Battle2View::IsDisplayingWin() const {
    // Asks for the state in the hierarchy, so a win object that is active under an inactive parent
    // does not count as displayed.
    return win && win->ActiveInHierarchy();
}

}  // namespace game
