#pragma once

#include "engine/rx/Observable.h"

#include <glm/vec3.hpp>

#include <vector>

namespace game {

class CPlayer;
class Character2;
class Scrum;

// What a character reads of the battle's registry of units: this client's own character and
// every registered character in registration order. The scene's registry implements it; a
// character finds it when it is created.
class IUnitRegistry {
public:
    virtual ~IUnitRegistry() = default;
    virtual Character2* OwnChara() const = 0;
    // Registered characters; entries whose object is gone are skipped by readers.
    virtual std::vector<Character2*> Units() const = 0;
    // Files `requester`'s request, made standing at `position`, for a scrum with `target`. A
    // registry that pairs no scrums says so in the log.
    virtual void ScrumRequest(Character2& requester, const glm::vec3& position, Character2& target);
    // The pooled scrums, in pool order; none for a registry without a pool.
    virtual std::vector<Scrum*> ScrumList() const { return {}; }
    // This client's room player; none until it exists, and always none for a registry
    // without room players.
    virtual CPlayer* OwnPlayer() const { return nullptr; }
    // Characters registered after the battle began. A registry without joins announces none.
    virtual engine::Observable<Character2*> OnCharaJoined() const;
    // Whether the ground point of `position` lies outside the stage area; a registry without
    // an area has no outside.
    virtual bool IsOutOfStageArea(const glm::vec3& position) const;
    // Moves `winner` one step up the rank ladder; a registry without a ladder keeps ranks.
    virtual void UpdatePlayerRank(Character2* winner, Character2* loser);

    // The first registry component in the loaded scenes, or none.
    static IUnitRegistry* Find();
};

}  // namespace game
