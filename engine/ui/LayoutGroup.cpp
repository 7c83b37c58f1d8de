/*
 * Measures and positions the children that take part in a layout. PreferredSize adds up what the
 * children ask for, with PreferredSizeOf descending into nested groups, while SetLayout works out
 * sizes and offsets and hands each child to Place. Offsets are computed downward from the group's
 * upper-left corner, and Place alone converts them to the upward y of RectTransform. Nothing is
 * cached between calls, so each pass reads the current flags, padding and child sizes.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A child needs a RectTransform to take part. A disabled LayoutElement is ignored, so its
// ignoreLayout flag then has no effect.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (const auto& child : GetGameObject().Children()) {
        if (!child->ActiveSelf()) {
            continue;
        }
        auto* rect = RectTransform::Of(*child);
        auto* element = child->GetComponent<LayoutElement>();
        if (rect && !(element && element->Enabled() && element->ignoreLayout)) {
            out.push_back(rect);
        }
    }
    return out;
}

// Later sources override earlier ones, axis by axis. A nested group preferring 200x50 under an
// element with preferredWidth 80 and preferredHeight -1 yields 80x50.
glm::vec2 LayoutGroup::PreferredSizeOf(const RectTransform& child) {
    glm::vec2 size = child.Size();
    if (auto* group = child.GetGameObject().GetComponent<LayoutGroup>();
        group && group->Enabled()) {
        size = group->PreferredSize();
    }
    if (auto* element = child.GetGameObject().GetComponent<LayoutElement>();
        element && element->Enabled()) {
        if (element->preferredWidth >= 0.0f)
            size.x = element->preferredWidth;
        if (element->preferredHeight >= 0.0f)
            size.y = element->preferredHeight;
    }
    return size;
}

// With both anchors on the parent's upper-left corner the anchor area is empty, so sizeDelta is
// the whole size. The position must be that of the pivot, with y negated: topLeft {10, 20}, size
// {100, 40} and a centred pivot give {60, -40}.
void LayoutGroup::Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) const {
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    child.SetSizeDelta(size);
    child.SetAnchoredPosition(
        {topLeft.x + child.pivot.x * size.x, -(topLeft.y + (1.0f - child.pivot.y) * size.y)});
}

// Reads the enum value as a cell of a 3x3 table stored row by row: value 5 is column 2, row 1,
// giving {1, 0.5}.
glm::vec2 LayoutGroup::AlignmentFraction() const {
    const int a = static_cast<int>(childAlignment);
    return {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
}

// Can be negative when the padding exceeds the rectangle; callers clamp where that matters.
glm::vec2 LayoutGroup::InnerSize() const {
    const auto* rect = RectTransform::Of(GetGameObject());
    const glm::vec2 size = rect ? rect->Size() : glm::vec2(0.0f);
    return {size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
}

glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    const auto children = LayoutChildren();
    glm::vec2 total{0.0f};
    for (const auto* child : children) {
        const glm::vec2 size = PreferredSizeOf(*child);
        total[main] += size[main];
        total[cross] = std::max(total[cross], size[cross]);
    }
    // size() is unsigned, so subtracting 1 from an empty list would wrap to a huge count.
    if (!children.empty()) {
        total[main] += spacing * static_cast<float>(children.size() - 1);
    }
    return total + glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

// Works in two passes: sizes for all children first, since the leftover room is known only after
// the last one, then placement. The index `main` is the axis the children follow and `cross` the
// other, so one body serves rows and columns.
void HorizontalOrVerticalLayoutGroup::SetLayout() {
    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const auto children = LayoutChildren();
    if (children.empty()) {
        return;
    }
    const glm::vec2 inner = InnerSize();
    std::vector<glm::vec2> sizes;
    float used = spacing * static_cast<float>(children.size() - 1);
    for (auto* child : children) {
        glm::vec2 size = child->Size();
        const glm::vec2 preferred = PreferredSizeOf(*child);
        for (int axis = 0; axis < 2; ++axis) {
            if (control[axis])
                size[axis] = preferred[axis];
        }
        // Filling across needs both flags; forced expansion without control leaves the child's
        // cross size alone.
        if (expand[cross] && control[cross]) {
            size[cross] = std::max(size[cross], inner[cross]);
        }
        used += size[main];
        sizes.push_back(size);
    }
    // Clamped so that children too long for the group start at the padding edge and overflow at
    // the far end, whatever the alignment.
    float extra = std::max(0.0f, inner[main] - used);
    float perChild = 0.0f;
    // With inner width 300, spacing 10 and children of 50 and 100, 140 is left, so 70 each.
    // Controlled children grow to 120 and 170; others keep their size and sit in the middle of
    // slots that wide. Either way no room remains for alignment along this axis.
    if (expand[main]) {
        perChild = extra / static_cast<float>(children.size());
        if (control[main]) {
            for (auto& size : sizes)
                size[main] += perChild;
            perChild = 0.0f;  // the room went into the sizes
        }
        extra = 0.0f;
    }
    const glm::vec2 align = AlignmentFraction();
    float cursor = (main == 0 ? padding.left : padding.top) + extra * align[main];
    for (std::size_t i = 0; i < children.size(); ++i) {
        glm::vec2 topLeft;
        topLeft[main] = cursor + perChild * 0.5f;
        // Not clamped, unlike the main axis: a child of 140 in a room of 100 has -40, so centring
        // starts it 20 before the edge and it overflows equally on both sides.
        const float crossRoom = inner[cross] - sizes[i][cross];
        topLeft[cross] = (cross == 0 ? padding.left : padding.top) + crossRoom * align[cross];
        Place(*children[i], topLeft, sizes[i]);
        cursor += sizes[i][main] + perChild + spacing;
    }
}

int GridLayoutGroup::ColumnCount(int childCount) const {
    const int n = std::max(childCount, 1);
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            return std::max(constraintCount, 1);
        case GridConstraint::FixedRowCount: {
            const int rows = std::max(constraintCount, 1);
            // Rounds up so the rows suffice: 7 children in 3 rows need 3 columns.
            return (n + rows - 1) / rows;
        }
        case GridConstraint::Flexible:
            break;
    }
    // A row of k cells has k - 1 gaps; adding one gap to the width makes it k whole steps. Cells
    // of 100 with spacing 10 in a width of 320 give 330 / 110 = 3. A step of zero or less cannot
    // be divided by, so everything goes in one row.
    const float step = cellSize.x + spacing.x;
    if (step <= 0.0f) {
        return n;
    }
    const float room = InnerSize().x + spacing.x;
    return std::clamp(static_cast<int>(std::floor(room / step)), 1, n);
}

glm::vec2 GridLayoutGroup::PreferredSize() const {
    const int n = static_cast<int>(LayoutChildren().size());
    const glm::vec2 pad{padding.left + padding.right, padding.top + padding.bottom};
    // Must return before the division below, because zero children would make `columns` zero.
    if (n == 0) {
        return pad;
    }
    const int columns = std::min(ColumnCount(n), n);
    const int rows = (n + columns - 1) / columns;
    return pad + glm::vec2(columns * cellSize.x + (columns - 1) * spacing.x,
                           rows * cellSize.y + (rows - 1) * spacing.y);
}

void GridLayoutGroup::SetLayout() {
    const auto children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) {
        return;
    }
    const int columns = std::min(ColumnCount(n), n);
    const int rows = (n + columns - 1) / columns;
    const glm::vec2 block{columns * cellSize.x + (columns - 1) * spacing.x,
                          rows * cellSize.y + (rows - 1) * spacing.y};
    // The block of cells is aligned as a whole, so a partly filled last row still starts at the
    // block's left edge. With 3 columns, child 4 lands in column 1, row 1.
    const glm::vec2 room = glm::max(InnerSize() - block, glm::vec2(0.0f));
    const glm::vec2 origin = glm::vec2(padding.left, padding.top) + room * AlignmentFraction();
    for (int i = 0; i < n; ++i) {
        const glm::vec2 cell{static_cast<float>(i % columns), static_cast<float>(i / columns)};
        Place(*children[static_cast<std::size_t>(i)], origin + cell * (cellSize + spacing),
              cellSize);
    }
}

}  // namespace engine
