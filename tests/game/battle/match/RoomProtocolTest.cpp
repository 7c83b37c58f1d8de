// What the room accepts from a peer before it builds anything: template paths and positions;
// and the channel-data keys of the obstacle layout.
#include "game/battle/match/RoomProtocol.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

// Checks RoomProtocol's path, position and key functions by direct calls, without an engine, a
// server or any state shared between the tests. The first two set accepted input beside input that
// must be refused; the last fixes the exact text of the keys.
TEST(RoomProtocolTest, OnlyABareModelNameAfterTheTemplateFolderIsACharacterPath) {
    const struct {
        const char* path;
        bool accepted;
    } cases[] = {
        {"Prefabs/Chara/Kaeru", true},
        {"Prefabs/Chara/Usagi_2-b", true},
        {"Prefabs/Chara/", false},
        {"Prefabs/Chara", false},
        {"Prefabs/Chara/../Room/CPlayer", false},
        {"Prefabs/Chara/Sub/Kaeru", false},
        {"Prefabs/Chara/Kaeru.json", false},
        {"Prefabs/Obstacles/Hako", false},
        {"/etc/passwd", false},
        {"prefabs/chara/Kaeru", false},
        {"", false},
    };
    // The path is streamed into the message because a failure inside the loop would not otherwise
    // tell which row broke.
    for (const auto& c : cases) {
        EXPECT_EQ(RoomProtocol::IsCharacterTemplatePath(c.path), c.accepted) << c.path;
    }
}

TEST(RoomProtocolTest, APositionMustBeThreeFiniteFloats) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(RoomProtocol::FinitePosition(engine::RealtimeVec3{1, 0, -2}), glm::vec3(1, 0, -2));
    // The bad component moves from x to y to z, so a check that skipped one axis would fail. A
    // lone float and the text "1,2,3" must be refused too, not converted.
    for (const engine::RealtimeValue& bad :
         {engine::RealtimeValue(engine::RealtimeVec3{nan, 0, 0}),
          engine::RealtimeValue(engine::RealtimeVec3{0, inf, 0}),
          engine::RealtimeValue(engine::RealtimeVec3{0, 0, -inf}), engine::RealtimeValue(1.0f),
          engine::RealtimeValue("1,2,3")}) {
        EXPECT_FALSE(RoomProtocol::FinitePosition(bad)) << ToString(bad);
    }
}

TEST(RoomProtocolTest, ObstacleKeysNameThePrefixAndTheIndex) {
    // The index is written in plain decimal without padding: 0 and 12.
    EXPECT_EQ(RoomProtocol::ObstacleNameKey("ObstacleObjectsData", 0),
              "ObstacleObjectsData/objName/0");
    EXPECT_EQ(RoomProtocol::ObstaclePositionKey("ObstacleObjectsData", 12),
              "ObstacleObjectsData/position/12");
}

}  // namespace
}  // namespace game
