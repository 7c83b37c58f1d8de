/*
 * Sets up scenes in which characters can be paired into scrums and the effects and sounds asked
 * for can be checked. `MakeGrappleScene` creates the scene, the stage, the filled effect pools and
 * the registry, and must run before characters are spawned or any helper is used. Scrum requests
 * made by characters reach the registry, which hands them to its `ScrumArbitration`; that draws on
 * the pooled scrums and the result shows in each character's `currentScrum`.
 */
#pragma once

// A battle scene for grapples: a registry that pairs scrum requests over a pool made from the
// real scrum template, and effect pools and sounds that record what is asked of them.

#include "tests/game/battle/BattleFixture.h"

#include "game/battle/grapple/Scrum.h"
#include "game/battle/grapple/ScrumArbitration.h"
#include "game/battle/presentation/EffectPools.h"
#include "game/battle/presentation/SoundEffects.h"

#include "engine/data/Log.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game::testing {

// Stays a `TestUnits`, so the base fixture's spawning registers characters in the same list that
// the arbitration is given through `*this`.
class GrappleUnits : public TestUnits {
public:
    // Must stay declared before `arbitration`, which is built with a reference to it; members are
    // constructed in this order.
    std::vector<engine::Ref<Scrum>> pool;
    ScrumArbitration arbitration{*this, pool};
    void ScrumRequest(Character2& requester, const glm::vec3& position,
                      Character2& target) override {
        arbitration.ScrumRequest(requester, position, target);
    }
};

// Pools of clones of the real effect templates, and a sound log.
class RecordingFx : public engine::Component, public IEffectPools, public ISoundEffects {
public:
    struct Sound {
        std::string name;
        float volume;
        engine::GameObject* target;
    };

    // Names in the order they were asked for, including requests that found no free object.
    std::vector<std::string> taken;
    std::vector<Sound> sounds;
    std::map<std::string, std::vector<engine::GameObject*>> pools;

    void Fill(const std::string& name, const std::string& path, int count) {
        auto prefab = engine::Resources::Load<engine::Prefab>(path);
        ASSERT_TRUE(prefab) << path;
        for (int i = 0; i < count; ++i) {
            engine::GameObject* made = engine::Instantiate(*prefab);
            // A prefix test, so a suffix added to a clone's name is accepted. A failed assertion
            // leaves only `Fill`, with the pool holding what was added so far.
            ASSERT_EQ(made->Name().rfind(name, 0), 0u) << "the pool takes the template's name";
            made->SetActive(false);
            pools[name].push_back(made);
        }
    }

    engine::GameObject* GetPooled(const std::string& name, const glm::vec3& position) override {
        taken.push_back(name);
        // Inactive means free, so an object returns to the pool by being deactivated. An unknown
        // name gets an empty pool here and ends in null.
        for (engine::GameObject* o : pools[name]) {
            if (!o->ActiveSelf()) {
                // A zero position means "leave it where it is", so an object can't be placed at
                // the exact origin this way. The move comes before activation, so the object wakes
                // at its new place.
                if (position != glm::vec3(0.0f)) {
                    o->GetTransform().SetPosition(position);
                }
                o->SetActive(true);
                return o;
            }
        }
        return nullptr;
    }
    void PlaySE(const std::string& name, float volume, engine::GameObject* target) override {
        sounds.push_back({name, volume, target});
    }
    int TakenCount(const std::string& name) const {
        return static_cast<int>(std::count(taken.begin(), taken.end(), name));
    }
};

class GrappleFixture : public BattleFixture {
protected:
    // A battle scene whose registry pairs requests over `scrums` pooled scrums.
    void MakeGrappleScene(int scrums = ScrumArbitration::kPoolSize) {
        engine.CreateScene("Battle2");
        stage = engine::GameObject::Create("Stage")->AddComponent<StageNavSurface>();
        stage->BuildNavMesh();
        fx = engine::GameObject::Create("Fx")->AddComponent<RecordingFx>();
        fx->Fill(Scrum::kSmokePool, "Prefabs/Effects/SmokeScrumming", 10);
        fx->Fill(Scrum::kFocusPool, "Prefabs/Effects/FocusFx", 2);
        fx->Fill(Scrum::kStartSplashPool, "Prefabs/Effects/ScrumStartSplash", 2);
        fx->Fill(Scrum::kGiongoPool, "Prefabs/Effects/GiongoBashi", 2);
        grapple = engine::GameObject::Create("Units")->AddComponent<GrappleUnits>();
        // The base fixture's pointer must name the same registry, or `SpawnActive` would register
        // into a null one.
        units = grapple;
        auto scrumBase = engine::Resources::Load<engine::Prefab>("Prefabs/Battle/Scrum");
        ASSERT_TRUE(scrumBase);
        grapple->arbitration.FillPool(*scrumBase, scrums);
    }

    ScrumArbitration& Arbitration() { return grapple->arbitration; }
    int ScrummingCount() const {
        int n = 0;
        for (const auto& s : grapple->arbitration.scrumList) {
            n += s->IsScrumming() ? 1 : 0;
        }
        return n;
    }
    // Pairs `a` and `b` through their requests, each sending where it stands.
    Scrum* Pair(Character2& a, Character2& b) {
        a.RequestScrum(a.GetTransform().Position(), b, false);
        b.RequestScrum(b.GetTransform().Position(), a, false);
        // Read without a frame in between: the second request is expected to complete the pair at
        // once. Null means that no scrum was formed.
        return a.currentScrum.Value().Get();
    }

    GrappleUnits* grapple = nullptr;
    RecordingFx* fx = nullptr;
};

}  // namespace game::testing
