// The obstacle layout through the channel's data on a real server: the host lays it out and
// publishes it, a later guest builds the same from the data, and a guest that finds the data
// only partly there waits for the rest.
#include "MatchFixture.h"

#include <cmath>
#include <limits>

namespace game::testing {
namespace {

struct Placed {
    std::string name;
    glm::vec3 position;
    bool operator==(const Placed&) const = default;
};

std::vector<Placed> Layout() {
    std::vector<Placed> out;
    for (const auto& obj : ObstacleManager::I()->obstacleObjs) {
        if (obj) {
            out.push_back({obj->Name(), obj->GetTransform().Position()});
        }
    }
    return out;
}

class ObstacleLayoutTest : public MatchFixture {
protected:
    static std::string NameKey(int i) {
        return RoomProtocol::ObstacleNameKey(RoomProtocol::kObstacleDataPrefix, i);
    }
    static std::string PositionKey(int i) {
        return RoomProtocol::ObstaclePositionKey(RoomProtocol::kObstacleDataPrefix, i);
    }
};

TEST_F(ObstacleLayoutTest, TheHostPublishesItsLayoutAndALaterGuestBuildsTheSame) {
    ASSERT_TRUE(JoinAndSettle());
    const auto id = static_cast<engine::ChannelId>(Game::channelId);
    ASSERT_TRUE(Client().IsHosting(id));
    const std::vector<Placed> hosted = Layout();
    ASSERT_EQ(hosted.size(), 3u);
    for (const Placed& p : hosted) {
        EXPECT_TRUE(p.name == "Hako" || p.name == "Tawara") << p.name;
        EXPECT_EQ(p.position.y, 0.0f);
        EXPECT_LE(glm::length(p.position), 7.0f);
    }
    Peer& peer = AddPeer();
    const engine::RealtimeChannel* seen = peer.client.GetChannel(peer.channel);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->data.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(seen->data.contains(NameKey(i)) && seen->data.contains(PositionKey(i))) << i;
        EXPECT_EQ(seen->data.at(NameKey(i)).AsString(), hosted[i].name);
        const engine::RealtimeVec3 at = seen->data.at(PositionKey(i)).AsVec3();
        EXPECT_EQ(glm::vec3(at.x, at.y, at.z), hosted[i].position);
    }

    // Out and in again: the peer now hosts, and this client joins as a guest.
    Client().LeaveChannel(id);
    ASSERT_TRUE(BackAtTitle());
    SceneManager::SetSceneArgs(std::make_shared<SceneArgsMap>(
        SceneArgsMap{{"prefabName", std::string("Usagi")}, {"materialIndex", 0}}));
    ASSERT_TRUE(JoinAndSettle());
    EXPECT_EQ(static_cast<engine::ChannelId>(Game::channelId), id);
    EXPECT_FALSE(Client().IsHosting(id));
    EXPECT_EQ(Layout(), hosted);
    EXPECT_EQ(peer.client.GetChannel(peer.channel)->data.size(), 6u) << "a guest writes nothing";
}

TEST_F(ObstacleLayoutTest, AGuestWaitsForMissingDataAndBuildsEachObstacleOnce) {
    Peer& host = AddPeer();
    ASSERT_TRUE(JoinAndSettle());
    Run(0.2f);
    EXPECT_TRUE(Layout().empty());

    auto set = [&](const std::string& key, engine::RealtimeValue value) {
        ASSERT_TRUE(host.client.SetChannelData(host.channel, key, std::move(value)));
        const auto id = static_cast<engine::ChannelId>(Game::channelId);
        ASSERT_TRUE(StepUntil([&] { return Client().GetChannelData(id, key) != nullptr; }));
        Run(0.1f);  // the pass runs a frame after the change
    };
    set(NameKey(0), "Tawara");
    EXPECT_TRUE(Layout().empty()) << "a name without its position is not an obstacle yet";
    set(PositionKey(0), engine::RealtimeVec3{1, 0, 2});
    EXPECT_EQ(Layout(), (std::vector<Placed>{{"Tawara", {1, 0, 2}}}));
    set(NameKey(1), "Hako");
    set(PositionKey(1), engine::RealtimeVec3{-3, 0, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    set(NameKey(2), "Hako");
    set(PositionKey(2), engine::RealtimeVec3{nan, 0, 0});
    EXPECT_EQ(Layout(), (std::vector<Placed>{{"Tawara", {1, 0, 2}}, {"Hako", {-3, 0, 0}}}))
        << "built once each, and nothing where the position is unusable";
    // Late data for indices already read changes nothing.
    ObstacleManager::I()->LoadObstacleFromChannelData();
    EXPECT_EQ(Layout().size(), 2u);
}

}  // namespace
}  // namespace game::testing
