#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Alpha, interaction and hit-testing of a whole subtree. Enabled groups on the object and its
// ancestors combine: alphas multiply, and interaction or raycast blocking is on only when every
// group says so. A group with `ignoreParentGroups` stops the walk at itself.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Shows (alpha 1, interactive, hit) or hides (alpha 0, passive, let through) the subtree
    // without deactivating it.
    void SetShown(bool shown);

    static float EffectiveAlpha(const GameObject& object);
    static bool IsInteractable(const GameObject& object);
    static bool BlocksRaycasts(const GameObject& object);
};

}  // namespace engine
