/*
 * Checks the sizes that grid and vertical layout groups ask for and the places they give their
 * children. Each test builds a small tree under the fixture's canvas, reads the preferred size
 * straight from the group, then calls Canvas::ForceUpdateCanvases before it reads any screen
 * rectangle. Screen y grows upwards, so rows are counted down from the top edge.
 */
#include "engine/ui/LayoutGroup.h"

#include "UiFixture.h"

namespace engine {
namespace {

class LayoutTest : public UiFixture {
protected:
    // The anchors meet in one point, so size is the element's real size and not an offset from its
    // parent's.
    RectTransform& Cell(const std::string& name, Transform& parent, glm::vec2 size) {
        return UiObjects::CreateElement(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
    }
};

TEST_F(LayoutTest, GridPreferredHeightFollowsTheRowsOfActiveCells) {
    auto& content =
        UiObjects::CreateElement("Content", canvas->GetTransform(), {0, 1}, {1, 1}, {0, 100});
    auto& gridRect =
        UiObjects::CreateElement("LayoutGroup", content.GetTransform(), {0, 1}, {1, 1}, {0, 100});
    // With anchor and pivot both on the top edge, a change of height extends downwards and the top
    // stays put.
    content.SetPivot({0.5f, 1.0f});
    gridRect.SetPivot({0.5f, 1.0f});
    auto* grid = gridRect.GetGameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {200, 250};
    grid->spacing = {20, 30};
    grid->padding = {10, 10, 40, 20};
    for (int i = 0; i < 7; ++i) {
        Cell("Flag" + std::to_string(i), gridRect.GetTransform(), {50, 50});
    }
    // 720 wide: (700 + 20) / 220 = 3 columns, so 3 rows.
    EXPECT_EQ(grid->ColumnCount(7), 3);
    EXPECT_FLOAT_EQ(grid->PreferredHeight(), 40 + 20 + 3 * 250 + 2 * 30);

    // Seven cells each time: 2 columns make 4 rows, 7 columns make 1, and 2 fixed rows stay 2. The
    // 60 is the top and bottom padding, 40 + 20.
    const struct {
        GridConstraint constraint;
        int count;
        float height;
    } cases[] = {
        {GridConstraint::FixedColumnCount, 2, 60 + 4 * 250 + 3 * 30},
        {GridConstraint::FixedColumnCount, 7, 60 + 250},
        {GridConstraint::FixedRowCount, 2, 60 + 2 * 250 + 30},
    };
    for (const auto& c : cases) {
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        EXPECT_FLOAT_EQ(grid->PreferredHeight(), c.height) << c.count;
    }

    // Hidden cells (the template) take no room; a content fitted to it covers every cell.
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    gridRect.GetTransform().GetChild(6)->GetGameObject().SetActive(false);
    EXPECT_FLOAT_EQ(grid->PreferredHeight(), 60 + 2 * 250 + 30);
    content.SetSizeDelta({0, grid->PreferredHeight() + 60});
    Canvas::ForceUpdateCanvases();
    auto* fifth = RectTransform::Of(gridRect.GetTransform().GetChild(4)->GetGameObject());
    // Second row, middle column, measured from the grid's top-left corner.
    const Rect r = fifth->ScreenRect();
    // Index 4 in 3 columns is row 1, column 1: left padding plus one step of 200 + 20.
    EXPECT_FLOAT_EQ(r.x, 10 + 220);
    EXPECT_FLOAT_EQ(r.y, 1280 - (40 + 250 + 30) - 250);
    // The grid's cellSize replaces the 50 the cell was made with.
    EXPECT_FLOAT_EQ(r.width, 200);
}

TEST_F(LayoutTest, VerticalGroupStacksChildrenAndReportsItsPreferredSize) {
    auto& columnRect = UiObjects::CreateElement("Rows", canvas->GetTransform(), {0, 0}, {0, 0},
                                                {300, 600}, {150, 300});
    auto* column = columnRect.GetGameObject().AddComponent<VerticalLayoutGroup>();
    column->spacing = 10;
    column->padding = {5, 5, 5, 5};
    column->childAlignment = TextAnchor::UpperCenter;
    Cell("A", columnRect.GetTransform(), {100, 40});
    auto& b = Cell("B", columnRect.GetTransform(), {200, 60});
    b.GetGameObject().AddComponent<LayoutElement>()->preferredHeight = 80;
    auto& skipped = Cell("Skipped", columnRect.GetTransform(), {10, 10});
    skipped.GetGameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    Cell("C", columnRect.GetTransform(), {100, 40});

    // Width is the widest child plus padding, 200 + 10. Height is padding, then 40 + 80 + 40, then
    // two gaps of 10; the ignored child adds neither height nor a gap.
    EXPECT_EQ(column->PreferredSize(), glm::vec2(210, 10 + 40 + 80 + 40 + 20));
    column->childControlHeight = true;
    Canvas::ForceUpdateCanvases();
    const Rect rb = b.ScreenRect();
    // Left padding plus half the spare width: 5 + (290 - 200) / 2 = 50.
    EXPECT_FLOAT_EQ(rb.x, 50);  // centred across the 290 inner units
    // Down from the top edge: padding, A, one gap, then B's own height, which gives 465.
    EXPECT_FLOAT_EQ(rb.y, 600 - 5 - 40 - 10 - 80);
    EXPECT_FLOAT_EQ(rb.height, 80);  // controlled: its preferred height
}

}  // namespace
}  // namespace engine
