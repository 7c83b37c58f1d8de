/*
 * Ties the crowd's movement to the agents' transforms. A tick works in an order that matters:
 * transforms go into the crowd, the crowd moves, then poses come back out, so a change made by
 * game code reaches the crowd before the result overwrites it. Agents are held as raw pointers, so
 * each must be removed before it is destroyed.
 */
#include "engine/nav/NavScene.h"

#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/data/Log.h"
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>

namespace engine {

NavScene::NavScene() : crowd_(std::make_unique<NavCrowd>(surface_)) {
}

NavScene::~NavScene() {
}

NavScene& NavScene::Current() { return Engine::Current().Module<NavScene>(); }

void NavScene::Build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    surface_.Build(geometry, settings);
    // Walks a copy, so agents_ may change while Place runs without breaking the loop.
    for (NavMeshAgent* agent : std::vector<NavMeshAgent*>(agents_)) {
        if (agent->IsActiveAndEnabled() && !crowd_->IsEnabled(agent->Id())) {
            agent->Place();
        }
    }
}

void NavScene::Add(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) {
        agents_.push_back(&agent);
    }
}

void NavScene::Remove(NavMeshAgent& agent) {
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavScene::Tick() {
    for (NavMeshAgent* agent : agents_) {
        const Transform& t = agent->GetTransform();
        crowd_->SyncTransform(agent->Id(), t.Position(), t.Rotation());
    }
    crowd_->Update(Time::DeltaTime());
    for (NavMeshAgent* agent : agents_) {
        if (crowd_->IsEnabled(agent->Id())) {
            agent->GetTransform().SetPosition(crowd_->Position(agent->Id()));
            agent->GetTransform().SetRotation(crowd_->Rotation(agent->Id()));
        }
    }
}

}  // namespace engine
