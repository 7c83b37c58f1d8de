/*
 * Gives the component registry the name of each item type here and the members that can be set
 * under their own names. It has to run before anything looks these types up by name.
 */
#include "game/battle/items/FieldItemComponents.h"

#include "game/battle/items/BallDemo.h"
#include "game/battle/items/Kibidango.h"
#include "game/battle/items/Zabuton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Colliders.h"

namespace game {

void RegisterFieldItemComponents() {
    using engine::ComponentRegistry;
    // Just the members under the class's template fields are listed; runtime state such as id and
    // isActive is left to the code.
    ComponentRegistry::Register<Kibidango>("Kibidango")
        .Field("meshObject", &Kibidango::meshObject)
        .Field("lightFxBase", &Kibidango::lightFxBase)
        .Field("isDokudango", &Kibidango::isDokudango)
        .Field("pickupRadius", &Kibidango::pickupRadius);
    ComponentRegistry::Register<Zabuton>("Zabuton")
        .Field("image", &Zabuton::image)
        .Field("moveSpeed", &Zabuton::moveSpeed)
        .Field("rotateSpeed", &Zabuton::rotateSpeed)
        .Field("hitRadius", &Zabuton::hitRadius);
    ComponentRegistry::Register<BallDemo>("BallDemo")
        .Field("rigidbody", &BallDemo::rigidbody)
        .Field("collider", &BallDemo::collider);
}

}  // namespace game
