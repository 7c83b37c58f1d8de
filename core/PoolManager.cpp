/*
 * Keeps ready-made inactive copies of prefabs and hands them out by name. Start launches a
 * prewarming routine per pool and indexes the pools; the routine creates clones over many frames,
 * and GetPooled activates the first inactive one. A clone becomes available again simply by being
 * deactivated. The shared time scale is followed throughout, by tweens as a whole and by each
 * clone's animators and particles from their original speeds.
 */
#include "core/PoolManager.h"

#include "core/AssetLoader.h"
#include "core/CommonExtensions.h"
#include "core/ReactiveTimer.h"
#include "engine/async/Async.h"
#include "engine/base/Time.h"
#include "engine/data/Log.h"
#include "engine/tween/Tweens.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

// Passes time scale changes on to the tweens. The subscription is tied to this component, so it
// ends with it.
void PoolManager::Awake() {
    SceneSingleton::Awake();
    CommonExtensions::HookError<float>(ReactiveTimer::TimeScale.AsObservable())
        .Subscribe([](const float& scale) { engine::Tweens::SetTimeScale(scale); })
        .AddTo(*this);
}

void PoolManager::Start() {
    const engine::CancellationToken token = engine::CancelOnDestroy(GetLifetime());
    for (Pool& pool : pools) {
        // Prewarm replaces objectName with the prefab's name before its first wait, and the map
        // below is keyed by objectName, so this call stays ahead of the insertion.
        Prewarm(token, pool, GetTransform()).Forget();
        // The map stores pointers to the elements of pools, and the routines hold references to
        // them, so moving or removing elements later would leave both dangling.
        if (!poolMap_.emplace(pool.objectName, &pool).second) {
            engine::Debug::LogError("!! two pools are named {0}; the first one is kept",
                                    pool.objectName);
        }
    }
}

engine::Task<> PoolManager::Prewarm(engine::CancellationToken token, Pool& pool,
                                    engine::Transform& parent) {
    // With no path, a prefab already set on the pool is used as it is.
    if (!pool.resourcePath.empty()) {
        pool.cloneBase = AssetLoader::Load<engine::Prefab>(pool.resourcePath);
    }
    if (!pool.cloneBase) {
        engine::Debug::LogError("Could not find the object : {0}", pool.resourcePath);
        co_return;
    }
    pool.objectName = pool.cloneBase->Name();
    for (int i = 0; i < pool.cloneNum; ++i) {
        engine::GameObject* clone = engine::Instantiate(*pool.cloneBase);
        clone->GetTransform().SetParent(&parent, true);
        // Inactive is what marks a clone as free, so it is switched off before it joins the list.
        clone->SetActive(false);
        pool.objList.emplace_back(clone);
        BindAnimatorSpeeds(pool, *clone);
        BindParticleSpeeds(pool, *clone);
        // Spaces the work out to one clone every two frames: one made in frame 10 is followed by
        // the next in frame 12. A pool of 20 therefore fills over about 40 frames, and GetPooled
        // sees only those made so far.
        const int frame = engine::Time::FrameCount();
        co_await engine::Wait::While([frame] { return engine::Time::FrameCount() <= frame + 1; });
    }
}

// Remembers each animator's speed as it is now and applies the scale to that, not to the current
// speed, so changes do not pile up: 1.5 at scale 0.5 becomes 0.75, and at scale 1 returns to 1.5.
void PoolManager::BindAnimatorSpeeds(Pool& pool, engine::GameObject& clone) {
    auto animators = clone.GetComponentsInChildren<engine::AnimatorComponent>(true);
    if (animators.empty()) {
        return;
    }
    // Shared ownership keeps the list alive in the subscription after this method returns.
    auto bound =
        std::make_shared<std::vector<std::pair<engine::Ref<engine::AnimatorComponent>, float>>>();
    for (auto* animator : animators) {
        bound->emplace_back(animator, animator->Speed());
        pool.defaultAnimSpeedMap.emplace_back(animator, animator->Speed());
    }
    // Once the clone is destroyed, the next time scale change ends its subscription.
    const engine::Ref<engine::GameObject> owner(&clone);
    CommonExtensions::HookError<float>(ReactiveTimer::TimeScale.AsObservable())
        .TakeWhile([owner](const float&) { return static_cast<bool>(owner); })
        .Subscribe([bound](const float& scale) {
            for (auto& [animator, speed] : *bound) {
                if (animator) {
                    animator->SetSpeed(speed * scale);
                }
            }
        })
        .AddTo(*this);
}

// Works as BindAnimatorSpeeds does, on simulation speeds. Keeping the base speed matters at scale
// 0, from which the scaled value could not be recovered.
void PoolManager::BindParticleSpeeds(Pool& pool, engine::GameObject& clone) {
    auto systems = clone.GetComponentsInChildren<engine::ParticleSystemComponent>(true);
    if (systems.empty()) {
        return;
    }
    auto bound = std::make_shared<
        std::vector<std::pair<engine::Ref<engine::ParticleSystemComponent>, float>>>();
    for (auto* system : systems) {
        bound->emplace_back(system, system->SimulationSpeed());
        pool.defaultPsSpeedMap.emplace_back(system, system->SimulationSpeed());
    }
    const engine::Ref<engine::GameObject> owner(&clone);
    CommonExtensions::HookError<float>(ReactiveTimer::TimeScale.AsObservable())
        .TakeWhile([owner](const float&) { return static_cast<bool>(owner); })
        .Subscribe([bound](const float& scale) {
            for (auto& [system, speed] : *bound) {
                if (system) {
                    system->SetSimulationSpeed(speed * scale);
                }
            }
        })
        .AddTo(*this);
}

// Returns null for an unknown name, where GetPooled throws.
const Pool* PoolManager::Find(const std::string& name) const {
    const auto it = poolMap_.find(name);
    return it == poolMap_.end() ? nullptr : it->second;
}

// An unknown name throws, but a pool with no free clone logs an error and returns null, so callers
// must test the result. The pool does not grow on demand.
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
        // A position within about 0.00001 of the origin counts as not given, and the clone stays
        // where it last was. (0, 0, 0.001) has a squared length of 0.000001 and is applied.
        clone->GetTransform().SetPosition(position);
    }
    // Activated after the move, so code that runs on enabling finds the clone in its new place.
    clone->SetActive(true);
    return clone;
}

}  // namespace game
