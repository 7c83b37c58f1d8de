#pragma once

#include "game/core/SceneSingleton.h"

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

#include <vector>

namespace game {

class CharaLabel;
class VirtualKey;

// The capture mode's battle screen: the tap ripple, the bomb button and its label, the captive
// counter, the target marker, the level labels, the touch stick with its move pointer and the
// aim arrow, and the small drawing operations the presenter calls.
class BattleViewOld : public ViewBase {
public:
    engine::Ref<engine::Image> touchFx;
    engine::Ref<engine::Button> actionButton;
    engine::Ref<engine::Text> actionButtonText;
    engine::Ref<engine::Image> actionButtonImg;
    engine::Ref<engine::Text> capturedNumLabel;
    engine::Ref<engine::GameObject> targetIndicator;
    engine::Ref<CharaLabel> charaLabelBase;
    std::vector<engine::Ref<CharaLabel>> charaLabels;
    engine::Ref<VirtualKey> virtualKey;
    engine::Ref<engine::GameObject> movePointerBorder;
    engine::Ref<engine::GameObject> movePointer;
    engine::Ref<engine::GameObject> attackArrow;
    glm::vec3 attackArrowBaseScale{1.0f};
    engine::Ref<engine::GameObject> retryDialog;
    engine::Ref<engine::Button> retryButton;

    void Awake() override;

    // A new active copy of the label template beside it; none without a template.
    CharaLabel* CloneCharaLabel();
    // Turns the arrow to the vector and stretches it slowly with the pull.
    void ChangeArrowDirection(glm::vec2 v);
    // Places the pointer along the drag, farther the longer the drag, in its frame's units.
    void MovePointerImage(glm::vec2 v);
    void SetMovePointerActive(bool active);

    // The arrow's stretch for a pull: log10(0.001 |v|^2 + 9), added to 1.
    static float ArrowScale(glm::vec2 v);
    static glm::vec2 PointerPosition(glm::vec2 v);
};

}  // namespace game
