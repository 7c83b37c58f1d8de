/*
 * Ranks the root canvases, works out how many pixels a canvas unit takes and runs the layout.
 * Enabling a canvas enters it in the list held by `UiState`, and disabling removes it.
 * `ActiveRootCanvases` filters and sorts that list afresh on each call, and `ForceUpdateCanvases`
 * lays out the trees in the resulting order.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Where an object stands in drawing order: its scene, then its sibling indices from the root.
// Kept scenes (persistent objects) draw over the loaded ones.
std::vector<int> HierarchyKey(const GameObject& object) {
    std::vector<int> path;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        path.push_back(o->SiblingIndex());
    }
    int sceneRank = std::numeric_limits<int>::max();
    if (Engine* engine = Engine::TryCurrent()) {
        const auto& scenes = engine->Scenes();
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            if (scenes[i].get() == object.GetScene()) {
                sceneRank = static_cast<int>(i);
            }
        }
    }
    path.push_back(sceneRank);
    // The path was collected from the object upwards, with the scene last. Reversed, the outermost
    // level is compared first: the second child of the third root in scene 0 gets {0, 2, 1}, which
    // sorts after its parent's {0, 2}.
    std::reverse(path.begin(), path.end());
    return path;
}

// Goes depth first. An inactive child is skipped with its whole subtree, while an object without a
// RectTransform still passes the walk on to its children.
void LayOut(GameObject& object) {
    if (auto* rect = RectTransform::Of(object)) {
        rect->Sync();
    }
    for (auto* group : object.GetComponents<LayoutGroup>()) {
        if (group->IsActiveAndEnabled()) {
            group->SetLayout();
        }
    }
    for (const auto& child : object.Children()) {
        if (child->ActiveSelf()) {
            LayOut(*child);
        }
    }
}

}  // namespace

bool Canvas::IsRootCanvas() const {
    for (GameObject* o = GetGameObject().Parent(); o; o = o->Parent()) {
        if (o->GetComponent<Canvas>()) {
            return false;
        }
    }
    return true;
}

float Canvas::ScaleFactor() const {
    float s = scaleFactor;
    if (scaleMode == CanvasScaleMode::ScaleWithScreenSize) {
        const glm::vec2 screen{static_cast<float>(Screen::Width()),
                               static_cast<float>(Screen::Height())};
        if (referenceResolution.x > 0.0f && referenceResolution.y > 0.0f) {
            const float logW = std::log2(screen.x / referenceResolution.x);
            const float logH = std::log2(screen.y / referenceResolution.y);
            const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Blending logarithms makes a doubling and a halving cancel out at 0.5. A 2160x1920
            // screen with a 1080x1920 reference has logs 1 and 0, so match 0 gives 2, match 1
            // gives 1 and match 0.5 gives about 1.41.
            s = std::exp2(logW + (logH - logW) * match);
        } else {
            s = 1.0f;
        }
    }
    // A screen side of 0 has a logarithm of minus infinity, which can end here as 0 or NaN.
    // Falling back to 1 keeps the division in `CanvasSize` valid.
    return std::isfinite(s) && s > 0.0f ? s : 1.0f;
}

glm::vec2 Canvas::CanvasSize() const {
    return glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) /
           ScaleFactor();
}

void Canvas::OnEnable() {
    auto& canvases = UiState::Get().canvases;
    // Enabling again must not list the canvas twice, or it would be laid out and hit-tested twice.
    if (std::find(canvases.begin(), canvases.end(), this) == canvases.end()) {
        canvases.push_back(Ref<Canvas>(this));
    }
    if (auto* rect = RectTransform::Of(GetGameObject())) {
        rect->Sync();
    }
}

void Canvas::OnDisable() {
    auto& canvases = UiState::Get().canvases;
    // Entries whose canvas no longer exists are swept out along the way.
    std::erase_if(canvases, [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
    std::vector<std::pair<Canvas*, std::vector<int>>> found;
    for (const auto& ref : UiState::Get().canvases) {
        Canvas* c = ref.Get();
        if (c && c->IsActiveAndEnabled() && c->IsRootCanvas()) {
            found.emplace_back(c, HierarchyKey(c->GetGameObject()));
        }
    }
    // Both comparisons are descending, so the topmost canvas comes first: order 5 before order 0,
    // and at equal order key {0, 3} before {0, 1}.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder) {
            return a.first->sortingOrder > b.first->sortingOrder;
        }
        return a.second > b.second;
    });
    std::vector<Canvas*> out;
    out.reserve(found.size());
    for (auto& [c, key] : found) {
        out.push_back(c);
    }
    return out;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* canvas : ActiveRootCanvases()) {
        LayOut(canvas->GetGameObject());
    }
}

}  // namespace engine
