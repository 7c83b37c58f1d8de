#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <vector>

namespace engine {

class Canvas;

// The UI module's one piece of process state: enabled canvases, pointers being pressed and
// the keyboard focus. Private to engine/ui; reset between tests through UiSystem::Reset.
struct UiState {
    struct Pointer {
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        std::shared_ptr<glm::vec2> live;
        Ref<GameObject> hit;          // topmost object at the press
        Ref<GameObject> pressTarget;  // takes the press, the release and the click
        Ref<GameObject> dragTarget;
        bool eligibleForClick = true;
        bool dragging = false;
    };

    static constexpr float kDefaultDragThreshold = 10.0f;

    std::vector<Ref<Canvas>> canvases;
    std::map<int, Pointer> pointers;
    Ref<GameObject> selected;
    float dragThreshold = kDefaultDragThreshold;

    static UiState& Get();
};

}  // namespace engine
