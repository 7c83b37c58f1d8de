/*
 * Hides both preview models on waking, then stops their animators and selects the run animation. A
 * watch on each model sets the pose again whenever that model becomes visible, and ends with the
 * model or with this container.
 */
#include "game/title/CharaSelectionContainer.h"

#include "game/battle/character/Character2.h"
#include "game/battle/presentation/CharaPresentation.h"

#include "engine/core/GameObject.h"
#include "engine/rx/Rx.h"

namespace game {

Character2* CharaSelectionContainer::activeChara() const {
    Character2* k = kaeru.Get();
    if (k && k->GetGameObject().ActiveSelf()) {
        return k;
    }
    // Also the answer while both models are hidden, as they are right after Awake, so a result
    // doesn't prove that a model is on screen.
    return usagi.Get();
}

void CharaSelectionContainer::Awake() {
    SceneSingleton<CharaSelectionContainer>::Awake();
    for (Character2* model : {kaeru.Get(), usagi.Get()}) {
        if (model) {
            model->GetGameObject().SetActive(false);
        }
    }
}

void CharaSelectionContainer::Start() {
    for (Character2* model : {kaeru.Get(), usagi.Get()}) {
        if (model) {
            HoldRunningPose(*model);
        }
    }
}

void CharaSelectionContainer::HoldRunningPose(Character2& model) {
    CharaPresentation::SetAnimatorSpeed(model, 0.0f);
    CharaPresentation::SwitchAnimationToRun(model);
    // Enabling the model rewinds its animator, so the pose is taken again at every showing.
    engine::Ref<Character2> handle(&model);
    // Watches ActiveInHierarchy, so showing a parent object counts as well. The callbacks hold a
    // Ref and test it, since the model may be gone when they run.
    engine::Rx::ObserveEveryValueChanged(
        [handle] { return handle && handle->GetGameObject().ActiveInHierarchy(); })
        .Where([](const bool& shown) { return shown; })
        .TakeUntil(model.GetLifetime().OnDestroyAsObservable())
        .Subscribe([handle](const bool&) {
            if (handle) {
                CharaPresentation::SwitchAnimationToRun(*handle);
                // The animator's speed was set to 0 above, so the time chosen here is the moment
                // of the run that stays visible.
                CharaPresentation::SetAnimatorCurrentStatePlayTime(*handle, kRunningPoseTime);
            }
        })
        .AddTo(*this);
}

}  // namespace game
