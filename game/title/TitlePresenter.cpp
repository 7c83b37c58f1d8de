/*
 * Runs the title from its opening to the start of a battle. InitializeTitle binds what needs no
 * service and launches the start-up, after an advertisement in one case; the start-up then
 * authenticates, fetches the player, builds the shop and finally opens the start controls. Replies
 * with a player go through CheckResponseAsync, which opens the dialog for a refusal, and then
 * TakePlayer, which updates the shared stores. A start click passes the chosen model on as scene
 * arguments and either joins online, watched for failure, or changes the scene directly.
 * Subscriptions and tokens are tied to the view, while callbacks that may outlive it hold a Ref
 * and test it.
 */
#include "game/title/TitlePresenter.h"

#include "game/battle/character/Character2.h"
#include "game/battle/presentation/FlagItemUIContent.h"
#include "game/core/CommonDialogs.h"
#include "game/core/CommonExtensions.h"
#include "game/core/Game.h"
#include "game/core/GameConstants.h"
#include "game/core/ObjectReferences.h"
#include "game/core/SceneManager.h"
#include "game/core/SoundManager.h"
#include "game/online/ApiClient.h"
#include "game/online/ApiPaths.h"
#include "game/online/DialogTexts.h"
#include "game/online/GamePlayerStatus.h"
#include "game/online/Nickname.h"
#include "game/online/PlayerDataStore.h"
#include "game/title/CharaSelectionContainer.h"
#include "game/title/Start2View.h"
#include "game/title/StartEventReceiver.h"

#include "engine/async/LifetimeCancellation.h"
#include "engine/async/Wait.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/data/Prefs.h"
#include "engine/platform/VideoAds.h"
#include "engine/rx/ExceptionText.h"
#include "engine/rx/RxErrors.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

#include <any>

