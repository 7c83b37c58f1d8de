#pragma once

#include "game/core/SceneSingleton.h"

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/rx/Rx.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace game {

class BattleEventReceiver;

// The battle's random obstacles. The client that hosts the channel when its own room player
// arrives lays them out and publishes them as channel data (a name key and a position key per
// obstacle); every other client builds the same layout from that data, waiting for whatever is
// not there yet. Obstacles are local objects on each client, not networked ones.
class ObstacleManager : public SceneSingleton<ObstacleManager> {
public:
    static constexpr float kLayoutRadius = 7.0f;

    engine::Ref<BattleEventReceiver> battleEventReceiver;
    std::vector<std::shared_ptr<engine::Prefab>> obstacleBases;
    int obstacleNum = 0;
    std::vector<engine::Ref<engine::GameObject>> obstacleObjs;
    std::string dataKeyPrefix = "ObstacleObjectsData";

    void OnDestroy() override;

    void LoadObstacleForHost();
    // Builds every published obstacle not built yet, in index order; at the first index whose
    // name or position is still missing it stops and tries again after the next obstacle data
    // change.
    void LoadObstacleFromChannelData();
    engine::GameObject* SpawnObstacle(const engine::Prefab& prefab, const glm::vec3& position);

private:
    void ReloadObstaclesOnData();
    BattleEventReceiver* Receiver() const;

    std::vector<bool> built_;  // by index, for the guest's passes
    engine::SerialDisposable reload_;
};

// References into the stage: start points and the containers of the background and the
// obstacles.
class StageManager : public SceneSingleton<StageManager> {
public:
    std::vector<engine::Ref<engine::GameObject>> startPosArr;
    engine::Ref<engine::GameObject> bgContainer;
    engine::Ref<engine::GameObject> obstacleContainer;
};

}  // namespace game
