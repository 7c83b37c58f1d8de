#pragma once

#include "engine/ui/Canvas.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {

class GameObject;
class RectTransform;
class Transform;

// Building and showing UI objects from code.
class UiObjects {
public:
    // A root canvas that scales `reference` to the screen, matching width (0) or height (1).
    static Canvas& CreateCanvas(const std::string& name, glm::vec2 reference,
                                float matchWidthOrHeight = 0.0f);
    // An element under `parent` with its rectangle: anchors, size and anchored position.
    static RectTransform& CreateElement(const std::string& name, Transform& parent,
                                        glm::vec2 anchorMin = {0.5f, 0.5f},
                                        glm::vec2 anchorMax = {0.5f, 0.5f},
                                        glm::vec2 sizeDelta = {100.0f, 100.0f},
                                        glm::vec2 anchoredPosition = {0.0f, 0.0f});

    // Showing a panel means activating its object; hiding, deactivating it.
    static void SetShown(GameObject& object, bool shown);
    static void Show(GameObject& object) { SetShown(object, true); }
    static void Hide(GameObject& object) { SetShown(object, false); }
    static bool IsShown(const GameObject& object);
};

}  // namespace engine
