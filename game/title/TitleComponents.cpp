#include "game/title/TitleComponents.h"

#include "game/battle/BattleComponents.h"
#include "game/battle/character/Character2.h"
#include "game/core/CoreComponents.h"
#include "game/title/CharaSelectionContainer.h"
#include "game/title/Start2View.h"
#include "game/title/StartEventReceiver.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace game {

void RegisterTitleComponents() {
    using engine::ComponentRegistry;
    RegisterCoreComponents();
    RegisterBattleComponents();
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
    ComponentRegistry::Register<CharaSelectionContainer>("CharaSelectionContainer")
        .Field("kaeru", &CharaSelectionContainer::kaeru)
        .Field("usagi", &CharaSelectionContainer::usagi)
        .Field("selectedMaterialNum", &CharaSelectionContainer::selectedMaterialNum);
}

}  // namespace game
