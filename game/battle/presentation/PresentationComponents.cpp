#include "game/battle/presentation/PresentationComponents.h"

#include "game/battle/presentation/CameraController.h"
#include "game/battle/presentation/Emotion.h"
#include "game/battle/presentation/Flag.h"
#include "game/battle/presentation/FlagItemUIContent.h"
#include "game/battle/presentation/NicknameManager.h"
#include "game/battle/presentation/StageScorePointsManager.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterPresentationComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Emotion>("Emotion")
        .Field("fukidashi", &Emotion::fukidashi)
        .Field("face", &Emotion::face)
        .Field("happy", &Emotion::happy)
        .Field("chance", &Emotion::chance)
        .Field("yummy", &Emotion::yummy)
        .Field("tired", &Emotion::tired)
        .Field("power", &Emotion::power)
        .Field("damaged", &Emotion::damaged)
        .Field("failure", &Emotion::failure)
        .Field("notGood", &Emotion::notGood)
        .Field("stageOut", &Emotion::stageOut)
        .Field("trick", &Emotion::trick)
        .Field("laugh", &Emotion::laugh)
        .Field("thumbsUp", &Emotion::thumbsUp);
    ComponentRegistry::Register<CameraController>("CameraController")
        .Field("mainCamera", &CameraController::mainCamera)
        .Field("cameraMoveOffset", &CameraController::cameraMoveOffset)
        .Field("followDelayTime", &CameraController::followDelayTime)
        .Field("followFactor", &CameraController::followFactor)
        .Field("followSpeed", &CameraController::followSpeed)
        .Field("followLimitX", &CameraController::followLimitX)
        .Field("distantBg", &CameraController::distantBg)
        .Field("bgFollowFactor", &CameraController::bgFollowFactor)
        .Field("swaySpeed", &CameraController::swaySpeed)
        .Field("baseSwayAmount", &CameraController::baseSwayAmount);
    ComponentRegistry::Register<NicknameManager>("NicknameManager")
        .Field("nicknameLabelsBase", &NicknameManager::nicknameLabelsBase)
        .Field("ownColor", &NicknameManager::ownColor)
        .Field("othersColor", &NicknameManager::othersColor);
    ComponentRegistry::Register<StageScorePointsManager>("StageScorePointsManager")
        .Field("scorePointBase", &StageScorePointsManager::scorePointBase);
    ComponentRegistry::Register<StageScorePoint>("StageScorePoint")
        .Field("scoreLabel", &StageScorePoint::scoreLabel)
        .Field("upColor", &StageScorePoint::upColor)
        .Field("downColor", &StageScorePoint::downColor);
    ComponentRegistry::Register<Flag>("Flag").Field("meshRenderer", &Flag::meshRenderer);
    ComponentRegistry::Register<FlagItemUIContent>("FlagItemUIContent")
        .Field("contentButton", &FlagItemUIContent::contentButton)
        .Field("flagImage", &FlagItemUIContent::flagImage)
        .Field("nameLabel", &FlagItemUIContent::nameLabel)
        .Field("lockImage", &FlagItemUIContent::lockImage)
        .Field("requiredMoneyLabel", &FlagItemUIContent::requiredMoneyLabel)
        .Field("moneyLabelContainer", &FlagItemUIContent::moneyLabelContainer)
        .Field("selectedImage", &FlagItemUIContent::selectedImage)
        .Field("purchaceActiveColor", &FlagItemUIContent::purchaceActiveColor)
        .Field("purchaseInactiveColor", &FlagItemUIContent::purchaseInactiveColor)
        .Field("purchaseActiveBg", &FlagItemUIContent::purchaseActiveBg)
        .Field("purchaseInactiveBg", &FlagItemUIContent::purchaseInactiveBg);
}

}  // namespace game
