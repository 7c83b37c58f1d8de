#pragma once

#include "game/online/PresenterBase.h"
#include "game/online/Responses.h"
#include "game/title/CharaSelectionData.h"

#include "engine/async/Task.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
}

namespace game {

class FlagItemUIContent;
class ObjectReferences;
class Start2View;
class StartEventReceiver;

// Runs the title screen for its view: on opening, an advertisement when the player comes
// back from a battle with no stamina, then authentication (once per run), the flag list
// (once per run) and the player (every visit); then the menus and the start button, which
// connects and joins a battle within a 12-second watch. Every important reply passes one
// check that turns errors, maintenance and newer client versions into dialogs whose OK quits.
//
// The menus: settings (volume, language, version, the web pages), the choice of model and
// colour, the flag shop (attach an owned flag, buy one with the money the web service keeps)
// and sharing. All their bindings end with the view.
class TitlePresenter : public PresenterBase {
public:
    static constexpr int kButtonThrottleFrames = 20;
    static constexpr int kArrowThrottleFrames = 10;
    static constexpr int kRestoreCharaChoiceFrames = 10;
    // 0..3 the model `kaeru` in its four colours, 4..7 `usagi`.
    static constexpr int kCharaChoiceCount = 8;
    static constexpr float kFlagListBottomMargin = 60.0f;
    // The web service names the flags; a list longer than this shows its first ones.
    static constexpr std::size_t kMaxFlagCells = 120;
    static constexpr float kStartDelaySeconds = 1.0f;
    static constexpr double kConnectWatchSeconds = 12.0;
    static constexpr const char* kAdPlacement = "video";
    static constexpr const char* kBattleSceneName = "Battle2";
    static constexpr const char* kStartSceneName = "Start2";
    static constexpr const char* kShareTextKey = "シェア文言";
    static constexpr const char* kSupportPageJapanese = "https://support.ringout.example/ja/";
    static constexpr const char* kSupportPage = "https://support.ringout.example/";

    explicit TitlePresenter(Start2View& view);
    ~TitlePresenter() override;

    void InitializeTitle();
    void OnStartClicked();
    void ShowConnectionErrorDialog();
    void ShowTimeoutDialog();

    // The menus (TitleMenus.cpp).
    void BindMenuButtons();
    void BindSettings();
    void ShareTitle();

    // The choice of model and colour (TitleCharaChoice.cpp).
    void BindCharaSelection();
    int CharaChoiceIndex() const { return charaChoiceIndex_; }

    // The flag shop (TitleFlagShop.cpp).
    void BuildFlagList();
    void RefreshFlagList();
    // Buys the flag; on success the player, the owned flags and the cells are as the web
    // service now has them. A refusal ends in the network error dialog and changes nothing.
    engine::Task<bool> PurchaseFlagAsync(int flagId, engine::CancellationToken token);
    // One cell per flag of the master list, in list order.
    const std::vector<engine::Ref<FlagItemUIContent>>& FlagItems() const { return flagItems_; }

private:
    StartEventReceiver* Receiver() const;
    void ShowAdvertisementThenStartup();
    void StartStartup();
    engine::Task<> RunStartupAsync(engine::CancellationToken token);
    // The start-up up to the point where the screen is handed to the player; false when it
    // stopped at a dialog.
    engine::Task<bool> StartupStepsAsync(engine::CancellationToken token);
    void BindStartButtonAndNickname();
    void SetStartControlsInteractable(bool interactable);
    void OnConnectWatchEnded(std::exception_ptr error);

    // Clicks of `button` until the view goes, at most one per `frames` rendered frames; the
    // button tap sound plays before `handler`.
    void OnClicks(engine::Button& button, int frames, std::function<void()> handler);
    // The share button plays no tap: the share sheet that opens is answer enough.
    void BindShareButton();
    static void PlayTapSound();

    void ApplyCharaChoice();
    void RestoreCharaChoice();

    void FitFlagListHeight();
    void OnAttachingFlagChanged(int flagId);
    void OnFlagItemClicked(FlagItemUIContent& cell);
    // Every flag below 200, and every flag the player has bought.
    static bool IsOwned(int flagId);

    // Each ends with `token`, so nothing of a title that has gone answers in a later scene.
    static engine::Task<bool> AuthenticateAsync(engine::CancellationToken token);
    static engine::Task<> FetchAllFlagsAsync(engine::CancellationToken token);
    static engine::Task<bool> FetchPlayerAsync(engine::CancellationToken token);
    // The player, its flags, and its money and attached flag, as the reply has them.
    static void TakePlayer(const PlayerMeResponse& reply);
    static engine::Task<std::string> FetchStoreUrlAsync(engine::CancellationToken token);
    static engine::Task<bool> CheckResponseAsync(ReponseBase response,
                                                 engine::CancellationToken token);
    static void ShowNetworkErrorDialog();

    Start2View& view_;
    CharaSelectionData charaSelection_;
    int charaChoiceIndex_ = 0;
    std::vector<engine::Ref<FlagItemUIContent>> flagItems_;
    // The flag id last marked as attached.
    int markedFlagId_ = 0;
};

}  // namespace game
