/*
 * Registers the battle's visual components with the engine's component registry, one statement per
 * class. Each statement ties a class to a name and then chains its fields, pairing a name with a
 * pointer to member. No component is created here. The strings match the C++ names exactly, odd
 * spellings included, but the compiler does not tie them together, so renaming a member leaves its
 * string as it was.
 */
#include "game/battle/presentation/PresentationComponents.h"

#include "game/battle/presentation/ApplyWorldRotationOffset.h"
#include "game/battle/presentation/AseFx.h"
#include "game/battle/presentation/CameraController.h"
#include "game/battle/presentation/Emotion.h"
#include "game/battle/presentation/Flag.h"
#include "game/battle/presentation/FlagItemUIContent.h"
#include "game/battle/presentation/MoveGauge.h"
#include "game/battle/presentation/NicknameManager.h"
#include "game/battle/presentation/ResultLog.h"
#include "game/battle/presentation/StageScorePointsManager.h"
#include "game/battle/presentation/TapFx.h"
#include "game/core/ObjectReferences.h"

#include "engine/anim/AnimComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Colliders.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteRenderer.h"

namespace game {

// The strings are the keys that documents use: changing one still compiles, but documents written
// with the old key no longer match it. A new serialized field needs its own Field call, since a
// public member without one is not made known to the registry here.
void RegisterPresentationComponents() {
    using engine::ComponentRegistry;
    // Field takes a pointer to member, so the class must be fully defined by its header above and
    // the member must be accessible from here.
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
    // The gauge limits are left out, so they keep what the initializer and the constructor give
    // them unless code sets them. nicknameInfoList is run-time state, filled by RegisterNickname.
    ComponentRegistry::Register<NicknameManager>("NicknameManager")
        .Field("nicknameLabelsBase", &NicknameManager::nicknameLabelsBase)
        .Field("ownColor", &NicknameManager::ownColor)
        .Field("othersColor", &NicknameManager::othersColor);
    ComponentRegistry::Register<StageScorePointsManager>("StageScorePointsManager")
        .Field("scorePointBase", &StageScorePointsManager::scorePointBase);
    // The manager's template has to carry this component: StageScorePointsManager::Register looks
    // for it on each clone and destroys a clone that lacks it.
    ComponentRegistry::Register<StageScorePoint>("StageScorePoint")
        .Field("scoreLabel", &StageScorePoint::scoreLabel)
        .Field("upColor", &StageScorePoint::upColor)
        .Field("downColor", &StageScorePoint::downColor);
    ComponentRegistry::Register<Flag>("Flag").Field("meshRenderer", &Flag::meshRenderer);
    // The key "purchaceActiveColor" follows the member's spelling while its neighbours have
    // "purchase", so a document must use that exact form to set the colour.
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
    ComponentRegistry::Register<AseFx>("AseFx")
        .Field("image", &AseFx::image)
        .Field("activeTime", &AseFx::activeTime)
        .Field("deactiveTime", &AseFx::deactiveTime);
    ComponentRegistry::Register<TapFx>("TapFx")
        .Field("image", &TapFx::image)
        .Field("scale", &TapFx::scale)
        .Field("time", &TapFx::time);
    // The two colour limits are not listed, so 0.5 and the tired value from the constructor apply.
    // The three colours default to the same opaque white: unless they are set, the fill looks
    // alike at every value.
    ComponentRegistry::Register<MoveGauge>("MoveGauge")
        .Field("gaugeSlider", &MoveGauge::gaugeSlider)
        .Field("fillArea", &MoveGauge::fillArea)
        .Field("animation", &MoveGauge::animation)
        .Field("greenColor", &MoveGauge::greenColor)
        .Field("yellowColor", &MoveGauge::yellowColor)
        .Field("redColor", &MoveGauge::redColor)
        .Field("flashImage", &MoveGauge::flashImage);
    // `rows` stays out because AddResult fills it at run time. The two marks are sprite names held
    // as strings, unlike the references before them.
    ComponentRegistry::Register<ResultLog>("ResultLog")
        .Field("scrollContent", &ResultLog::scrollContent)
        .Field("resultRowBase", &ResultLog::resultRowBase)
        .Field("winMark", &ResultLog::winMark)
        .Field("loseMark", &ResultLog::loseMark)
        .Field("ownColor", &ResultLog::ownColor)
        .Field("othersColor", &ResultLog::othersColor);
    ComponentRegistry::Register<ApplyWorldRotationOffset>("ApplyWorldRotationOffset")
        .Field("worldRotationOffset", &ApplyWorldRotationOffset::worldRotationOffset)
        .Field("baseLocalRotation", &ApplyWorldRotationOffset::baseLocalRotation);
}

}  // namespace game
