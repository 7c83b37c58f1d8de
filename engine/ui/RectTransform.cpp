/*
 * Resolves anchors, pivot and sizeDelta against the parent's rectangle, or the screen when there
 * is none, and keeps the Transform's local position in step. Size and AnchorOffset are computed
 * afresh by walking up the parents. Sync reconciles one element in both directions, and the
 * setters call it before and after their change. Queries in screen space run SyncChain first,
 * since their matrices depend on every ancestor.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Screen.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

glm::vec2 ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Canvas* OwnRootCanvas(const GameObject& object) {
    auto* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

}  // namespace

RectTransform* RectTransform::Of(const GameObject& object) {
    return object.GetComponent<RectTransform>();
}

// Ancestors without a RectTransform are skipped, not treated as the end of the tree.
RectTransform* RectTransform::ParentRect() const {
    for (GameObject* o = GetGameObject().Parent(); o; o = o->Parent()) {
        if (auto* rect = Of(*o)) {
            return rect;
        }
    }
    return nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent()) {
        if (auto* canvas = o->GetComponent<Canvas>()) {
            // Keeps climbing after a match, so with nested canvases the highest one wins.
            root = canvas;
        }
    }
    return root;
}

// Recurses upward until a root canvas or the screen supplies a size. Anchors 0.25 to 0.75 in a
// parent 400 wide with sizeDelta 20 give 0.5 * 400 + 20 = 220.
glm::vec2 RectTransform::Size() const {
    if (Canvas* canvas = OwnRootCanvas(GetGameObject())) {
        return canvas->CanvasSize();
    }
    const RectTransform* parent = ParentRect();
    const glm::vec2 parentSize = parent ? parent->Size() : ScreenSize();
    return (anchorMax - anchorMin) * parentSize + sizeDelta;
}

Rect RectTransform::LocalRect() const {
    const glm::vec2 size = Size();
    const glm::vec2 min = -pivot * size;
    return {min.x, min.y, size.x, size.y};
}

// Where the pivot would sit, relative to the parent's pivot, if anchoredPosition were zero. Both
// anchors at {0, 1} in a centred 400x300 parent give {-200, 150}. Without a parent it is measured
// from the screen's lower-left corner.
glm::vec2 RectTransform::AnchorOffset() const {
    const RectTransform* parent = ParentRect();
    const glm::vec2 parentSize = parent ? parent->Size() : ScreenSize();
    const glm::vec2 parentPivot = parent ? parent->pivot : glm::vec2(0.0f);
    const glm::vec2 reference = anchorMin + (anchorMax - anchorMin) * pivot;
    return (reference - parentPivot) * parentSize;
}

void RectTransform::Sync() {
    Transform& t = GetTransform();
    if (Canvas* canvas = OwnRootCanvas(GetGameObject())) {
        // A root canvas is driven by the screen: its pivot sits at the screen's centre.
        const float s = canvas->ScaleFactor();
        pivot = {0.5f, 0.5f};
        const glm::vec2 centre = ScreenSize() * 0.5f;
        t.SetLocalPosition({centre.x, centre.y, t.LocalPosition().z});
        t.SetLocalScale({s, s, 1.0f});
        lastWritten_ = centre;
        lastOffset_ = centre;
        anchoredPosition = {0.0f, 0.0f};
        return;
    }
    const glm::vec3 local = t.LocalPosition();
    // A position differing from the last one written means somebody moved the Transform. The old
    // offset is subtracted because the move was made against the old layout: offset 20, written
    // 50, now 65 gives an anchoredPosition of 45. Before the first sync there is nothing to
    // compare with, so the Transform's initial position is not taken for a move.
    if (lastOffset_ && glm::vec2(local) != lastWritten_) {
        anchoredPosition = glm::vec2(local) - *lastOffset_;
    }
    const glm::vec2 offset = AnchorOffset();
    const glm::vec2 target = offset + anchoredPosition;
    if (glm::vec2(local) != target) {
        t.SetLocalPosition({target.x, target.y, local.z});
    }
    // The Transform refuses values that are not finite; remember what it really holds.
    lastWritten_ = glm::vec2(t.LocalPosition());
    lastOffset_ = offset;
}

// Parents go first because syncing a root canvas resets its pivot, which the children's
// AnchorOffset reads.
void RectTransform::SyncChain() {
    std::vector<RectTransform*> chain{this};
    for (RectTransform* p = ParentRect(); p; p = p->ParentRect()) {
        chain.push_back(p);
    }
    std::for_each(chain.rbegin(), chain.rend(), [](RectTransform* r) { r->Sync(); });
}

glm::vec2 RectTransform::AnchoredPosition() {
    Sync();
    return anchoredPosition;
}

// The first Sync absorbs any pending direct move of the Transform. Without it, the second would
// fold that move in and overwrite the new position. The other setters bracket their writes for the
// same reason.
void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    Sync();
    anchoredPosition = position;
    Sync();
}

// anchoredPosition is kept, so the element shifts along with its new reference point.
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Sync();
    anchorMin = min;
    anchorMax = max;
    Sync();
}

void RectTransform::SetPivot(glm::vec2 value) {
    Sync();
    pivot = value;
    Sync();
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    Sync();
    sizeDelta = value;
    Sync();
}

void RectTransform::Stretch() {
    Sync();
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
    anchoredPosition = {0.0f, 0.0f};
    Sync();
}

Rect RectTransform::ScreenRect() {
    SyncChain();
    const Rect local = LocalRect();
    const glm::mat4 m = GetTransform().LocalToWorldMatrix();
    glm::vec2 lo{0.0f}, hi{0.0f};
    const glm::vec2 corners[4] = {local.Min(),
                                  {local.x + local.width, local.y},
                                  {local.x, local.y + local.height},
                                  local.Max()};
    // Under rotation any corner can be the extreme one, so all four are transformed; the first
    // seeds the bounds.
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p = glm::vec2(m * glm::vec4(corners[i], 0.0f, 1.0f));
        lo = i == 0 ? p : glm::min(lo, p);
        hi = i == 0 ? p : glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) {
    SyncChain();
    const glm::mat4 inverse = GetTransform().WorldToLocalMatrix();
    return glm::vec2(inverse * glm::vec4(screenPoint, 0.0f, 1.0f));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) {
    const glm::vec3 scale = GetTransform().LossyScale();
    // A zero scale has no inverse matrix, so this test must precede ScreenToLocal.
    if (scale.x == 0.0f || scale.y == 0.0f) {
        return false;  // a collapsed element covers nothing
    }
    return LocalRect().Contains(ScreenToLocal(screenPoint));
}

}  // namespace engine
