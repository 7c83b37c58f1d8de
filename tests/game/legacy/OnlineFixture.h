#pragma once

// A capture-mode channel on a real server on loopback: this process's game client (engine,
// the shipped "Battle" scene, its entry) and bare real-time clients as the other players,
// which make their characters and speak the character's calls themselves.

#include "NetworkFixture.h"

#include "game/legacy/LegacyComponents.h"
#include "game/legacy/character/CharacterOld.h"
#include "game/legacy/match/CharacterManager.h"
#include "game/legacy/match/OldRoomProtocol.h"

#include "game/online/RealtimeArgs.h"

#include "engine/data/Log.h"

#include <memory>
#include <vector>

namespace game::testing {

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

class OnlineFixture : public NetworkFixture {
protected:
    void TearDown() override {
        for (auto& peer : peers_) {
            peer->client.Disconnect();
        }
        NetworkFixture::TearDown();
        CharacterOld::owner = nullptr;
    }

    static engine::JoinOptions Join() {
        engine::JoinOptions options;
        options.name = OldRoomProtocol::kChannelName;
        options.playerLimit = OldRoomProtocol::kPlayerLimit;
        options.buildNumber = OldRoomProtocol::kBuildNumber;
        return options;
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

    std::vector<std::unique_ptr<Peer>> peers_;
};

}  // namespace game::testing
