/*
 * Two asks become one running scrum here. ScrumRequest files the first ask in scrumRequestList;
 * when the other character asks back, it passes both reported positions to StartScrumBetween,
 * which takes a scrum from scrumList, the list FillPool extends. A scrum counts as free by its
 * state alone, so nothing here hands one back.
 */
#include "game/battle/grapple/ScrumArbitration.h"

#include "game/battle/character/Character2.h"
#include "game/battle/grapple/Scrum.h"
#include "game/core/CommonExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Half a unit from `m` toward `p`; `m` itself when the two coincide.
glm::vec3 HalfUnitToward(const glm::vec3& m, const glm::vec3& p) {
    const glm::vec3 d = p - m;
    const float length = glm::length(d);
    // Negated so that a NaN length also leaves here, along with the zero length that could not be
    // divided by.
    if (!(length > 1e-6f)) {
        return m;
    }
    return m + 0.5f * (d / length);
}

}  // namespace

void ScrumArbitration::FillPool(const engine::Prefab& scrumBase, int count) {
    for (int i = 0; i < count; ++i) {
        engine::GameObject* made = engine::Instantiate(scrumBase);
        Scrum* scrum = made ? made->GetComponent<Scrum>() : nullptr;
        if (!scrum) {
            engine::Debug::LogError("!! ScrumArbitration: '{0}' has no scrum",
                                    scrumBase.ResourcePath());
            if (made) {
                made->Destroy();
            }
            // The scrums added before the failure stay in the pool.
            return;
        }
        made->SetActive(false);
        scrumList.emplace_back(scrum);
    }
}

bool ScrumArbitration::IsFreeScrum(const Scrum& scrum) {
    return !scrum.IsScrumming();
}

Scrum* ScrumArbitration::FreeScrum() const {
    for (const auto& entry : scrumList) {
        if (Scrum* scrum = entry.Get(); scrum && IsFreeScrum(*scrum)) {
            return scrum;
        }
    }
    return nullptr;
}

void ScrumArbitration::ScrumRequest(Character2& requester, const glm::vec3& position,
                                    Character2& target) {
    const auto found =
        std::find_if(scrumRequestList.begin(), scrumRequestList.end(),
                     [&](const ScrumRequestSet& set) { return set.IsPair(&requester, &target); });
    if (found == scrumRequestList.end()) {
        ScrumRequestSet set{engine::Ref<Character2>(&requester), engine::Ref<Character2>(&target),
                            position, target.GetTransform().Position()};
        scrumRequestList.push_back(set);
        // The closure holds a copy and searches by value, since the vector may have moved or
        // dropped its entries by then. A set already used up by a pairing is not found, and
        // nothing happens.
        CommonExtensions::Delay(host_, kRequestWindow, [this, set] {
            const auto it = std::find(scrumRequestList.begin(), scrumRequestList.end(), set);
            if (it != scrumRequestList.end()) {
                scrumRequestList.erase(it);
            }
        });
        return;
    }
    // A repeated request neither adds a set nor extends the window.
    if (found->chara1 == &requester) {
        return;
    }
    // Copied because StartScrumBetween erases this entry while still holding references to the
    // positions. The second character's place is the one it reports now, not the chara2Pos stored
    // at filing.
    const ScrumRequestSet set = *found;
    StartScrumBetween(*set.chara1, *set.chara2, set.chara1Pos, position);
}

void ScrumArbitration::StartScrumBetween(Character2& c1, Character2& c2, const glm::vec3& p1,
                                         const glm::vec3& p2) {
    Scrum* scrum = FreeScrum();
    if (!scrum) {
        engine::Debug::LogError("!! StartScrumBetween: no free scrum for {0} and {1}",
                                c1.GetGameObject().Name(), c2.GetGameObject().Name());
        // Leaves the request pending, so the second character can ask again until the window
        // closes.
        return;
    }
    const glm::vec3 m = 0.5f * (p1 + p2);
    scrum->StartScrum(m);
    if (c1.IsOwnCharacter() || c2.IsOwnCharacter()) {
        scrum->ShowStartFx();
    }
    // With p1 at x = 0 and p2 at x = 4, m is 2 and the spots are 1.5 and 2.5: the pair ends up one
    // unit apart however far away each stood.
    c1.StartScrum(*scrum, HalfUnitToward(m, p1));
    c2.StartScrum(*scrum, HalfUnitToward(m, p2));
    c1.HoldObject(c2.GetTransform(), false);
    c2.HoldObject(c1.GetTransform(), false);
    // Also drops requests linking either one to a third character, who must then ask anew.
    std::erase_if(scrumRequestList, [&](const ScrumRequestSet& set) {
        return set.Involves(&c1) || set.Involves(&c2);
    });
}

}  // namespace game
