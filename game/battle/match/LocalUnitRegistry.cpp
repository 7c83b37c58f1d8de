/*
 * Fills an offline battle with characters and answers for them; online, both Awake and Start
 * return at once. Awake makes and lists the clones first, then an own character if none is set,
 * and Start lists the own character and activates everyone. One generator state runs through all
 * the spawns, so adding or reordering a draw changes every choice after it.
 */
#include "game/battle/match/LocalUnitRegistry.h"

#include "game/battle/character/Character2.h"
#include "game/battle/presentation/CameraController.h"
#include "game/core/Game.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"

#include <cmath>

namespace game {
namespace {

// A small fixed generator, so a seed gives the same battle on every platform.
float NextUnit(std::uint32_t& state) {
    // The product wraps modulo 2^32, and the top 24 bits become a fraction from 0 up to but not
    // including 1, which a float holds exactly. State 1 becomes 1015568748 and yields about 0.236.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void LocalUnitRegistry::Awake() {
    if (Game::isOnline) {
        return;
    }
    if (charaPrefabBases.empty()) {
        // Having no templates is an error only if something had to be made from them; a scene with
        // its own character set and no clones wanted passes quietly.
        if (cloneCharaNum > 0 || !ownChara) {
            engine::Debug::LogError("!! LocalUnitRegistry: no character templates");
        }
        return;
    }
    std::uint32_t state = static_cast<std::uint32_t>(seed);
    for (int i = 0; i < cloneCharaNum; ++i) {
        if (Character2* chara = Spawn(state, true)) {
            Add(*chara);
        }
    }
    if (!ownChara) {
        ownChara = Spawn(state, false);
    }
}

Character2* LocalUnitRegistry::Spawn(std::uint32_t& state, bool placeRandomly) {
    const std::size_t pick =
        static_cast<std::size_t>(NextUnit(state) * static_cast<float>(charaPrefabBases.size()));
    // Needs a non-empty list, since size() - 1 would wrap at zero; Awake returns before spawning
    // in that case. With four templates a draw of 0.236 picks index 0.
    const auto& prefab = charaPrefabBases[std::min(pick, charaPrefabBases.size() - 1)];
    if (!prefab) {
        return nullptr;
    }
    glm::vec3 at = GetTransform().Position();
    // The square root evens out the density, as area grows with the square of the radius: a draw
    // of 0.25 gives half of spawnRadius, which encloses a quarter of the disc. Without random
    // placement the character stands at this object's position.
    if (placeRandomly) {
        // A uniform point of the disc.
        const float r = spawnRadius * std::sqrt(NextUnit(state));
        const float a = 6.2831853f * NextUnit(state);
        at += glm::vec3(r * std::cos(a), 0.0f, r * std::sin(a));
    }
    engine::GameObject* made = engine::Instantiate(*prefab, at, glm::quat(1, 0, 0, 0));
    Character2* chara = made ? made->GetComponent<Character2>() : nullptr;
    if (!chara) {
        engine::Debug::LogError("!! LocalUnitRegistry: '{0}' has no character",
                                prefab->ResourcePath());
    }
    return chara;
}

void LocalUnitRegistry::Start() {
    if (Game::isOnline) {
        return;
    }
    if (Character2* own = ownChara.Get()) {
        own->ActivateInternal("", 0);
        own->SetIdleState();
        if (CameraController* camera = CameraController::I()) {
            camera->tracingChara.SetValue(engine::Ref<Character2>(own));
        }
        // Listed before the loop below, so the own character also receives Activate, after its
        // ActivateInternal.
        Add(*own);
    }
    for (Character2* unit : Units()) {
        unit->Activate("", 0, false);
    }
}

std::vector<Character2*> LocalUnitRegistry::Units() const {
    std::vector<Character2*> out;
    out.reserve(unitList_.size());
    for (const auto& unit : unitList_) {
        if (Character2* c = unit.Get()) {
            out.push_back(c);
        }
    }
    return out;
}

// Duplicates are not checked: a character added twice is listed twice, and Start would activate it
// twice.
void LocalUnitRegistry::Add(Character2& chara) {
    unitList_.emplace_back(&chara);
}

}  // namespace game
