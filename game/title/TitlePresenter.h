#pragma once

#include "game/online/PresenterBase.h"
#include "game/online/Responses.h"

#include "engine/async/Task.h"

#include <exception>
#include <string>

namespace game {

class Start2View;
class StartEventReceiver;

// Runs the title screen for its view: on opening, an advertisement when the player comes
// back from a battle with no stamina, then authentication (once per run), the flag list
// (once per run) and the player (every visit); then the start button, which connects and
// joins a battle within a 12-second watch. Every important reply passes one check that turns
// errors, maintenance and newer client versions into dialogs whose OK quits.
class TitlePresenter : public PresenterBase {
public:
    static constexpr int kButtonThrottleFrames = 20;
    static constexpr float kStartDelaySeconds = 1.0f;
    static constexpr double kConnectWatchSeconds = 12.0;
    static constexpr const char* kAdPlacement = "video";
    static constexpr const char* kBattleSceneName = "Battle2";
    static constexpr const char* kStartSceneName = "Start2";

    explicit TitlePresenter(Start2View& view);

    void InitializeTitle();
    void OnStartClicked();
    void ShowConnectionErrorDialog();
    void ShowTimeoutDialog();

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

    // Each ends with `token`, so nothing of a title that has gone answers in a later scene.
    static engine::Task<bool> AuthenticateAsync(engine::CancellationToken token);
    static engine::Task<> FetchAllFlagsAsync(engine::CancellationToken token);
    static engine::Task<bool> FetchPlayerAsync(engine::CancellationToken token);
    static engine::Task<std::string> FetchStoreUrlAsync(engine::CancellationToken token);
    static engine::Task<bool> CheckResponseAsync(ReponseBase response,
                                                 engine::CancellationToken token);
    static void ShowNetworkErrorDialog();

    Start2View& view_;
};

}  // namespace game
