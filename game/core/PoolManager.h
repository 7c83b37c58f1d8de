#pragma once

#include "engine/anim/AnimComponents.h"
#include "engine/async/Task.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Prefab.h"
#include "game/core/SceneSingleton.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

// One named set of prepared clones of a template.
struct Pool {
    std::string objectName;
    std::shared_ptr<engine::Prefab> cloneBase;
    std::string resourcePath;  // wins over cloneBase when set
    int cloneNum = 0;

    std::vector<engine::Ref<engine::GameObject>> objList;
    std::vector<std::pair<engine::Ref<engine::AnimatorComponent>, float>> defaultAnimSpeedMap;
    std::vector<std::pair<engine::Ref<engine::ParticleSystemComponent>, float>> defaultPsSpeedMap;

    static void Describe(engine::FieldList<Pool>& f) {
        f.Field("objectName", &Pool::objectName)
            .Field("cloneBase", &Pool::cloneBase)
            .Field("resourcePath", &Pool::resourcePath)
            .Field("cloneNum", &Pool::cloneNum);
    }
};

// Hands out inactive clones by pool name; a clone goes back by being deactivated. Clones are
// made at scene start, one per pool every two frames, under the manager's object. Every
// clone's animators and particle systems, and all tweens, follow the global time scale.
class PoolManager : public SceneSingleton<PoolManager> {
public:
    std::vector<Pool> pools;

    void Awake() override;
    void Start() override;

    // An inactive clone of the pool, activated (moved to `position` unless it is zero); none
    // with an error line when every clone is in use. An unknown name throws std::out_of_range.
    engine::GameObject* GetPooled(const std::string& name,
                                  const glm::vec3& position = glm::vec3(0));
    template <class T>
    T* GetPooled(const std::string& name, const glm::vec3& position = glm::vec3(0)) {
        engine::GameObject* clone = GetPooled(name, position);
        return clone ? clone->GetComponent<T>() : nullptr;
    }

    const Pool* Find(const std::string& name) const;

private:
    engine::Task<> Prewarm(engine::CancellationToken token, Pool& pool, engine::Transform& parent);
    void BindAnimatorSpeeds(Pool& pool, engine::GameObject& clone);
    void BindParticleSpeeds(Pool& pool, engine::GameObject& clone);

    std::map<std::string, Pool*> poolMap_;
};

}  // namespace game
