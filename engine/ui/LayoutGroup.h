#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class RectTransform;

// Inner margins of a layout group, in canvas units.
struct RectPadding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    static void Describe(FieldList<RectPadding>& f) {
        f.Field("left", &RectPadding::left)
            .Field("right", &RectPadding::right)
            .Field("top", &RectPadding::top)
            .Field("bottom", &RectPadding::bottom);
    }
};

// Overrides what a layout group reads of one child: its preferred size (a negative value
// means "use the child's own size"), or leaves the child out of the layout altogether.
class LayoutElement : public Component {
public:
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    bool ignoreLayout = false;
};

// Places the active children of its object inside its rectangle (every frame, before pointer
// events and drawing, or at once through SetLayout). Children are anchored to the group's
// upper-left corner. A child's preferred size is its LayoutElement's, else its own layout
// group's preferred size, else its current size.
class LayoutGroup : public Component {
public:
    RectPadding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The size the group needs for its children, padding included.
    virtual glm::vec2 PreferredSize() const = 0;
    float PreferredWidth() const { return PreferredSize().x; }
    float PreferredHeight() const { return PreferredSize().y; }
    virtual void SetLayout() = 0;

    // The children that take part, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    static glm::vec2 PreferredSizeOf(const RectTransform& child);

protected:
    // Puts a child with its upper-left corner at `topLeft` (measured down and right from the
    // group's upper-left corner) and gives it `size`.
    void Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) const;
    // 0, 0.5 or 1: where leftover room goes, along x and along y (0 = left / top).
    glm::vec2 AlignmentFraction() const;
    glm::vec2 InnerSize() const;
};

// A row (horizontal) or a column (vertical) of children separated by `spacing`. With
// childControl the group sets the children's size along that axis to their preferred size;
// with childForceExpand they also share the leftover room (along the row) or fill it (across).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    glm::vec2 PreferredSize() const override;
    void SetLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

// Cells of `cellSize` in rows from the upper-left, filled row by row. Flexible fits as many
// columns as the group's width allows (at least one).
class GridLayoutGroup : public LayoutGroup {
public:
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    int ColumnCount(int childCount) const;
    glm::vec2 PreferredSize() const override;
    void SetLayout() override;
};

}  // namespace engine
