/*
 * Creates the title's presenter, mirrors pause and focus events into `isPaused`, loads the shared
 * screenshot and runs the purchase dialog. Awake has to run before Start, which uses the presenter
 * that Awake creates. The screenshot is read by a coroutine that keeps its HTTP client in the view
 * until the reply is there. OnDestroy gives back the application listeners and the registered
 * texture name.
 */
#include "game/title/Start2View.h"

#include "game/core/CommonExtensions.h"
#include "game/core/ObjectReferences.h"
#include "game/core/ScreenShotUtility.h"
#include "game/online/GamePlayerStatus.h"
#include "game/title/StartEventReceiver.h"
#include "game/title/TitlePresenter.h"

#include "engine/async/LifetimeCancellation.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/net/http/HttpClient.h"
#include "engine/render/NamedTextures.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>

namespace game {
namespace {

using engine::Debug;

// Turns a missing component into an exception that names the part, so the dialog never opens with
// one of its buttons lacking.
engine::Button& DialogButton(ObjectReferences& dialog, const char* name) {
    auto* button = dialog.TakeComponent<engine::Button>(name);
    if (!button) {
        throw std::runtime_error(std::string("the flag purchase dialog's part '") + name +
                                 "' is not a button");
    }
    return *button;
}

}  // namespace

// Defined here because the header only forward-declares TitlePresenter and HttpClient, and the
// unique_ptr members need the complete types to delete them.
Start2View::Start2View() = default;
Start2View::~Start2View() = default;

void Start2View::Awake() {
    titlePresenter = std::make_unique<TitlePresenter>(*this);
    if (engine::Engine* engine = engine::Engine::TryCurrent()) {
        eventReceiver =
            engine::Ref<StartEventReceiver>(engine->FindFirstObjectOfType<StartEventReceiver>());
    }
    if (ObjectReferences* settings = settingRefs.Get()) {
        settings->GetGameObject().SetActive(false);
    }
    if (engine::GameObject* share = shareContainer.Get()) {
        share->SetActive(false);
    }
    // The listeners capture a Ref instead of `this`, so a notice that arrives after the view is
    // gone does nothing.
    engine::Ref<Start2View> self(this);
    pauseListener_ = engine::Application::OnPause([self](bool paused) {
        if (self) {
            self->isPaused.SetValue(paused);
        }
    });
    // Focus is the inverse of pause. Both write the same property and the latest event decides;
    // the two states are not combined.
    focusListener_ = engine::Application::OnFocus([self](bool focused) {
        if (self) {
            self->isPaused.SetValue(!focused);
        }
    });
}

void Start2View::Start() {
    titlePresenter->InitializeTitle();
    // Having no screenshot yet is normal; testing for the file keeps that case from being logged
    // as an error.
    if (std::filesystem::exists(ScreenShotUtility::ScreenShotPath())) {
        CommonExtensions::Forget(LoadShareImage(engine::CancelOnDestroy(GetLifetime())));
    }
}

void Start2View::OnDestroy() {
    for (int id : {pauseListener_, focusListener_}) {
        // 0 is the value before Awake has registered a listener, so there is nothing to remove.
        if (id != 0) {
            engine::Application::RemoveListener(id);
        }
    }
    engine::NamedTextures::Unregister(kShareTextureName);
}

engine::Task<> Start2View::LoadShareImage(engine::CancellationToken token) {
    engine::HttpRequest request;
    request.url = "file://" + ScreenShotUtility::ScreenShotPath();
    auto texture = std::make_shared<engine::Texture2D>(4, 4, engine::TextureFormat::RGB24);
    // Bridges the client's callback to co_await: the callback completes the source, and the
    // coroutine resumes with the reply.
    engine::TaskCompletionSource<engine::HttpResponse> loaded;
    shareLoader_ = std::make_unique<engine::HttpClient>(1);
    shareLoader_->Send(request,
                       [loaded](engine::HttpResponse reply) { loaded.TrySetResult(reply); });
    auto loading = loaded.GetTask();
    const engine::HttpResponse reply = co_await loading;
    shareLoader_.reset();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(reply.body.data());
    // A network error short-circuits the decoding, and the same flag then picks the text of the
    // log line.
    if (reply.networkError ||
        !texture->LoadImage(std::span<const std::uint8_t>(bytes, reply.body.size()))) {
        Debug::LogError("!! the shared screenshot could not be shown : {0} : {1}", request.url,
                        reply.networkError ? reply.errorText : "not a picture");
        co_return;
    }
    // The picture is registered under its name before the image refers to it, and the panel is
    // shown last, so it doesn't appear without its picture.
    engine::NamedTextures::Register(kShareTextureName, texture);
    if (engine::RawImage* image = shareImage.Get()) {
        image->texture = kShareTextureName;
    }
    if (engine::GameObject* share = shareContainer.Get()) {
        share->SetActive(true);
    }
}

void Start2View::OpenFlagConfirmationDialog(int price, std::function<void()> onYes,
                                            std::function<void()> onNo) {
    ObjectReferences* dialog = flagConfirmationDialogRefs.Get();
    if (!dialog) {
        throw std::runtime_error("the title has no flag purchase dialog");
    }
    // All three buttons are looked up before the dialog is touched, so a missing one throws while
    // its state is unchanged.
    engine::Button& yes = DialogButton(*dialog, "Button Yes");
    engine::Button& no = DialogButton(*dialog, "Button No");
    engine::Button& back = DialogButton(*dialog, "CloseButton Back");
    const std::int64_t money = GamePlayerStatus::PlayerStatus().Money.Value();
    // Display only, nothing is paid here: with 1000 in hand and a price of 300 the label shows
    // 1000 and, in red, 700.
    if (auto* label = dialog->TakeComponent<engine::Text>("Label money move")) {
        label->SetText(fmt::format("{0}  →  <color=red><b>{1}</b></color>", money, money - price));
    }
    // Hiding ends the buttons of an earlier opening, so only this opening's callbacks run.
    dialog->GetGameObject().SetActive(false);
    dialog->GetGameObject().SetActive(true);
    engine::Ref<ObjectReferences> shown(dialog);
    // Connects one answer to its action until the dialog is hidden. The throttle passes the first
    // click and drops those of the next 20 frames, so a double click runs the action once. An
    // empty action just closes the dialog.
    auto answer = [shown](engine::Observable<engine::Unit> clicks, std::function<void()> action) {
        engine::TakeUntilDisable(clicks, shown->GetLifetime())
            .ThrottleFirstFrame(kButtonThrottleFrames)
            .Subscribe([shown, action](const engine::Unit&) {
                if (action) {
                    action();
                }
                // Tested again because the action has run in between and may have destroyed the
                // dialog. Hiding it here also ends the other answer's subscription.
                if (shown) {
                    shown->GetGameObject().SetActive(false);
                }
            })
            .AddTo(*shown);
    };
    answer(yes.OnClick(), std::move(onYes));
    // No and back are merged before the throttle, so clicking both in quick succession still runs
    // `onNo` once.
    answer(no.OnClick().Merge(back.OnClick()), std::move(onNo));
}

}  // namespace game
