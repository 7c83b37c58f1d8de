/*
 * Creates game objects with their UI components filled in, and shows or hides them through the
 * object's active state.
 */
#include "engine/ui/UiObjects.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas& UiObjects::CreateCanvas(const std::string& name, glm::vec2 reference,
                                float matchWidthOrHeight) {
    GameObject* object = GameObject::Create(name);
    object->AddComponent<RectTransform>();
    auto* canvas = object->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = reference;
    canvas->matchWidthOrHeight = matchWidthOrHeight;
    return *canvas;
}

RectTransform& UiObjects::CreateElement(const std::string& name, Transform& parent,
                                        glm::vec2 anchorMin, glm::vec2 anchorMax,
                                        glm::vec2 sizeDelta, glm::vec2 anchoredPosition) {
    GameObject* object = GameObject::Create(name, &parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->sizeDelta = sizeDelta;
    rect->anchoredPosition = anchoredPosition;
    // Comes after the four fields are set, so that it works from the final rectangle and not from
    // the defaults.
    rect->SyncChain();
    return *rect;
}

void UiObjects::SetShown(GameObject& object, bool shown) {
    object.SetActive(shown);
}

// Asks about the hierarchy, while SetShown sets the object's own state: a panel that was just
// shown still counts as hidden under an inactive parent.
bool UiObjects::IsShown(const GameObject& object) {
    return object.ActiveInHierarchy();
}

}  // namespace engine
