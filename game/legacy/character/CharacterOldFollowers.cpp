// The character's followers: the group point behind it that they trail, and adding, removing
// and resetting them as the level changes.
#include "game/legacy/character/CharacterOld.h"

#include "game/legacy/field/Juusya.h"
#include "game/legacy/match/CharacterManager.h"

#include "game/core/GameUtility.h"

#include "engine/async/Wait.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"

#include <cmath>

namespace game {

using engine::Debug;
using engine::Rx;

// Followers trail a separate group object instead of the character itself, and this setup must run
// before AddFollower, which refuses to work without the group. The level sets how far behind the
// group point lies, and the agent's velocity sets the direction. The list of followers is capped
// on adding and shortened from the front on removal. Followers and group are objects of their own,
// so the character's lifetime destroys them.
void CharacterOld::SetUpFollowerGroup() {
    CharacterManager* registry = CharacterManager::I();
    engine::Transform* container = registry && registry->juusyaContainer
                                       ? &registry->juusyaContainer->GetTransform()
                                       : nullptr;
    engine::GameObject* group = engine::GameObject::Create("JuusyaGroup", container);
    group->GetTransform().SetPosition(GetTransform().Position());
    juusyaGroup = engine::Ref<engine::GameObject>(group);
    engine::Ref<engine::GameObject> groupRef = juusyaGroup;
    GetLifetime().Disposables().Add(engine::Disposable::Create([groupRef] {
        if (groupRef) {
            groupRef->Destroy();
        }
    }));
    level
        .Subscribe([this](const int& value) {
            // The logarithm needs a positive level. Level 1 gives radius 0, level 10 gives 1 and
            // level 100 gives 2.
            if (value > 0) {
                juusyaGroupRadius = std::log10(static_cast<float>(value));
            }
        })
        .AddTo(*this);
    Rx::EveryLateUpdate()
        .Subscribe([this](const std::int64_t&) {
            engine::GameObject* point = juusyaGroup.Get();
            const engine::NavMeshAgent* agent = navMeshAgent.Get();
            if (!point || !agent) {
                return;
            }
            const glm::vec3 v = agent->Velocity();
            // A zero velocity cannot be normalized, so the point stays where it was while the
            // character stands still. At level 10 it lies 0.66 units behind the movement.
            if (glm::dot(v, v) > 0.0f) {
                point->GetTransform().SetPosition(GetTransform().Position() -
                                                  0.66f * juusyaGroupRadius * glm::normalize(v));
            }
        })
        .AddTo(*this);
}

void CharacterOld::AddFollower() {
    if (static_cast<int>(juusyaList.size()) >= maxJuusyaCount) {
        return;
    }
    if (!juusyaGroup) {
        Debug::LogError("JuusyaGroup is null");
        return;
    }
    CharacterManager* registry = CharacterManager::I();
    Juusya* follower = registry ? registry->GetJuusya() : nullptr;
    if (!follower) {
        return;
    }
    const glm::vec2 c = GameUtility::InsideUnitCircle();
    follower->Warp(GetTransform().Position() + glm::vec3(c.x, 0.0f, 0.5f * c.y));
    follower->SetFollower(juusyaGroup->GetTransform(), *this);
    juusyaList.emplace_back(follower);
    // Every follower gets a new random offset, not just the new one; entries whose object is gone
    // are skipped.
    for (const engine::Ref<Juusya>& each : juusyaList) {
        if (Juusya* j = each.Get()) {
            const glm::vec2 d = GameUtility::InsideUnitCircle();
            j->positionOffset = {d.x, 0.0f, d.y};
        }
    }
    engine::Ref<engine::GameObject> made(&follower->GetGameObject());
    // The reference is tested because the follower may have been removed long before the character
    // goes.
    GetLifetime().Disposables().Add(engine::Disposable::Create([made] {
        if (made) {
            made->Destroy();
        }
    }));
}

// Removes the oldest followers first. The count is cut to the list size, so asking for 5 of 3
// removes 3 and front() is never called on an empty list.
void CharacterOld::RemoveJuusya(int n) {
    if (static_cast<int>(juusyaList.size()) < n) {
        Debug::Log("juusyaList.Count < cnt on RemoveJuusya.");
        n = static_cast<int>(juusyaList.size());
    }
    for (int i = 0; i < n; ++i) {
        engine::Ref<Juusya> first = juusyaList.front();
        juusyaList.erase(juusyaList.begin());
        if (first) {
            first->GetGameObject().Destroy();
        }
    }
}

// Passing 0 just removes everyone, as Captured and Revive do. A larger n may end up with fewer,
// since AddFollower can refuse.
void CharacterOld::ResetFollowers(int n) {
    for (const engine::Ref<Juusya>& each : juusyaList) {
        if (each) {
            each->GetGameObject().Destroy();
        }
    }
    juusyaList.clear();
    for (int i = 0; i < n; ++i) {
        AddFollower();
    }
}

void CharacterOld::AddFollowersRoutine(int n) {
    if (n > 0) {
        AddFollowers(RoutineToken(), n).Forget();
    }
}

// The pause comes before each follower, so three appear at about 0.1, 0.2 and 0.3 s. AddFollower
// checks the limit anew each time, as the list may change during the waits.
engine::Task<> CharacterOld::AddFollowers(engine::CancellationToken token, int n) {
    for (int i = 0; i < n; ++i) {
        auto pause = engine::Wait::Seconds(0.1);
        co_await pause;
        AddFollower();
    }
}

}  // namespace game
