/*
 * Binds the names used in scene documents to the title's component types and to pointers to their
 * members. The core's, the battle's and the engine services' types are registered first, then the
 * four title types, each with a chain of field names. The strings are the keys that documents use,
 * so renaming a C++ member is harmless while changing a string breaks the scenes that hold it.
 */
#include "game/title/TitleComponents.h"

#include "game/battle/BattleComponents.h"
#include "game/battle/character/Character2.h"
#include "game/core/CoreComponents.h"
#include "game/core/ObjectReferences.h"
#include "game/title/CharaSelectionContainer.h"
#include "game/title/Start2View.h"
#include "game/title/StartEventReceiver.h"
#include "game/title/WebviewManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/WebView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace game {

void RegisterTitleComponents() {
    using engine::ComponentRegistry;
    RegisterCoreComponents();
    RegisterBattleComponents();
    engine::RegisterServiceComponents();
    // The receiver's playerLimit is not registered here, so these fields give a document no way to
    // set it.
    ComponentRegistry::Register<StartEventReceiver>("StartEventReceiver")
        .Field("serverTcpPort", &StartEventReceiver::serverTcpPort)
        .Field("addressFamily", &StartEventReceiver::addressFamily)
        .Field("battleSceneName", &StartEventReceiver::battleSceneName)
        .Field("startSceneName", &StartEventReceiver::startSceneName);
    // The references that TitlePresenter reads through its view, such as the panels, the loader
    // and the start button, are filled through these names.
    ComponentRegistry::Register<Start2View>("Start2View")
        .Field("inputField", &Start2View::inputField)
        .Field("startButton", &Start2View::startButton)
        .Field("openSettingButton", &Start2View::openSettingButton)
        .Field("openFlagsButton", &Start2View::openFlagsButton)
        .Field("openRankingButton", &Start2View::openRankingButton)
        .Field("settingRefs", &Start2View::settingRefs)
        .Field("charaSelectionRefs", &Start2View::charaSelectionRefs)
        .Field("flagsSelectionRefs", &Start2View::flagsSelectionRefs)
        .Field("flagConfirmationDialogRefs", &Start2View::flagConfirmationDialogRefs)
        .Field("loader", &Start2View::loader)
        .Field("shareContainer", &Start2View::shareContainer)
        .Field("shareImage", &Start2View::shareImage)
        .Field("shareButton", &Start2View::shareButton);
    // selectedMaterialNum is a field too, but the title overwrites it when it restores or changes
    // the choice.
    ComponentRegistry::Register<CharaSelectionContainer>("CharaSelectionContainer")
        .Field("kaeru", &CharaSelectionContainer::kaeru)
        .Field("usagi", &CharaSelectionContainer::usagi)
        .Field("selectedMaterialNum", &CharaSelectionContainer::selectedMaterialNum);
    ComponentRegistry::Register<WebviewManager>("WebviewManager")
        .Field("webViewBase", &WebviewManager::webViewBase);
}

}  // namespace game
