/*
 * Drives the battle screen's panels. Awake creates the presenter and puts the widgets in their
 * opening state, Start hands the flow to the presenter, and the win, lose and exit calls all meet
 * in ShowResult. Start relies on Awake having run, since it uses the presenter unchecked, while
 * the widget references are tested before use and may be unset.
 */
#include "battle/Battle2View.h"

#include "battle/BattleEventReceiver.h"
#include "battle/BattlePresenter.h"
#include "core/CommonExtensions.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

Battle2View::Battle2View() = default;
Battle2View::~Battle2View() = default;

void Battle2View::Awake() {
    presenter = std::make_unique<BattlePresenter>(*this);
    // A receiver already assigned is kept; the search is only a fallback, and without a current
    // engine the reference stays empty.
    if (!eventReceiver) {
        if (engine::Engine* engine = engine::Engine::TryCurrent()) {
            eventReceiver = engine->FindFirstObjectOfType<BattleEventReceiver>();
        }
    }
    for (engine::GameObject* hidden :
         {battleStart.Get(), lose.Get(), win.Get(), waitingOthers.Get(), rankupAnimation.Get()}) {
        if (hidden) {
            hidden->SetActive(false);
        }
    }
    if (engine::Text* label = scoreNumLabel.Get()) {
        label->SetText("0");
    }
    if (engine::Image* cover = screenTouchArea.Get()) {
        cover->color = {0.9f, 0.9f, 0.9f, 1.0f};
    }
}

void Battle2View::Start() {
    presenter->StartBattleFlow();
}

void Battle2View::ShowWin() {
    ShowResult(ResultKind::Win);
}

void Battle2View::ShowLose() {
    ShowResult(ResultKind::Lose);
}

void Battle2View::ShowExit() {
    ShowResult(ResultKind::Exit);
}

void Battle2View::ShowResult(ResultKind kind) {
    // Outside a battle a result call changes nothing, neither the stored kind nor the panels.
    if (!IsInBattle()) {
        return;
    }
    resultKind = kind;
    if (engine::GameObject* button = buttonToTitle ? &buttonToTitle->GetGameObject() : nullptr) {
        button->SetActive(false);
    }
    if (win) {
        win->SetActive(kind == ResultKind::Win);
    }
    if (lose) {
        lose->SetActive(true);
    }
    // The panel's button appears once its animation has shown the score and the money.
    engine::Ref<engine::Button> button = buttonToTitle;
    // The callback holds a Ref and looks the button up again when the delay ends, because the
    // button may be gone by then.
    CommonExtensions::Delay(this, static_cast<float>(kResultButtonDelay), [button] {
        if (engine::Button* b = button.Get()) {
            b->GetGameObject().SetActive(true);
        }
    });
}

void Battle2View::ChangeRankIcon(int rank, bool) {
    // Only the number is recorded here; the second argument is ignored.
    shownRank = rank;
}

void Battle2View::ShowRankupFx(int) {
    // A call while the animation object is already active is ignored.
    if (rankupAnimation && !rankupAnimation->ActiveSelf()) {
        rankupAnimation->SetActive(true);
    }
}

bool Battle2View::IsDisplayingWin() const {
    // This also gives false when the win object is switched on under an inactive parent.
    return win && win->ActiveInHierarchy();
}

}  // namespace game
