#pragma once

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class Component;
}

namespace game {

class Character2;
class Scrum;

// One character's pending request for a scrum with another.
struct ScrumRequestSet {
    engine::Ref<Character2> chara1;  // asked first
    engine::Ref<Character2> chara2;  // the one it asked for
    glm::vec3 chara1Pos{0.0f};       // where chara1 said it stood
    glm::vec3 chara2Pos{0.0f};       // where chara2 stood when the request was filed

    bool IsEmpty() const { return !chara1 && !chara2; }
    bool Involves(const Character2* chara) const {
        return chara1.Get() == chara || chara2.Get() == chara;
    }
    bool IsPair(const Character2* a, const Character2* b) const {
        return (chara1.Get() == a && chara2.Get() == b) || (chara1.Get() == b && chara2.Get() == a);
    }
    bool operator==(const ScrumRequestSet& other) const {
        return chara1 == other.chara1 && chara2 == other.chara2 && chara1Pos == other.chara1Pos &&
               chara2Pos == other.chara2Pos;
    }
};

// Pairs scrum requests: two characters grapple only when each asked for the other within
// `kRequestWindow` seconds. Online every client files the same requests in the same order, so
// every client pairs alike. The pairing takes a free scrum of the pool, places it midway and
// attaches and holds both characters. The unit registry holds one and forwards its requests;
// its component owns the delayed expiry of pending requests.
class ScrumArbitration {
public:
    static constexpr float kRequestWindow = 1.2f;
    static constexpr int kPoolSize = 10;

    // Pairs over `pool`, the registry's list of scrums, which outlives it.
    ScrumArbitration(engine::Component& host, std::vector<engine::Ref<Scrum>>& pool)
        : scrumList(pool), host_(&host) {}

    // Adds `count` inactive scrums made from `scrumBase` to the pool; a template without a
    // scrum is an error.
    void FillPool(const engine::Prefab& scrumBase, int count = kPoolSize);

    // `requester`, standing at `position`, asks for a scrum with `target`.
    void ScrumRequest(Character2& requester, const glm::vec3& position, Character2& target);
    void StartScrumBetween(Character2& c1, Character2& c2, const glm::vec3& p1,
                           const glm::vec3& p2);

    // The first pooled scrum that is not in use; none when every one is.
    Scrum* FreeScrum() const;
    static bool IsFreeScrum(const Scrum& scrum);

    std::vector<engine::Ref<Scrum>>& scrumList;     // the pool, in creation order
    std::vector<ScrumRequestSet> scrumRequestList;  // pending, oldest first

private:
    engine::Component* host_;
};

}  // namespace game
