/*
 * Combines the canvas groups that apply to an object into one alpha or one yes/no answer. The
 * static queries share `ForEachGroup`, which walks from the object to the root and hands over each
 * enabled group; where none is found, the answers stay 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {
namespace {

template <class F>
void ForEachGroup(const GameObject& object, F&& f) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        for (auto* group : o->GetComponents<CanvasGroup>()) {
            // A disabled group is skipped before its `ignoreParentGroups` is read, so it cannot
            // end the walk.
            if (!group->Enabled()) {
                continue;
            }
            f(*group);
            if (group->ignoreParentGroups) {
                return;
            }
        }
    }
}

}  // namespace

void CanvasGroup::SetShown(bool shown) {
    alpha = shown ? 1.0f : 0.0f;
    interactable = shown;
    blocksRaycasts = shown;
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1.0f;
    // Clamping comes before multiplying, so a group at 2 cannot brighten a parent at 0.5.
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return a;
}

bool CanvasGroup::IsInteractable(const GameObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace engine