namespace game {
namespace {

using engine::Debug;

// An argument of the wrong type is logged and counts as false, so a mistaken caller costs the
// player the advertisement and not the title.
bool RetryArgument() {
    try {
        return SceneManager::GetSceneArgs<bool>("retry", false);
    } catch (const std::bad_any_cast&) {
        Debug::LogError("!! the scene argument \"retry\" is not a bool");
        return false;
    }
}

}  // namespace

TitlePresenter::TitlePresenter(Start2View& view) : view_(view) {}
TitlePresenter::~TitlePresenter() = default;

// May be null, so callers test the result before using it.
StartEventReceiver* TitlePresenter::Receiver() const {
    return view_.eventReceiver.Get();
}

void TitlePresenter::InitializeTitle() {
    const int stamina = GamePlayerStatus::PlayerStatus().GetCurrentStamina();
    const bool retry = RetryArgument();
    // Both conditions are needed: stamina 0 with a retry leads to the advertisement, while stamina
    // 0 on an ordinary visit, or stamina 1 on a retry, goes straight to the start-up.
    if (stamina < 1 && retry) {
        ShowAdvertisementThenStartup();
    } else {
        StartStartup();
    }
    if (engine::InputField* field = view_.inputField.Get()) {
        // The name can't be edited until BindStartButtonAndNickname has loaded the stored one and
        // unlocked the field.
        field->interactable = false;
    }
    BindSettings();
    BindCharaSelection();
    BindShareButton();
    // Skip(1) drops the first value, the state at binding time, so only real changes count. On a
    // return from pause the music is started again, but only if it is not already playing.
    view_.isPaused.AsObservable()
        .DistinctUntilChanged()
        .Skip(1)
        .Subscribe([](const bool& paused) {
            SoundManager* sound = SoundManager::I();
            if (!paused && sound && !SoundManager::IsBgmPlaying()) {
                sound->PlayBGM();
            }
        })
        .AddTo(view_);
    Debug::Log("*** Current Stamina : {0}", stamina);
}

// The advertisement never blocks the title: when ads are off or none is ready, the start-up begins
// at once.
void TitlePresenter::ShowAdvertisementThenStartup() {
    engine::VideoAds& ads = engine::VideoAds::Instance();
    if (!Game::adsEnabled || !ads.IsReady(kAdPlacement)) {
        StartStartup();
        return;
    }
    // The result may arrive after the view is gone, so the callback reaches the presenter through
    // a tested Ref.
    engine::Ref<Start2View> view(&view_);
    ads.Show(kAdPlacement, [view](engine::AdResult result) {
        switch (result) {
            case engine::AdResult::Failed:
                Debug::LogError("The ad failed to be shown.");
                break;
            case engine::AdResult::Skipped:
                Debug::Log("The ad was skipped before reaching the end.");
                break;
            case engine::AdResult::Finished:
                Debug::Log("The ad was successfully shown.");
                break;
        }
        // Failed, skipped and finished all lead here; the result only changes what is logged.
        if (view) {
            view->titlePresenter->StartStartup();
        }
    });
}

// Nobody awaits the start-up, so RunStartupAsync has to handle its exceptions itself. The token is
// cancelled when the view is destroyed.
void TitlePresenter::StartStartup() {
    RunStartupAsync(engine::CancelOnDestroy(view_.GetLifetime())).Forget();
}

// Catches whatever a step throws, scene faults from BuildFlagList included. The bool of
// StartupStepsAsync is dropped on purpose: a step that returns false has already had its dialog
// opened by CheckResponseAsync.
engine::Task<> TitlePresenter::RunStartupAsync(engine::CancellationToken token) {
    bool unreadable = false;
    try {
        auto steps = StartupStepsAsync(token);
        co_await steps;
    } catch (const std::exception& e) {
        // A reply that can't be read leaves the client not knowing where it stands: the
        // player gets the network error, never a cover that stays for good.
        Debug::LogException(e.what());
        unreadable = true;
    }
    if (unreadable) {
        ShowNetworkErrorDialog();
    }
}

// The order matters: authentication precedes the other requests, the player precedes the flag list
// that reads it, and the start button is bound last. An early false leaves the loader active
// beneath the dialog.
engine::Task<bool> TitlePresenter::StartupStepsAsync(engine::CancellationToken token) {
    if (engine::GameObject* loader = view_.loader.Get()) {
        loader->SetActive(true);
    }
    // Game::isAuthenticated outlives the scene, so a later visit to the title skips authentication
    // and the master flag list and fetches only the player.
    if (!Game::isAuthenticated) {
        auto authenticating = AuthenticateAsync(token);
        Game::isAuthenticated = co_await authenticating;
        if (!Game::isAuthenticated) {
            Debug::LogError("auth failed.");
            co_return false;
        }
        auto fetchingFlags = FetchAllFlagsAsync(token);
        co_await fetchingFlags;
    }
    auto fetchingPlayer = FetchPlayerAsync(token);
    if (!co_await fetchingPlayer) {
        co_return false;
    }
    BuildFlagList();
    BindMenuButtons();
    // The start button stays unbound while an old connection is closing, so a new join can't
    // overlap it. The receiver limits this wait to five seconds.
    if (StartEventReceiver* receiver = Receiver()) {
        auto disconnecting = receiver->WaitWhileDisconnecting(token);
        co_await disconnecting;
    }
    if (engine::GameObject* loader = view_.loader.Get()) {
        loader->SetActive(false);
        // The loader is handed over only now; during the start-up it is switched by hand and
        // covers the whole sequence, not single requests.
        ApiClient::I().SetLoadingIndicator(loader);
    }
    BindStartButtonAndNickname();
    co_return true;
}

void TitlePresenter::BindStartButtonAndNickname() {
    if (engine::Button* button = view_.startButton.Get()) {
        button->OnClickThrottled(kButtonThrottleFrames)
            .TakeUntil(view_.GetLifetime().OnDestroyAsObservable())
            .Subscribe([this](const engine::Unit&) { OnStartClicked(); })
            .AddTo(view_);
    }
    if (engine::InputField* field = view_.inputField.Get()) {
        field->interactable = true;
        // Set without a notification, as the stored name is only being shown.
        field->SetTextWithoutNotify(engine::Prefs::GetString(GameConstants::nicknameKey, ""));
        field->OnEndEdit()
            .Subscribe([field = engine::Ref<engine::InputField>(field)](const std::string& text) {
                Debug::Log("inputField.onEndEdit : {0}", text);
                // A name the service would refuse is cut to what it takes before it is kept.
                const std::string fitted = FitNickname(text, ApiClient::I().MaxNicknameLength());
                // The field is rewritten when the name was cut, so that the player sees exactly
                // what is stored.
                if (fitted != text && field) {
                    field->SetTextWithoutNotify(fitted);
                }
                engine::Prefs::SetString(GameConstants::nicknameKey, fitted);
            })
            .AddTo(view_);
    }
}

// Button and field are locked and unlocked together; a missing one is skipped.
void TitlePresenter::SetStartControlsInteractable(bool interactable) {
    if (engine::Button* button = view_.startButton.Get()) {
        button->interactable = interactable;
    }
    if (engine::InputField* field = view_.inputField.Get()) {
        field->interactable = interactable;
    }
}

// Collects the model's name and colour as scene arguments, then starts online or offline after the
// same short delay.
void TitlePresenter::OnStartClicked() {
    Debug::Log("!! startbutton clicked.");
    auto args = std::make_shared<SceneArgsMap>();
    // These defaults are used when no model is active, so a start is still possible; the case is
    // logged as an error.
    std::string prefabName = "Kaeru";
    int materialIndex = 0;
    const CharaSelectionContainer* choice = CharaSelectionContainer::I();
    if (Character2* shown = choice ? choice->activeChara() : nullptr) {
        prefabName = shown->GetGameObject().Name();
        materialIndex = choice->selectedMaterialNum;
    } else {
        Debug::LogError("!! the title shows no character to choose; starting with {0}", prefabName);
    }
    (*args)["prefabName"] = prefabName;
    (*args)["materialIndex"] = materialIndex;
    if (Game::isOnline) {
        // Online, the join loads the battle scene, not this method, so the arguments are left with
        // SceneManager beforehand. Offline they travel with ChangeScene.
        SceneManager::SetSceneArgs(args);
        engine::Ref<StartEventReceiver> receiver(Receiver());
        CommonExtensions::Delay(&view_, kStartDelaySeconds, [receiver] {
            if (receiver) {
                receiver->ConnectAndJoinChannel();
            }
        });
        // Prevents a second start while this one is under way. The controls are unlocked again
        // only when the watch below reports a failure.
        SetStartControlsInteractable(false);
        // Watches the attempt for the first of three outcomes: a disconnect, an error, or no
        // signal within kConnectWatchSeconds. Disconnects are turned into text so that both
        // streams can be merged, and Take(1) keeps one failure from opening two dialogs. Unscaled
        // time keeps the limit independent of the game's time scale.
        if (StartEventReceiver* watched = Receiver()) {
            // A successful join changes the scene, which ends the watch with the view.
            watched->onDisconnect.AsObservable()
                .Select([](const engine::Unit&) { return std::string("disconnected"); })
                .Merge(watched->onError.AsObservable())
                .Take(1)
                .Timeout(kConnectWatchSeconds, engine::TimeKind::Unscaled)
                .TakeUntil(view_.GetLifetime().OnDestroyAsObservable())
                .Subscribe(
                    [this](const std::string& what) {
                        Debug::LogError("!! could not start a match: {0}", what);
                        SetStartControlsInteractable(true);
                        ShowConnectionErrorDialog();
                    },
                    [this](std::exception_ptr error) { OnConnectWatchEnded(error); })
                .AddTo(view_);
        }
    } else {
        CommonExtensions::Delay(&view_, kStartDelaySeconds,
                                [args] { SceneManager::ChangeScene(kBattleSceneName, args); });
    }
    // Plays at once in both modes, while the delayed start is still waiting.
    if (SoundManager* sound = SoundManager::I()) {
        sound->PlaySE("ifx_game_start");
    }
}

// An exception_ptr shows its type only when rethrown, hence the try block: a timeout gets its own
// dialog, anything else the connection error. The controls are unlocked in both cases.
void TitlePresenter::OnConnectWatchEnded(std::exception_ptr error) {
    Debug::LogException(engine::ExceptionText(error));
    SetStartControlsInteractable(true);
    try {
        std::rethrow_exception(error);
    } catch (const engine::TimeoutError&) {
        ShowTimeoutDialog();
    } catch (...) {
        ShowConnectionErrorDialog();
    }
}

// Confirming reloads the title scene, so the player can try again. The two dialogs below quit the
// application instead.
void TitlePresenter::ShowConnectionErrorDialog() {
    CommonDialogs::I().OpenOneButtonDialog(DialogTexts::NetworkErrorTitle(),
                                           DialogTexts::NetworkErrorBody(),
                                           [] { SceneManager::ChangeScene(kStartSceneName); });
}

void TitlePresenter::ShowTimeoutDialog() {
    CommonDialogs::I().OpenOneButtonDialog(DialogTexts::NetworkErrorTitle(),
                                           DialogTexts::TimeoutErrorBody(),
                                           [] { engine::Application::Quit(); });
}

void TitlePresenter::ShowNetworkErrorDialog() {
    CommonDialogs::I().OpenOneButtonDialog(DialogTexts::NetworkErrorTitle(),
                                           DialogTexts::NetworkErrorBody(),
                                           [] { engine::Application::Quit(); });
}

// Sends the stored serial id, which is empty on a first run, and keeps the one the service
// returns.
engine::Task<bool> TitlePresenter::AuthenticateAsync(engine::CancellationToken token) {
    const std::string stored = engine::Prefs::GetString(GameConstants::SerialIdKey(), "");
    auto request = ApiClient::I().Request<PlayersAuthResponse>(
        RequestMethod::Post, ApiPaths::PlayersAuth,
        {{"serialId", stored}, {"magic", ApiClient::I().Magic()}});
    const PlayersAuthResponse reply = co_await request;
    auto checking = CheckResponseAsync(reply, token);
    const bool ok = co_await checking;
    // A new id is saved only when none was stored, so an existing one is never overwritten: with
    // "A" stored, a reply carrying "B" changes nothing.
    if (ok && stored.empty() && !reply.serialId.empty()) {
        engine::Prefs::SetString(GameConstants::SerialIdKey(), reply.serialId);
        Debug::Log("Save SerialId.");
    }
    co_return ok;
}

// An error here is logged but does not stop the start-up, which goes on with Flags as it was.
engine::Task<> TitlePresenter::FetchAllFlagsAsync(engine::CancellationToken token) {
    auto request =
        ApiClient::I().Request<AllFlagResponse>(RequestMethod::Get, ApiPaths::PlayersAllFlag);
    const AllFlagResponse reply = co_await request;
    if (reply.IsError()) {
        Debug::LogError("{0}", reply.error);
        co_return;
    }
    PlayerDataStore::I().Flags = reply.arr;
}

engine::Task<bool> TitlePresenter::FetchPlayerAsync(engine::CancellationToken token) {
    auto request =
        ApiClient::I().Request<PlayerMeResponse>(RequestMethod::Get, ApiPaths::PlayersMe);
    const PlayerMeResponse reply = co_await request;
    auto checking = CheckResponseAsync(reply, token);
    const bool ok = co_await checking;
    if (ok) {
        TakePlayer(reply);
    }
    co_return ok;
}

// The player and the owned flags are replaced together. The live status, which drives the money
// label and the attached mark, is updated only when the reply holds a player.
void TitlePresenter::TakePlayer(const PlayerMeResponse& reply) {
    PlayerDataStore& store = PlayerDataStore::I();
    store.CurrentPlayer = reply.player;
    store.PlayerFlags = reply.playerFlags;
    if (reply.player) {
        GamePlayerStatus::PlayerStatus().ApplyPlayer(*reply.player);
    }
}

// The result may be empty after an error; the update dialog then just quits without opening a
// page.
engine::Task<std::string> TitlePresenter::FetchStoreUrlAsync(engine::CancellationToken token) {
    auto request =
        ApiClient::I().Request<StoreUrlResponse>(RequestMethod::Get, ApiPaths::PlayersStoreUrl);
    const StoreUrlResponse reply = co_await request;
    if (reply.IsError()) {
        Debug::LogError("{0}", reply.error);
    }
    co_return reply.storeURLAndroid;
}

// Decides whether the caller may go on. The checks run in the order error, maintenance, new
// version, and the first match opens one dialog and returns false. The response is taken by value,
// so the coroutine has its own copy of the base part across its co_await.
engine::Task<bool> TitlePresenter::CheckResponseAsync(ReponseBase response,
                                                      engine::CancellationToken token) {
    if (response.IsError()) {
        Debug::LogError("{0}", response.error);
        ShowNetworkErrorDialog();
        co_return false;
    }
    if (!response.maintenance.empty()) {
        CommonDialogs::I().OpenOneButtonDialog(DialogTexts::MaintenanceTitle(),
                                               DialogTexts::MaintenanceBody(),
                                               [] { engine::Application::Quit(); });
        co_return false;
    }
    if (response.existsNewVersion) {
        // The address is fetched before the dialog opens, so the button can act on it at once.
        auto fetching = FetchStoreUrlAsync(token);
        const std::string url = co_await fetching;
        CommonDialogs::I().OpenOneButtonDialog(DialogTexts::UpdateTitle(),
                                               DialogTexts::UpdateBody(), [url] {
                                                   if (!url.empty()) {
                                                       engine::Application::OpenURL(url);
                                                   }
                                                   engine::Application::Quit();
                                               });
        co_return false;
    }
    co_return true;
}

}  // namespace game
