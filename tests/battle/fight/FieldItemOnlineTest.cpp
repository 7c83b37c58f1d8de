// The room player's field items over a real server: who sends which call when, and that the
// sender places its own item only from the call's echo.
#include "../match/MatchFixture.h"

#include "battle/EffectPools.h"
#include "battle/Kibidango.h"

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"

#include <map>

namespace game::testing {
namespace {

class ItemPools : public engine::Component, public IEffectPools {
public:
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> pools;
    void Fill(const std::string& name, const std::string& path) {
        auto prefab = engine::Resources::Load<engine::Prefab>(path);
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* made = engine::Instantiate(*prefab);
            made->SetActive(false);
            pools[name].emplace_back(made);
        }
    }
    engine::GameObject* GetPooled(const std::string& name, const glm::vec3& position) override {
        for (auto& object : pools[name]) {
            if (object && !object->ActiveSelf()) {
                object->GetTransform().SetPosition(position);
                object->SetActive(true);
                return object.Get();
            }
        }
        return nullptr;
    }
};

struct Heard {
    std::vector<std::pair<std::int32_t, engine::RealtimeValues>> calls;
    int Count(std::int32_t id) const {
        int n = 0;
        for (const auto& c : calls) {
            n += c.first == id;
        }
        return n;
    }
};

class FieldItemOnlineTest : public MatchFixture {
protected:
    void AddPools() {
        auto* p = engine::GameObject::Create("Pools")->AddComponent<ItemPools>();
        p->Fill("Kibidango", "Prefabs/Items/Kibidango");
        p->Fill("Dokudango", "Prefabs/Items/Dokudango");
    }
    // Records the item calls the game's room player sends, as the peer receives them.
    void Listen(Peer& peer, Heard& heard) {
        ASSERT_TRUE(StepUntil([&] { return !peer.Paths(RoomProtocol::kMakeCPlayerCall).empty(); }));
        for (Creation& c : peer.created) {
            if (c.callId == RoomProtocol::kMakeCPlayerCall && !c.object.IsMine()) {
                for (std::int32_t id : {CPlayer::kSetKibidangoCall, CPlayer::kSetDokudangoCall}) {
                    c.object.OnRpc(
                        id, [&heard, id](const engine::RpcInfo&, const engine::RealtimeValues& a) {
                            heard.calls.emplace_back(id, a);
                        });
                }
            }
        }
    }
};

TEST_F(FieldItemOnlineTest, HostSendsBothItemsOnTheirPeriodsAndPlacesThemFromTheEcho) {
    ASSERT_TRUE(JoinAndSettle());
    AddPools();
    Peer& peer = AddPeer();
    Heard heard;
    Listen(peer, heard);
    CPlayer& own = *Units().ownPlayer;

    Run(7.5f);
    EXPECT_EQ(heard.Count(CPlayer::kSetKibidangoCall), 0);
    Run(0.6f);
    EXPECT_FALSE(own.kibidango);  // sent, but placed only when the call comes back
    ASSERT_TRUE(StepUntil([&] { return own.kibidango && heard.Count(52) == 1; }));
    EXPECT_EQ(own.kibidango->id, heard.calls.back().second[0].AsInt());

    // With a dumpling on the stage no second one is sent; the poison one comes at 10 s.
    Run(2.0f);
    ASSERT_TRUE(StepUntil([&] { return own.dokudango && heard.Count(53) == 1; }, 2s));
    EXPECT_EQ(heard.Count(52), 1);
    Kibidango* poison = own.dokudango.Get();
    Run(15.2f);
    EXPECT_FALSE(poison->isActive);  // nobody took it
    EXPECT_FALSE(own.dokudango);
    EXPECT_EQ(heard.Count(52), 1);
}

TEST_F(FieldItemOnlineTest, OnlyTheHostPlacesPoison) {
    Peer& host = AddPeer();
    ASSERT_TRUE(JoinAndSettle());
    AddPools();
    Heard heard;
    Listen(host, heard);
    Run(20.5f);
    StepFor(200ms);
    EXPECT_EQ(heard.Count(CPlayer::kSetDokudangoCall), 0);
    EXPECT_EQ(heard.Count(CPlayer::kSetKibidangoCall), 1);
}

}  // namespace
}  // namespace game::testing
