#pragma once

#include "game/core/SceneSingleton.h"

#include "engine/core/Ref.h"

namespace game {

class Character2;

// The title's two preview models, standing still in the running pose. At most one is shown
// at a time; the title's character choice decides which, and the start button takes the
// shown one into battle with `selectedMaterialNum`.
class CharaSelectionContainer : public SceneSingleton<CharaSelectionContainer> {
public:
    static constexpr float kRunningPoseTime = 0.2f;

    engine::Ref<Character2> kaeru;
    engine::Ref<Character2> usagi;
    int selectedMaterialNum = 0;

    // `kaeru` when its object is active, otherwise `usagi` (none only when the model is gone).
    Character2* activeChara() const;

    void Awake() override;
    void Start() override;

private:
    void HoldRunningPose(Character2& model);
};

}  // namespace game
