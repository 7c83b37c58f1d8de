/*
 * Runs a dumpling's time on the stage and keeps the shared list of those lying there. Enabling it
 * lists it and drops its mesh; while it is active, Update offers it to characters, and CheckPickup
 * passes its id to one that is close enough. Use unlists it at once and disables the object after
 * the lift, and disabling it by any route fires onDeactivated.
 */
#include "game/battle/items/Kibidango.h"

#include "game/battle/character/Character2.h"
#include "game/battle/match/UnitRegistry.h"
#include "game/core/CommonExtensions.h"
#include "game/core/Game.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace game {

std::vector<Kibidango*>& Kibidango::List() {
    static std::vector<Kibidango*> list;
    return list;
}

const std::vector<Kibidango*>& Kibidango::ActiveList() {
    return List();
}

Kibidango* Kibidango::GetWithId(int itemId) {
    for (Kibidango* item : List()) {
        if (item->id == itemId) {
            return item;
        }
    }
    return nullptr;
}

void Kibidango::Awake() {
    unitManager_ = IUnitRegistry::Find();
    // The interface pointer can't tell when its object is gone, so a component Ref is kept beside
    // it and Update tests that first.
    unitManagerHandle_ = dynamic_cast<engine::Component*>(unitManager_);
    if (lightFxBase) {
        if (engine::GameObject* fx = engine::Instantiate(*lightFxBase)) {
            fx->GetTransform().SetParent(&GetTransform());
            fx->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        }
    }
}

void Kibidango::OnEnable() {
    if (meshObject) {
        meshObject->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    }
    TweenMeshY(0.0f, kDropTime, true);
    // Removing before adding keeps one entry per dumpling and puts a re-enabled one at the end,
    // which holds the oldest-first order.
    Unlist();
    List().push_back(this);
    isActive = true;
}

void Kibidango::Update() {
    if (!isActive) {
        return;
    }
    IUnitRegistry* units = unitManagerHandle_ ? unitManager_ : nullptr;
    if (!units) {
        return;
    }
    if (Game::isOnline) {
        CheckPickup(units->OwnChara());
        return;
    }
    for (Character2* unit : units->Units()) {
        // A pickup that leads to Use clears isActive, so no later unit in the same pass is offered
        // the dumpling.
        if (!isActive) {
            return;
        }
        CheckPickup(unit);
    }
}

void Kibidango::CheckPickup(Character2* c) {
    if (!c || !c->IsMovable() || c->IsScrumming()) {
        return;
    }
    const glm::vec3 d = c->GetTransform().Position() - GetTransform().Position();
    // Compares squares to spare a root: with radius 2, a distance of 1.9 gives 3.61 < 4 and
    // counts, while exactly 2 does not.
    if (glm::dot(d, d) < pickupRadius * pickupRadius) {
        c->GetKibidango(id, false);
    }
}

void Kibidango::Use() {
    // Unlisting and clearing isActive come before the lift, so the dumpling can't be picked up or
    // found by id during those 0.3 s.
    Unlist();
    isActive = false;
    TweenMeshY(1.0f, kLiftTime, false);
    engine::Ref<engine::GameObject> self(&GetGameObject());
    CommonExtensions::Delay(this, kLiftTime, [self] {
        if (self) {
            self->SetActive(false);
        }
    });
}

void Kibidango::OnDisable() {
    Unlist();
    isActive = false;
    onDeactivated.OnNext(engine::Unit{});
}

void Kibidango::OnDestroy() {
    Unlist();
}

void Kibidango::Unlist() {
    std::erase(List(), this);
}

void Kibidango::TweenMeshY(float to, float duration, bool bounce) {
    if (!meshObject) {
        return;
    }
    // The lambdas hold the mesh Ref and not this component, so they stay valid whatever becomes of
    // it.
    engine::Ref<engine::GameObject> mesh = meshObject;
    engine::Tweens::To([mesh] { return mesh ? mesh->GetTransform().LocalPosition().y : 0.0f; },
                       [mesh](float y) {
                           if (mesh) {
                               glm::vec3 p = mesh->GetTransform().LocalPosition();
                               p.y = y;
                               mesh->GetTransform().SetLocalPosition(p);
                           }
                       },
                       to, duration)
        ->SetEase(bounce ? engine::Ease::OutBounce : engine::Ease::OutCubic)
        .SetLink([mesh] { return static_cast<bool>(mesh); });
}

}  // namespace game
