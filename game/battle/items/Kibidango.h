#pragma once

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/rx/Rx.h"

#include <memory>
#include <vector>

namespace game {

class Character2;
class IUnitRegistry;

// A dumpling on the stage, placed by a room player and picked up by walking over it. The
// poison variant (`isDokudango`) costs stamina instead. Dumplings come from pools and go back
// by being deactivated; every client knows one by the id its room player sent.
class Kibidango : public engine::Component {
public:
    static constexpr float kDropTime = 0.8f;
    static constexpr float kLiftTime = 0.3f;

    // Template fields.
    engine::Ref<engine::GameObject> meshObject;
    std::shared_ptr<engine::Prefab> lightFxBase;
    bool isDokudango = false;
    float pickupRadius = 2.0f;

    // Runtime state.
    bool isActive = false;
    int id = 0;
    // Fires each time the dumpling leaves the stage (back to its pool) by any means.
    engine::Subject<engine::Unit> onDeactivated;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Every dumpling of both kinds now on the stage, oldest first.
    static const std::vector<Kibidango*>& ActiveList();
    // The first dumpling on the stage with that id; none when there is none.
    static Kibidango* GetWithId(int itemId);

    void SetId(int itemId) { id = itemId; }
    // Takes the dumpling off the stage: it lifts away and goes back to its pool 0.3 s later.
    void Use();
    // Whether `c` takes the dumpling now: a free, movable character within the radius.
    void CheckPickup(Character2* c);

private:
    static std::vector<Kibidango*>& List();
    void Unlist();
    void TweenMeshY(float to, float duration, bool bounce);

    IUnitRegistry* unitManager_ = nullptr;
    engine::Ref<engine::Component> unitManagerHandle_;
};

}  // namespace game
