#pragma once

#include "game/core/SceneSingleton.h"

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace game {

class CharacterOld;
class Juusya;

// The capture mode's registry: the characters present on this client, looked up by owner, by
// captor and by place; the followers spawned from its templates into one container; and a
// watch of the own character's close contact with the others.
class CharacterManager : public SceneSingleton<CharacterManager> {
public:
    static constexpr int kConflictCheckPeriod = 12;
    static constexpr float kFarthestPositionMatchSquared = 5000.0f;

    std::vector<engine::Ref<CharacterOld>> charaList;
    float collisionDistance = 1.0f;
    double conflictTime = 3.0;
    engine::Ref<engine::GameObject> juusyaContainer;
    std::vector<std::shared_ptr<engine::Prefab>> juusyaBaseList;
    std::vector<engine::Ref<Juusya>> spawnedJuusyaList;

    void Start() override;

    void Register(CharacterOld& character);
    CharacterOld* GetCharacter(std::int32_t ownerId) const;
    std::vector<CharacterOld*> GetCharaListByCapturedOpponent(const CharacterOld& captor) const;
    // The last character in list order within `radius` (and within the square root of 5000).
    CharacterOld* GetCharacterFromPosition(const glm::vec3& position, float radius) const;
    // A new follower from the next template in turn; none (logged) without templates.
    Juusya* GetJuusya();

    // One pass of the contact watch: the meeting points of the own character with every
    // character in reach. Nothing acts on them yet.
    std::vector<glm::vec3> CheckConflicts() const;
};

}  // namespace game
