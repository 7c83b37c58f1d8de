/*
 * Tracks this client's characters and followers in two lists of Refs. Register and GetJuusya add
 * entries, and a subscription to the object's destruction takes them out again. The lookups walk
 * the character list in registration order and skip Refs that have gone empty. Start creates the
 * follower container and a periodic pass that compares the own character's position with the
 * others'.
 */
#include "game/legacy/match/CharacterManager.h"

#include "game/legacy/character/CharacterOld.h"
#include "game/legacy/field/Juusya.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/rx/Lifetime.h"
#include "engine/rx/Rx.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

using engine::Debug;

void CharacterManager::Start() {
    juusyaContainer =
        engine::Ref<engine::GameObject>(engine::GameObject::Create("JuusyaContainer"));
    engine::Rx::EveryUpdate()
        .Subscribe([this](const std::int64_t& frame) {
            if (frame % kConflictCheckPeriod == 0 && !charaList.empty()) {
                CheckConflicts();
            }
        })
        .AddTo(*this);
}

// Duplicates aren't filtered: a character registered twice is listed twice until its destruction
// removes both entries.
void CharacterManager::Register(CharacterOld& character) {
    charaList.emplace_back(&character);
    engine::Ref<CharacterOld> gone(&character);
    engine::TakeUntilDestroy(character.GetLifetime().OnDestroyAsObservable(), GetLifetime())
        .Subscribe([this, gone](const engine::Unit&) {
            // The Ref may already read as empty when the destruction is announced, so empty
            // entries are erased along with equal ones.
            std::erase_if(charaList,
                          [&gone](const engine::Ref<CharacterOld>& c) { return !c || c == gone; });
        })
        .AddTo(*this);
}

CharacterOld* CharacterManager::GetCharacter(std::int32_t ownerId) const {
    for (const engine::Ref<CharacterOld>& c : charaList) {
        if (c && c->OwnerId() == ownerId) {
            return c.Get();
        }
    }
    return nullptr;
}

// Matches by object identity and returns an empty list when nobody fits. The pointers don't own
// the characters, so they shouldn't be kept beyond their lifetime.
std::vector<CharacterOld*> CharacterManager::GetCharaListByCapturedOpponent(
    const CharacterOld& captor) const {
    std::vector<CharacterOld*> out;
    for (const engine::Ref<CharacterOld>& c : charaList) {
        if (c && c->capturedOpponent.Get() == &captor) {
            out.push_back(c.Get());
        }
    }
    return out;
}

CharacterOld* CharacterManager::GetCharacterFromPosition(const glm::vec3& position,
                                                         float radius) const {
    CharacterOld* found = nullptr;
    for (const engine::Ref<CharacterOld>& c : charaList) {
        if (!c) {
            continue;
        }
        const glm::vec3 d = c->GetTransform().Position() - position;
        const float squared = glm::dot(d, d);
        // Both limits apply to squared distances. With radius 100 a character 80 away passes the
        // first test (6400 < 10000) but fails the second (6400 < 5000), so the reach ends near
        // 70.7.
        if (squared < radius * radius && squared < kFarthestPositionMatchSquared) {
            found = c.Get();
        }
    }
    return found;
}

Juusya* CharacterManager::GetJuusya() {
    if (juusyaBaseList.empty()) {
        Debug::LogError("!! CharacterManager: no follower templates");
        return nullptr;
    }
    // The number of living followers picks the template: with 3 templates and 4 followers, 4 % 3
    // gives index 1. A destroyed follower lowers the count, so the turn steps back by one.
    const auto& base = juusyaBaseList[spawnedJuusyaList.size() % juusyaBaseList.size()];
    if (!base) {
        Debug::LogError("!! CharacterManager: a follower template is missing");
        return nullptr;
    }
    // Before Start has made the container, followers are created without a parent.
    engine::Transform* parent = juusyaContainer ? &juusyaContainer->GetTransform() : nullptr;
    engine::GameObject* made = engine::Instantiate(*base, parent);
    Juusya* follower = made ? made->GetComponent<Juusya>() : nullptr;
    if (!follower) {
        Debug::LogError("!! CharacterManager: the follower template has no Juusya");
        if (made) {
            made->Destroy();
        }
        return nullptr;
    }
    if (follower->container) {
        follower->container->GetTransform().SetLocalRotation(
            engine::QuaternionFromEuler({90.0f, 0.0f, 0.0f}));
    }
    // Listed after the checks, so failed attempts don't advance the template turn.
    spawnedJuusyaList.emplace_back(follower);
    engine::Ref<Juusya> gone(follower);
    engine::TakeUntilDestroy(follower->GetLifetime().OnDestroyAsObservable(), GetLifetime())
        .Subscribe([this, gone](const engine::Unit&) {
            std::erase_if(spawnedJuusyaList,
                          [&gone](const engine::Ref<Juusya>& j) { return !j || j == gone; });
        })
        .AddTo(*this);
    return follower;
}

std::vector<glm::vec3> CharacterManager::CheckConflicts() const {
    std::vector<glm::vec3> meetings;
    const CharacterOld* own = CharacterOld::owner.Get();
    // The pass yields nothing while the own character is acting, rolling or captive; the loop
    // skips others in those states too.
    if (!own || !own->state.IsActionNone() || own->state.IsRollingOrCaptive()) {
        return meetings;
    }
    const glm::vec3 here = own->GetTransform().Position();
    for (const engine::Ref<CharacterOld>& c : charaList) {
        if (!c || c.Get() == own || !c->state.IsActionNone() || c->state.IsRollingOrCaptive()) {
            continue;
        }
        const glm::vec3 there = c->GetTransform().Position();
        const glm::vec3 d = there - here;
        // Characters at (0, 0, 0) and (0.6, 0, 0) give 0.36 < 1 with the default distance and meet
        // at (0.3, 0, 0). Exactly 1 apart is no contact.
        if (glm::dot(d, d) < collisionDistance * collisionDistance) {
            meetings.push_back((here + there) * 0.5f);
        }
    }
    return meetings;
}

}  // namespace game
