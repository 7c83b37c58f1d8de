/*
 * Registers the title scene's components by name and ties each field name to a member of the
 * class. The core and battle components are registered by the same call, ahead of the title ones,
 * so a caller needs only this function for all three groups.
 */
#include "title/TitleComponents.h"

#include "battle/BattleComponents.h"
#include "core/CoreComponents.h"
#include "title/Start2View.h"
#include "title/StartEventReceiver.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace game {

void RegisterTitleComponents() {
    using engine::ComponentRegistry;
    RegisterCoreComponents();
    RegisterBattleComponents();
    // The compiler checks the member pointers but not the strings, so a mistyped name still
    // builds.
    ComponentRegistry::Register<StartEventReceiver>("StartEventReceiver")
        .Field("serverTcpPort", &StartEventReceiver::serverTcpPort)
        .Field("addressFamily", &StartEventReceiver::addressFamily)
        .Field("battleSceneName", &StartEventReceiver::battleSceneName)
        .Field("startSceneName", &StartEventReceiver::startSceneName);
    ComponentRegistry::Register<Start2View>("Start2View")
        .Field("loader", &Start2View::loader)
        .Field("startButton", &Start2View::startButton)
        .Field("nicknameInputField", &Start2View::nicknameInputField)
        .Field("eventReceiver", &Start2View::eventReceiver)
        .Field("selectedModelName", &Start2View::selectedModelName)
        .Field("selectedMaterialNum", &Start2View::selectedMaterialNum);
}

}  // namespace game
