#pragma once

// A battle channel on a real server on loopback: this process's game client (engine, battle
// scene, receiver) and bare real-time clients as the other players, which speak the room's
// calls themselves.

#include "game/battle/BattleComponents.h"
#include "game/battle/character/Character2.h"
#include "game/battle/items/CPlayer.h"
#include "game/battle/match/BattleEventReceiver.h"
#include "game/battle/match/BattleUnitManager.h"
#include "game/battle/match/ObstacleManager.h"
#include "game/battle/match/RoomProtocol.h"
#include "game/battle/presenter/Battle2View.h"
#include "game/core/CommonExtensions.h"
#include "game/core/CoreComponents.h"
#include "game/core/Game.h"
#include "game/core/SceneManager.h"
#include "game/online/ApiClient.h"
#include "game/online/GamePlayerStatus.h"
#include "game/title/TitleComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/data/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/net/session/NetworkService.h"
#include "engine/net/session/NetworkView.h"
#include "engine/physics/Colliders.h"
#include "services/realtime/Server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace game::testing {

using namespace std::chrono_literals;

struct Creation {
    std::int32_t callId = 0;
    std::string path;
    engine::RealtimeValues args;
    engine::NetworkObject object;
};

// Another player of the channel, without a game: it records what it is sent.
struct Peer {
    engine::RealtimeClient client;
    std::vector<Creation> created;
    engine::ChannelId channel = 0;

    Peer() {
        for (std::int32_t id : {RoomProtocol::kMakeCharacterCall, RoomProtocol::kMakeCPlayerCall}) {
            client.RegisterCreation(id, [this, id](engine::NetworkObject o, const std::string& path,
                                                   const engine::RealtimeValues& args) {
                created.push_back({id, path, args, o});
            });
        }
        engine::RealtimeListener l;
        l.onJoin = [this](engine::ChannelId id, bool ok, const std::string&) {
            channel = ok ? id : 0;
        };
        client.AddListener(std::move(l));
    }
    std::vector<std::string> Paths(std::int32_t callId) const {
        std::vector<std::string> out;
        for (const Creation& c : created) {
            if (c.callId == callId && c.object.IsAlive()) {
                out.push_back(c.path);
            }
        }
        return out;
    }
};

class MatchFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override {
        // Every type the battle's and the title's documents name: a lost battle goes back to
        // the title scene.
        RegisterTitleComponents();
        savedOnline_ = Game::isOnline;
        Game::isOnline = true;
        Game::channelId = 0;
        engine::Application::SetHeadless(false);
        GamePlayerStatus::ResetInstance();
        SceneManager::SetSceneArgs(std::make_shared<SceneArgsMap>(
            SceneArgsMap{{"prefabName", std::string("Kaeru")}, {"materialIndex", 1}}));
        services::realtime::ServerOptions options;
        options.bind = "127.0.0.1";
        options.port = 0;
        server_ = std::make_unique<services::realtime::Server>(options);
        port_ = server_->Start();
        server_->RunInThread();
    }

    void TearDown() override {
        if (viewHook_ != 0) {
            engine.RemoveHook(viewHook_);
        }
        for (auto& peer : peers_) {
            peer->client.Disconnect();
        }
        Client().Disconnect();
        StepFor(50ms);
        // A title that opened on the way out finishes its web requests, so none is left open.
        StepUntil([] { return ApiClient::I().TicketQueue().empty(); });
        server_->Stop();
        Game::isOnline = savedOnline_;
        Game::channelId = 0;
        engine::Application::SetHeadless(true);
        GamePlayerStatus::ResetInstance();
        SceneManager::ClearSceneArgs();
    }

    static engine::RealtimeClient& Client() { return engine::NetworkService::Current().Client(); }
    static engine::JoinOptions BattleJoin() {
        engine::JoinOptions options;
        options.name = RoomProtocol::kChannelName;
        options.playerLimit = 16;
        options.buildNumber = Game::buildNumber;
        return options;
    }

    // Runs `tick` (paced a little, so the network keeps up) until `done` holds or `wait`
    // passes.
    template <class F, class Tick>
    static bool Poll(F done, std::chrono::milliseconds wait, Tick tick) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            tick();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Steps frames until `done` holds or 3 s pass.
    template <class F>
    bool StepUntil(F done, std::chrono::milliseconds wait = 3s) {
        return Poll(done, wait, [this] { engine.Step(kFrame); });
    }
    void StepFor(std::chrono::milliseconds wait) {
        StepUntil([] { return false; }, wait);
    }
    // Frames of game time with no real waiting.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            engine.Step(kFrame);
        }
    }

    Peer& AddPeer() {
        peers_.push_back(std::make_unique<Peer>());
        Peer& peer = *peers_.back();
        peer.client.Connect("127.0.0.1", port_);
        EXPECT_TRUE(StepUntil([&] { return peer.client.IsConnected(); }));
        EXPECT_TRUE(peer.client.JoinRandomChannel(BattleJoin()));
        EXPECT_TRUE(StepUntil([&] { return peer.channel != 0; }));
        return peer;
    }
    // A peer that plays: its character and room player, and its saved activation.
    Peer& AddPlayingPeer(const std::string& nickname) {
        Peer& peer = AddPeer();
        peer.client.CreateObject(peer.channel, RoomProtocol::kMakeCharacterCall,
                                 "Prefabs/Chara/Usagi", false,
                                 {engine::RealtimeValue(std::int32_t{0}),
                                  engine::RealtimeValue(engine::RealtimeVec3{2, 0, 1})});
        peer.client.CreateObject(peer.channel, RoomProtocol::kMakeCPlayerCall,
                                 "Prefabs/Room/CPlayer", false);
        auto own = [&peer]() -> Creation* {
            for (Creation& c : peer.created) {
                if (c.callId == RoomProtocol::kMakeCharacterCall && c.object.IsMine()) {
                    return &c;
                }
            }
            return nullptr;
        };
        EXPECT_TRUE(StepUntil([&] { return own() != nullptr; }));
        own()->object.Rpc(static_cast<std::int32_t>(CharaRpc::Activate),
                          engine::RpcTarget::OthersSaved,
                          {engine::RealtimeValue(nickname), engine::RealtimeValue(std::int32_t{3}),
                           engine::RealtimeValue(true)});
        return peer;
    }

    // Connects the game client and joins the battle channel; true once the join event has
    // been handled in the battle scene.
    bool JoinGame() {
        // At the title, the title's receiver joins as soon as the connection is up.
        const bool titleJoins = engine.ActiveScene().Name() == "Start2";
        engine::LogCapture log;
        if (!Client().IsConnected()) {
            Client().Connect("127.0.0.1", port_);
            if (!StepUntil([] { return Client().IsConnected(); })) {
                return false;
            }
        }
        if (!titleJoins && !Client().JoinRandomChannel(BattleJoin())) {
            return false;
        }
        return StepUntil([&] { return log.Contains("== Joined channel (battl2) #"); });
    }
    // Joins and waits until the own character and room player are registered.
    bool JoinAndSettle() {
        return JoinGame() && StepUntil([] {
                   BattleUnitManager* units = BattleUnitManager::I();
                   return units && units->ownChara && units->ownPlayer;
               });
    }

    // From now on the battle scenes that load lose their own screen (and so its presenter)
    // before it can bind, for tests that drive the match without it or bring a view of their
    // own.
    void WithoutSceneView() {
        if (viewHook_ != 0) {
            return;
        }
        viewHook_ = engine.AddHook(engine::FramePhase::Input, [this] {
            auto* view = engine.FindFirstObjectOfType<Battle2View>();
            if (view && view->GetGameObject().Name() == "Battle2Canvas" &&
                !view->GetGameObject().IsDestroyQueued()) {
                view->GetGameObject().Destroy();
            }
        });
    }

    static BattleUnitManager& Units() { return *BattleUnitManager::I(); }
    static BattleEventReceiver* Receiver() {
        return engine::Engine::Current().FindFirstObjectOfType<BattleEventReceiver>();
    }
    // Back at the title, which also closes the battle's connection unless it is a bot's.
    bool BackAtTitle() {
        return StepUntil([&] {
            return engine.ActiveScene().Name() == "Start2" && !SceneManager::IsChanging() &&
                   (Game::IsHeadless() || !Client().IsConnected());
        });
    }

    engine::Engine engine;
    std::unique_ptr<services::realtime::Server> server_;
    std::uint16_t port_ = 0;
    std::vector<std::unique_ptr<Peer>> peers_;

private:
    bool savedOnline_ = true;
    int viewHook_ = 0;
};

}  // namespace game::testing
