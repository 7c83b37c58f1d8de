#pragma once

// A capture-mode channel on a real server on loopback: this process's game client (engine,
// the shipped "Battle" scene, its entry) and bare real-time clients as the other players,
// which make their characters and speak the character's calls themselves.

#include "game/legacy/LegacyComponents.h"
#include "game/legacy/character/CharacterOld.h"
#include "game/legacy/match/CharacterManager.h"
#include "game/legacy/match/OldRoomProtocol.h"

#include "game/online/RealtimeArgs.h"

#include "engine/core/Engine.h"
#include "engine/data/Log.h"
#include "engine/net/session/NetworkService.h"
#include "services/realtime/Server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace game::testing {

using namespace std::chrono_literals;

struct HeardCall {
    engine::ObjectId object = 0;
    std::int32_t callId = 0;
    engine::PlayerId sender = 0;
    engine::RealtimeValues args;
};

// Another player of the channel without a game: it keeps every character made and records
// every character call it hears.
struct Peer {
    engine::RealtimeClient client;
    engine::ChannelId channel = 0;
    std::vector<engine::NetworkObject> characters;
    std::vector<HeardCall> heard;

    Peer() {
        client.RegisterCreation(
            OldRoomProtocol::kMakeCharacterCall,
            [this](engine::NetworkObject o, const std::string&, const engine::RealtimeValues&) {
                characters.push_back(o);
                const engine::ObjectId object = o.Id();
                for (std::int32_t id = 1; id <= 12; ++id) {
                    o.OnRpc(id, [this, object, id](const engine::RpcInfo& info,
                                                   const engine::RealtimeValues& a) {
                        heard.push_back({object, id, info.sender, a});
                    });
                }
            });
        engine::RealtimeListener l;
        l.onJoin = [this](engine::ChannelId id, bool ok, const std::string&) {
            channel = ok ? id : 0;
        };
        client.AddListener(std::move(l));
    }
    engine::PlayerId Id() const { return client.OwnPlayerId(); }
    // This peer's own character; none until its creation came back.
    engine::NetworkObject Own() const {
        for (const auto& o : characters) {
            if (o.IsMine()) {
                return o;
            }
        }
        return {};
    }
    engine::NetworkObject CharacterOf(engine::PlayerId player) const {
        for (const auto& o : characters) {
            if (o.IsAlive() && o.OwnerId() == player) {
                return o;
            }
        }
        return {};
    }
    std::vector<std::int32_t> CallsOn(engine::ObjectId object) const {
        std::vector<std::int32_t> ids;
        for (const HeardCall& h : heard) {
            if (h.object == object) {
                ids.push_back(h.callId);
            }
        }
        return ids;
    }
};

class OnlineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override {
        RegisterLegacyComponents();
        services::realtime::ServerOptions options;
        options.bind = "127.0.0.1";
        options.port = 0;
        server_ = std::make_unique<services::realtime::Server>(options);
        port_ = server_->Start();
        server_->RunInThread();
    }
    void TearDown() override {
        for (auto& peer : peers_) {
            peer->client.Disconnect();
        }
        Client().Disconnect();
        StepFor(50ms);
        server_->Stop();
        CharacterOld::owner = nullptr;
    }

    static engine::RealtimeClient& Client() { return engine::NetworkService::Current().Client(); }
    static engine::JoinOptions Join() {
        engine::JoinOptions options;
        options.name = OldRoomProtocol::kChannelName;
        options.playerLimit = OldRoomProtocol::kPlayerLimit;
        options.buildNumber = OldRoomProtocol::kBuildNumber;
        return options;
    }

    // Steps frames, paced a little so the network keeps up, until `done` or `wait` passes.
    template <class F>
    bool StepUntil(F done, std::chrono::milliseconds wait = 3s) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            engine.Step(kFrame);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    void StepFor(std::chrono::milliseconds wait) {
        StepUntil([] { return false; }, wait);
    }
    // Game time, with the network let through each frame.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            engine.Step(kFrame);
            std::this_thread::sleep_for(1ms);
        }
    }

    // A player in the channel that makes its character at `at`.
    Peer& AddPeer(glm::vec3 at) {
        peers_.push_back(std::make_unique<Peer>());
        Peer& peer = *peers_.back();
        peer.client.Connect("127.0.0.1", port_);
        EXPECT_TRUE(StepUntil([&] { return peer.client.IsConnected(); }));
        EXPECT_TRUE(peer.client.JoinRandomChannel(Join()));
        EXPECT_TRUE(StepUntil([&] { return peer.channel != 0; }));
        peer.client.CreateObject(peer.channel, OldRoomProtocol::kMakeCharacterCall,
                                 OldRoomProtocol::kCharacterTemplate, false,
                                 {RealtimeArgs::ToValue(at)});
        EXPECT_TRUE(StepUntil([&] { return peer.Own().IsAlive(); }));
        // As the character's own client does at its start.
        peer.Own().DeclareOpenCall(CharacterOld::kReleasedFromCaptureCall);
        return peer;
    }

    // The game client in the channel with its own character made; true once it is.
    bool JoinGame() {
        engine::LogCapture log;
        Client().Connect("127.0.0.1", port_);
        if (!StepUntil([] { return Client().IsConnected(); })) {
            return false;
        }
        Client().JoinRandomChannel(Join());
        return StepUntil([&] { return log.Contains("== Joined channel (battle) #"); }) &&
               StepUntil([] { return CharacterOld::owner && CharacterOld::owner->HasStarted(); });
    }
    static CharacterOld& Own() { return *CharacterOld::owner; }
    // This client's copy of a peer's character; none before it is made.
    static CharacterOld* CopyOf(const Peer& peer) {
        CharacterManager* registry = CharacterManager::I();
        return registry ? registry->GetCharacter(static_cast<std::int32_t>(peer.Id())) : nullptr;
    }
    static engine::RealtimeValues ReleaseArgs(glm::vec3 at) {
        return {RealtimeArgs::ToValue(at), RealtimeArgs::ToValue(at + glm::vec3(0.5f, 0, 0))};
    }

    engine::Engine engine;
    std::unique_ptr<services::realtime::Server> server_;
    std::uint16_t port_ = 0;
    std::vector<std::unique_ptr<Peer>> peers_;
};

}  // namespace game::testing
