// The title's flag shop: one cell per flag of the master list, the attached mark, the money
// label, and buying through the purchase confirmation.
#include "game/title/TitlePresenter.h"

#include "game/battle/presentation/FlagItemUIContent.h"
#include "game/core/CommonExtensions.h"
#include "game/core/ObjectReferences.h"
#include "game/online/ApiClient.h"
#include "game/online/ApiPaths.h"
#include "game/online/GamePlayerStatus.h"
#include "game/online/PlayerDataStore.h"
#include "game/title/Start2View.h"
#include "game/title/TitlePart.h"

#include "engine/async/LifetimeCancellation.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/rx/Rx.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace game {

// Ids below kFirstPurchasableFlagId belong to everyone and need no entry in PlayerFlags. Other ids
// are looked up in the list that TakePlayer last stored, so the answer is as fresh as the last
// player reply.
bool TitlePresenter::IsOwned(int flagId) {
    if (flagId < kFirstPurchasableFlagId) {
        return true;
    }
    const auto& owned = PlayerDataStore::I().PlayerFlags;
    return std::any_of(owned.begin(), owned.end(),
                       [flagId](const PlayerFlag& f) { return f.flagId == flagId; });
}

// Runs in the start-up after the player has been fetched, because ownership, money and the
// attached flag are read here. Cells are appended in the order of the master list, so
// flagItems_[i] shows Flags[i]; RefreshFlagList relies on that pairing. A part missing from the
// scene throws, and RunStartupAsync turns that into the network error dialog.
void TitlePresenter::BuildFlagList() {
    ObjectReferences* panel = view_.flagsSelectionRefs.Get();
    if (!panel) {
        throw std::runtime_error("the title has no flag shop");
    }
    engine::GameObject* grid = panel->Take("LayoutGroup");
    if (!grid) {
        throw std::runtime_error("the flag shop has no grid");
    }
    engine::GameObject& cellTemplate =
        TitlePart<FlagItemUIContent>(*panel, "FlagContent").GetGameObject();
    PlayerStatus& status = GamePlayerStatus::PlayerStatus();
    const std::vector<MFlag>& flags = PlayerDataStore::I().Flags;
    // A list that is too long is cut, not refused: the first kMaxFlagCells flags get cells and the
    // rest are only counted in the log.
    if (flags.size() > kMaxFlagCells) {
        engine::Debug::LogWarning("!! the flag list holds {0} flags; the shop shows the first {1}",
                                  flags.size(), kMaxFlagCells);
    }
    for (std::size_t i = 0; i < flags.size() && i < kMaxFlagCells; ++i) {
        const MFlag& flag = flags[i];
        engine::GameObject* made =
            engine::GameObject::Instantiate(cellTemplate, &grid->GetTransform());
        auto* cell = made ? made->GetComponent<FlagItemUIContent>() : nullptr;
        if (!cell) {
            throw std::runtime_error("the flag shop's template cell could not be copied");
        }
        cell->Init(flag, IsOwned(flag.id));
        cell->ShowContent(status);
        flagItems_.emplace_back(cell);
    }
    // The template is hidden only after the loop, so the copies are made from it in its original
    // active state.
    cellTemplate.SetActive(false);

    engine::Ref<ObjectReferences> shop(panel);
    // The height is fitted once, one frame after the shop is first seen active, which gives the
    // grid a frame on screen before PreferredHeight is read. First() ends the polling after that.
    engine::Rx::ObserveEveryValueChanged(
        [shop] { return shop && shop->GetGameObject().ActiveInHierarchy(); })
        .Where([](const bool& shown) { return shown; })
        .First()
        .DelayFrame(1)
        .TakeUntil(view_.GetLifetime().OnDestroyAsObservable())
        .Subscribe([this](const bool&) { FitFlagListHeight(); })
        .AddTo(view_);

    // Two buttons close the shop, and both must exist in the panel.
    for (const char* close : {"Flags CloseButton", "Flags CloseButton Back"}) {
        OnClicks(TitlePart<engine::Button>(*panel, close), kButtonThrottleFrames, [shop] {
            if (shop) {
                shop->GetGameObject().SetActive(false);
            }
        });
    }
    for (const engine::Ref<FlagItemUIContent>& item : flagItems_) {
        if (engine::Button* button = item->contentButton.Get()) {
            // The handler outlives this loop, so it holds its own Ref and tests it at the click.
            engine::Ref<FlagItemUIContent> cell = item;
            OnClicks(*button, kButtonThrottleFrames, [this, cell] {
                if (cell) {
                    OnFlagItemClicked(*cell);
                }
            });
        }
    }

    engine::Ref<engine::Text> money(&TitlePart<engine::Text>(*panel, "Label player money"));
    status.Money.AsObservable()
        .TakeUntil(view_.GetLifetime().OnDestroyAsObservable())
        .Subscribe([money](const int& amount) {
            if (money) {
                money->SetText(FlagItemUIContent::FormatMoney(amount));
            }
        })
        .AddTo(view_);

    // Set before subscribing, so that the first notification already has a previous id to compare
    // with.
    markedFlagId_ = status.AttachingFlag.Value();
    status.AttachingFlag.AsObservable()
        .TakeUntil(view_.GetLifetime().OnDestroyAsObservable())
        .Subscribe([this](const int& flagId) { OnAttachingFlagChanged(flagId); })
        .AddTo(view_);
}

