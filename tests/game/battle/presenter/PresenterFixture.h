#pragma once

// The battle presenter on a joined channel of a real server on loopback, with a bare client
// as the other player: the view and its widgets, a camera over the stage, the scene's sound
// manager, and the pools of the effects the presenter shows.

#include "tests/game/battle/match/MatchFixture.h"

#include "game/battle/presenter/Battle2View.h"
#include "game/battle/presenter/BattlePresenter.h"
#include "game/core/ObjectReferences.h"
#include "game/core/PoolManager.h"
#include "game/core/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/Prefab.h"
#include "engine/core/Screen.h"
#include "engine/platform/Analytics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"

#include <glm/gtc/quaternion.hpp>

#include <map>
#include <vector>

namespace game::testing {

class RecordingView : public Battle2View {
public:
    std::vector<std::pair<int, bool>> icons;
    std::vector<int> rankups;
    void ChangeRankIcon(int rank, bool flash) override {
        Battle2View::ChangeRankIcon(rank, flash);
        icons.emplace_back(rank, flash);
    }
    void ShowRankupFx(int rank) override { rankups.push_back(rank); }
};

class PresenterFixture : public MatchFixture {
protected:
    // Pools the presenter and the character take from that the shipped scene leaves out.
    static constexpr const char* kExtraPools[] = {BattlePresenter::kTapFxPool, "Ase"};

    void SetUp() override {
        MatchFixture::SetUp();
        engine::UiSystem::Reset();
        engine::UiSystem::Install(engine);
        engine::Screen::SetSize(720, 1280);
        previousAnalytics_ =
            engine::Analytics::SetInstance(std::make_unique<engine::RecordingAnalytics>());
        // Between the battle scene's load and its first Start, so the pool manager prepares
        // these with its own.
        poolHook_ = engine.AddHook(engine::FramePhase::Input, [this] { AddExtraPools(); });
    }
    void TearDown() override {
        engine.RemoveHook(poolHook_);
        engine::Analytics::SetInstance(std::move(previousAnalytics_));
        MatchFixture::TearDown();
        engine::UiSystem::Reset();
    }

    static engine::RecordingAnalytics& Recorded() {
        return static_cast<engine::RecordingAnalytics&>(engine::Analytics::Instance());
    }

    void AddExtraPools() {
        PoolManager* pools = PoolManager::I();
        if (!pools || poolsAdded_ == pools) {
            return;
        }
        poolsAdded_ = pools;
        for (const char* name : kExtraPools) {
            Pool pool;
            pool.objectName = name;
            pool.cloneBase = engine::Prefab::FromJson(
                {{"kind", "prefab"}, {"root", {{"name", name}}}}, std::string("test/") + name);
            pool.cloneNum = 2;
            pools->pools.push_back(std::move(pool));
        }
    }
    // The clones of a pool that are out.
    static std::vector<engine::GameObject*> InUse(const char* pool) {
        std::vector<engine::GameObject*> out;
        if (const Pool* p = PoolManager::I()->Find(pool)) {
            for (const auto& clone : p->objList) {
                if (clone && clone->ActiveSelf()) {
                    out.push_back(clone.Get());
                }
            }
        }
        return out;
    }

    engine::Button* MakeButton(const std::string& name, engine::Transform& parent, glm::vec2 at) {
        engine::RectTransform& rect =
            engine::UiObjects::CreateElement(name, parent, {0, 0}, {0, 0}, {60, 60}, at);
        rect.GetGameObject().AddComponent<engine::Image>();
        return rect.GetGameObject().AddComponent<engine::Button>();
    }

