#pragma once

#include "game/battle/match/UnitRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace game {

// An offline battle's registry of characters: at creation it makes `cloneCharaNum` CPU
// characters from random templates at random points within `spawnRadius` of the stage's
// centre, and an own character when none is set; when the scene starts it activates the own
// character, then every registered one. The random choices come from `seed`, so a run repeats.
// The battle's full unit manager takes its place online.
class LocalUnitRegistry : public engine::Component, public IUnitRegistry {
public:
    std::vector<std::shared_ptr<engine::Prefab>> charaPrefabBases;
    int cloneCharaNum = 0;
    float spawnRadius = 6.0f;
    int seed = 1;
    engine::Ref<Character2> ownChara;

    void Awake() override;
    void Start() override;

    Character2* OwnChara() const override { return ownChara.Get(); }
    std::vector<Character2*> Units() const override;
    void Add(Character2& chara);

private:
    Character2* Spawn(std::uint32_t& state, bool placeRandomly);

    std::vector<engine::Ref<Character2>> unitList_;
};

}  // namespace game