// Keeps the content's width and replaces its height with the grid's preferred height plus the
// bottom margin.
void TitlePresenter::FitFlagListHeight() {
    ObjectReferences* panel = view_.flagsSelectionRefs.Get();
    if (!panel) {
        return;
    }
    auto& content = TitlePart<engine::RectTransform>(*panel, "Content");
    const auto& grid = TitlePart<engine::GridLayoutGroup>(*panel, "LayoutGroup");
    content.SetSizeDelta({content.sizeDelta.x, grid.PreferredHeight() + kFlagListBottomMargin});
}

// Moves the attached mark from the old cell to the new one. Clearing comes before setting, so a
// notification that repeats the same id ends with the mark drawn, which RefreshFlagList needs.
void TitlePresenter::OnAttachingFlagChanged(int flagId) {
    auto withId = [this](int id) -> FlagItemUIContent* {
        for (const auto& item : flagItems_) {
            if (item && item->Flag().id == id) {
                return item.Get();
            }
        }
        return nullptr;
    };
    if (FlagItemUIContent* previous = withId(markedFlagId_)) {
        previous->UnsetAttached();
    }
    FlagItemUIContent* marked = withId(flagId);
    if (!marked && !flagItems_.empty()) {
        // An attached flag the list lacks: the first cell stands for it, while the player's
        // attached flag itself stays as the service sent it.
        marked = flagItems_.front().Get();
    }
    if (marked) {
        // The id kept is that of the cell that really bears the mark. If flag 9 is attached but
        // has no cell and the first cell is flag 1, markedFlagId_ becomes 1, and the next change
        // clears the right cell. With no cells at all, the received id is kept.
        flagId = marked->Flag().id;
        marked->SetAttached();
    }
    markedFlagId_ = flagId;
}

// An owned flag is attached at once. A flag the player can't afford does nothing beyond the tap
// sound, and any other flag asks for confirmation before it is bought.
void TitlePresenter::OnFlagItemClicked(FlagItemUIContent& cell) {
    const int id = cell.Flag().id;
    PlayerStatus& status = GamePlayerStatus::PlayerStatus();
    if (cell.Acquired()) {
        // The choice stays here; the service hears of it with the next battle's start.
        status.AttachingFlag.SetValue(id);
        return;
    }
    // Having exactly the price is enough: with a price of 100, a balance of 100 opens the dialog
    // and 99 does not.
    if (status.Money.Value() < cell.Flag().requiredMoney) {
        return;
    }
    // The dialog's callback holds a Ref to the view and the flag's id, not this presenter or the
    // cell, since it may run after the title is gone.
    engine::Ref<Start2View> view(&view_);
    view_.OpenFlagConfirmationDialog(
        cell.Flag().requiredMoney,
        [view, id] {
            PlayTapSound();
            if (view) {
                CommonExtensions::Forget(view->titlePresenter->PurchaseFlagAsync(
                    id, engine::CancelOnDestroy(view->GetLifetime())));
            }
        },
        [] { PlayTapSound(); });
}

// Sends the purchase and takes the resulting player from the reply; neither money nor ownership is
// worked out locally. When the result is false, CheckResponseAsync has already opened a dialog and
// the shop stays as it was.
engine::Task<bool> TitlePresenter::PurchaseFlagAsync(int flagId, engine::CancellationToken token) {
    auto request = ApiClient::I().Request<PlayerMeResponse>(
        RequestMethod::Post, ApiPaths::PlayersPurchaseFlag, {{"flagId", std::to_string(flagId)}});
    const PlayerMeResponse reply = co_await request;
    auto checking = CheckResponseAsync(reply, token);
    const bool ok = co_await checking;
    if (ok) {
        // The player must be stored first, because RefreshFlagList asks IsOwned, which reads the
        // stored flags.
        TakePlayer(reply);
        RefreshFlagList();
    }
    co_return ok;
}

// Refills the existing cells in place, pairing cell and flag by index. It therefore needs Flags in
// the order BuildFlagList saw; the shorter of the two lists sets the end.
void TitlePresenter::RefreshFlagList() {
    const std::vector<MFlag>& flags = PlayerDataStore::I().Flags;
    PlayerStatus& status = GamePlayerStatus::PlayerStatus();
    for (std::size_t i = 0; i < flagItems_.size() && i < flags.size(); ++i) {
        if (FlagItemUIContent* cell = flagItems_[i].Get()) {
            cell->Init(flags[i], IsOwned(flags[i].id));
            cell->ShowContent(status);
        }
    }
    // Re-initialising hid every mark; telling the observers again draws it anew.
    status.AttachingFlag.SetValueAndForceNotify(status.AttachingFlag.Value());
}

}  // namespace game