    // The own character, a peer's, the camera over the stage and the view with its widgets.
    void Build() {
        peer_ = &AddPlayingPeer("Taro");
        WithoutSceneView();
        ASSERT_TRUE(JoinAndSettle());
        own = Units().ownChara.Get();
        ASSERT_TRUE(StepUntil([&] {
            other = Units().GetCharaWithOwnerId(peer_->client.OwnPlayerId());
            return other && other->IsIdling() && own->IsIdling();
        }));
        // The presses below are laid out for a camera straight above the ring, not for the
        // scene's own slanted one.
        for (engine::Camera* sceneCamera : engine::Camera::AllCameras()) {
            sceneCamera->SetEnabled(false);
        }
        auto* camObject = engine::GameObject::Create("Main Camera");
        camObject->SetTag(engine::Camera::kMainCameraTag);
        camObject->GetTransform().SetPosition({0, 20, 0});
        camObject->GetTransform().SetRotation(
            glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
        camObject->AddComponent<engine::Camera>();
        auto* ground = engine::GameObject::Create("Ground");
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};

        // The battle scene holds its own sound manager; a second one would not survive.
        sound = SoundManager::I();
        if (!sound) {
            auto* soundObject = engine::GameObject::Create("SoundManager");
            soundObject->SetActive(false);
            sound = soundObject->AddComponent<SoundManager>();
            sound->bgmList = {SoundInfo{engine::AudioClip::Silent("battle", 30.0f), 1.0f, 0.0f}};
            soundObject->SetActive(true);
        }

        engine::Canvas& canvas = engine::UiObjects::CreateCanvas("Canvas", {720, 1280});
        engine::Transform& root = canvas.GetTransform();
        auto* viewObject = engine::GameObject::Create("Battle2View");
        viewObject->SetActive(false);
        view = viewObject->AddComponent<RecordingView>();
        view->eventReceiver = Receiver();
        engine::RectTransform& area =
            engine::UiObjects::CreateElement("Touch", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        view->screenTouchArea = area.GetGameObject().AddComponent<engine::Image>();
        view->zabutonButton = MakeButton("Zabuton", root, {600, 100});
        view->exitButton = MakeButton("Exit", root, {600, 1200});
        auto& dialog = engine::UiObjects::CreateElement("Confirm", root);
        std::vector<engine::Ref<engine::GameObject>> parts;
        for (const char* name : {"YesButton", "NoButton", "BackButton"}) {
            parts.emplace_back(
                &MakeButton(name, dialog.GetGameObject().GetTransform(), {0, 0})->GetGameObject());
        }
        // The dialog's parts are scene data: in place before its references wake.
        dialog.GetGameObject().SetActive(false);
        view->confirmExitRefs = dialog.GetGameObject().AddComponent<ObjectReferences>();
        view->confirmExitRefs->objArr = parts;
        dialog.GetGameObject().SetActive(true);
        view->buttonToTitle = MakeButton("ToTitle", root, {360, 300});
        view->win = engine::GameObject::Create("Win");
        view->lose = engine::GameObject::Create("Lose");
        view->waitingOthers = engine::GameObject::Create("Waiting");
        view->scoreNumLabel = engine::GameObject::Create("Score")->AddComponent<engine::Text>();
        viewObject->SetActive(true);
        Step();
        ASSERT_TRUE(StepUntil([&] { return !view->icons.empty(); })) << "the flow has bound";
        for (std::int32_t id = 11; id <= 27; ++id) {
            PeerCopyOfOwn().OnRpc(id, [this, id](const engine::RpcInfo&, const RealtimeValues& a) {
                heard[id].push_back(a);
            });
        }
    }

    engine::NetworkObject PeerCopyOf(std::int32_t callId) {
        for (Creation& c : peer_->created) {
            if (c.callId == callId && c.object.OwnerId() == Client().OwnPlayerId()) {
                return c.object;
            }
        }
        return {};
    }
    engine::NetworkObject PeerCopyOfOwn() { return PeerCopyOf(RoomProtocol::kMakeCharacterCall); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(kFrame);
        }
    }
    // Delivers what the network brings, without letting a frame pass, until `done` holds or
    // `wait` passes; for tests that count frames.
    template <class F>
    bool Deliver(F done, std::chrono::milliseconds wait = 2s) {
        return Poll(done, wait, [] { engine::MainThreadQueue::Drain(); });
    }
    std::size_t Heard(CharaRpc id) { return heard[static_cast<int>(id)].size(); }
    std::size_t Throws() { return Heard(CharaRpc::ThrowHoldingObject); }

    using RealtimeValues = engine::RealtimeValues;

    Peer* peer_ = nullptr;
    Character2* own = nullptr;
    Character2* other = nullptr;
    RecordingView* view = nullptr;
    SoundManager* sound = nullptr;
    std::map<std::int32_t, std::vector<RealtimeValues>> heard;
    engine::InputDriver driver{engine};
    std::unique_ptr<engine::Analytics> previousAnalytics_;

private:
    int poolHook_ = 0;
    PoolManager* poolsAdded_ = nullptr;
};

}  // namespace game::testing
