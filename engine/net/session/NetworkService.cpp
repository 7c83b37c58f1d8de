#include "engine/net/session/NetworkService.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/session/NetworkView.h"

namespace engine {

NetworkService::NetworkService() : client_(std::make_unique<RealtimeClient>()) {
    client_->SetSceneLoader([this](const std::string& sceneName) {
        loadDone_ = false;
        releaseAfterFirstFrame_ = true;
        Engine::Current().LoadScene(sceneName)->OnCompleted([this](const AsyncOperation&) {
            // Even a failed load lets the messages go: holding them for good would stall the
            // connection; the game sees the failure in the log and in the active scene.
            loadDone_ = true;
        });
    });
}

NetworkService::~NetworkService() {
}

NetworkService& NetworkService::Current() { return Engine::Current().Module<NetworkService>(); }

void NetworkService::AfterUpdate() {
    // The scene loads at the start of a frame and its objects start before that frame's
    // updates, so by now the new scene has run its first Start and Update.
    if (releaseAfterFirstFrame_ && loadDone_) {
        releaseAfterFirstFrame_ = false;
        client_->SceneStarted();
    }
}

NetworkView& NetworkService::Attach(GameObject& object, NetworkObject network) {
    NetworkView* view = object.GetComponent<NetworkView>();
    if (!view) {
        view = object.AddComponent<NetworkView>();
    }
    view->network_ = network;
    Ref<GameObject> handle(&object);
    network.OnDestroyed([handle] {
        if (handle) {
            handle->Destroy();
        }
    });
    return *view;
}

void NetworkView::OnDestroy() { network_ = NetworkObject(); }

}  // namespace engine
