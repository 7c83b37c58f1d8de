/*
 * Keeps ready-made clones of prefabs and hands them out by name. Start begins prewarming each pool
 * and registers it in the name map; clones are then added one at a time over several frames as
 * inactive children of the manager, so an early request may find few of them. The clones'
 * animators and particle systems follow the global time scale, as do the tweens. GetPooled
 * activates the first free clone, and deactivating a clone makes it free again.
 */
#include "game/core/PoolManager.h"

#include "engine/async/Async.h"
#include "engine/base/Time.h"
#include "engine/data/Log.h"
#include "engine/tween/Tweens.h"
#include "game/core/AssetLoader.h"
#include "game/core/CommonExtensions.h"
#include "game/core/ReactiveTimer.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

void PoolManager::Awake() {
    SceneSingleton::Awake();
    CommonExtensions::HookError<float>(ReactiveTimer::TimeScale.AsObservable())
        .Subscribe([](const float& scale) { engine::Tweens::SetTimeScale(scale); })
        .AddTo(*this);
}

void PoolManager::Start() {
    const engine::CancellationToken token = engine::CancelOnDestroy(GetLifetime());
    for (Pool& pool : pools) {
        // Prewarm sets objectName ahead of its first wait, and the map below is keyed by that
        // name, so this order matters.
        Prewarm(token, pool, GetTransform()).Forget();
        // The map keeps the address of the pool, so the elements of pools must stay in place from
        // here on. A second pool of the same name still gets its clones, but lookups don't reach
        // it.
        if (!poolMap_.emplace(pool.objectName, &pool).second) {
            engine::Debug::LogError("!! two pools are named {0}; the first one is kept",
                                    pool.objectName);
        }
    }
}

engine::Task<> PoolManager::Prewarm(engine::CancellationToken token, Pool& pool,
                                    engine::Transform& parent) {
    // With an empty path, a template assigned beforehand is used as it is.
    if (!pool.resourcePath.empty()) {
        pool.cloneBase = AssetLoader::Load<engine::Prefab>(pool.resourcePath);
    }
    if (!pool.cloneBase) {
        engine::Debug::LogError("Could not find the object : {0}", pool.resourcePath);
        // The pool gets no clones but is still registered under its configured name, so asking for
        // it logs an error and gives null instead of throwing.
        co_return;
    }
    pool.objectName = pool.cloneBase->Name();
    for (int i = 0; i < pool.cloneNum; ++i) {
        engine::GameObject* clone = engine::Instantiate(*pool.cloneBase);
        if (!clone) {
            // The template could not be built (the reason is logged): the pool stays short.
            co_return;
        }
        clone->GetTransform().SetParent(&parent, true);
        clone->SetActive(false);
        pool.objList.emplace_back(clone);
        BindAnimatorSpeeds(pool, *clone);
        BindParticleSpeeds(pool, *clone);
        const int frame = engine::Time::FrameCount();
        // Spreads the cost of instantiation: after a clone made in frame 100, the loop goes on in
        // frame 102 at the earliest.
        co_await engine::Wait::While([frame] { return engine::Time::FrameCount() <= frame + 1; });
    }
}

namespace {

// Records each component's speed at creation and keeps it at that speed × the global time
// scale for as long as the clone lives.
template <class C, class Get, class Set>
void BindSpeeds(engine::GameObject& clone, std::vector<std::pair<engine::Ref<C>, float>>& defaults,
                engine::Component& owner, Get speedOf, Set setSpeed) {
    auto components = clone.GetComponentsInChildren<C>(true);
    if (components.empty()) {
        return;
    }
    // This list holds one clone's components for the handler, while defaults gathers those of all
    // the pool's clones.
    auto bound = std::make_shared<std::vector<std::pair<engine::Ref<C>, float>>>();
    for (C* c : components) {
        bound->emplace_back(c, speedOf(*c));
        defaults.emplace_back(c, speedOf(*c));
    }
    // Lets the first scale change after the clone's destruction end the subscription; if the owner
    // goes first, AddTo ends it.
    const engine::Ref<engine::GameObject> alive(&clone);
    CommonExtensions::HookError<float>(ReactiveTimer::TimeScale.AsObservable())
        .TakeWhile([alive](const float&) { return static_cast<bool>(alive); })
        .Subscribe([bound, setSpeed](const float& scale) {
            for (auto& [component, speed] : *bound) {
                if (component) {
                    // Scaling starts from the recorded speed, so changes don't pile up: 1.5
                    // becomes 0.75 at scale 0.5 and 1.5 again at scale 1.
                    setSpeed(*component, speed * scale);
                }
            }
        })
        .AddTo(owner);
}

}  // namespace

void PoolManager::BindAnimatorSpeeds(Pool& pool, engine::GameObject& clone) {
    BindSpeeds<engine::AnimatorComponent>(
        clone, pool.defaultAnimSpeedMap, *this, [](auto& a) { return a.Speed(); },
        [](auto& a, float v) { a.SetSpeed(v); });
}

void PoolManager::BindParticleSpeeds(Pool& pool, engine::GameObject& clone) {
    BindSpeeds<engine::ParticleSystemComponent>(
        clone, pool.defaultPsSpeedMap, *this, [](auto& p) { return p.SimulationSpeed(); },
        [](auto& p, float v) { p.SetSimulationSpeed(v); });
}

const Pool* PoolManager::Find(const std::string& name) const {
    const auto it = poolMap_.find(name);
    return it == poolMap_.end() ? nullptr : it->second;
}

// An unknown name throws, but a pool with no free clone logs an error and returns null, so callers
// must check the result.
engine::GameObject* PoolManager::GetPooled(const std::string& name, const glm::vec3& position) {
    const auto it = poolMap_.find(name);
    if (it == poolMap_.end()) {
        throw std::out_of_range(fmt::format("Could not find '{0}' in pool.", name));
    }
    engine::GameObject* clone = nullptr;
    for (const auto& candidate : it->second->objList) {
        if (candidate && !candidate->ActiveSelf()) {
            clone = candidate.Get();
            break;
        }
    }
    if (!clone) {
        engine::Debug::LogError("There is no innactive pooled object. : {0}", name);
        return nullptr;
    }
    // Approximate equality, as vectors compare elsewhere in the engine.
    if (glm::dot(position, position) >= 1e-10f) {
        // Skipped for a position closer than 0.00001 to the origin; the clone then keeps the place
        // it had.
        clone->GetTransform().SetPosition(position);
    }
    // Activated after the move, so whatever reacts to activation sees the new position.
    clone->SetActive(true);
    return clone;
}

}  // namespace game
