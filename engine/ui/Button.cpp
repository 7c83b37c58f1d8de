/*
 * Sends pointer clicks and programmatic ones through the same `Click`, which notifies subscribers
 * only while the button and its canvas groups allow it.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::IsInteractable(GetGameObject());
}

bool Button::Click() {
    if (!IsInteractable()) {
        return false;
    }
    clicks_.OnNext(Unit{});
    return true;
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

}  // namespace engine
