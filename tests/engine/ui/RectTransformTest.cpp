#include "engine/ui/RectTransform.h"

#include "UiFixture.h"

#include <cmath>

namespace engine {
namespace {

class RectTransformTest : public UiFixture {};

void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

struct ScalerCase {
    int width, height;
    float match;
    float scale;
};

TEST_F(RectTransformTest, ReferenceScalerFitsTheReferenceResolutionToTheScreen) {
    const ScalerCase cases[] = {
        {720, 1280, 0.0f, 720.0f / 1080.0f},
        {720, 1280, 1.0f, 720.0f / 1080.0f},
        {1440, 2960, 0.0f, 1440.0f / 1080.0f},
        {1440, 2960, 1.0f, 2960.0f / 1920.0f},
        {1440, 2960, 0.5f, std::sqrt(1440.0f / 1080.0f * 2960.0f / 1920.0f)},
    };
    canvas->referenceResolution = {1080.0f, 1920.0f};
    RectTransform& corner =
        UiObjects::CreateElement("Corner", canvas->GetTransform(), {1.0f, 1.0f}, {1.0f, 1.0f},
                                 {200.0f, 100.0f}, {-20.0f, -30.0f});
    RectTransform& bar = UiObjects::CreateElement("Bar", canvas->GetTransform(), {0.0f, 0.0f},
                                                  {1.0f, 0.0f}, {-40.0f, 100.0f}, {0.0f, 50.0f});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " +
                     std::to_string(c.match));
        Screen::SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        const float s = c.scale;
        EXPECT_NEAR(canvas->ScaleFactor(), s, 1e-4f);
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        // Pivot in the middle: the corner element hangs 20 and 30 units in from the top right.
        ExpectRect(corner.ScreenRect(),
                   {w - (20.0f + 100.0f) * s, h - (30.0f + 50.0f) * s, 200.0f * s, 100.0f * s});
        // Stretched along the bottom with 20 units of margin each side, centred 50 units up.
        ExpectRect(bar.ScreenRect(), {20.0f * s, 0.0f, w - 40.0f * s, 100.0f * s});
    }
}

TEST_F(RectTransformTest, PivotAnchorsAndScaleCombineDownTheHierarchy) {
    RectTransform& panel = UiObjects::CreateElement("Panel", canvas->GetTransform(), {0.5f, 0.5f},
                                                    {0.5f, 0.5f}, {400.0f, 200.0f});
    RectTransform& child = UiObjects::CreateElement("Child", panel.GetTransform(), {0.0f, 0.0f},
                                                    {0.0f, 0.0f}, {50.0f, 20.0f}, {10.0f, 5.0f});
    child.SetPivot({0.0f, 0.0f});
    ExpectRect(panel.ScreenRect(), {160.0f, 540.0f, 400.0f, 200.0f});
    ExpectRect(child.ScreenRect(), {170.0f, 545.0f, 50.0f, 20.0f});

    // Scaling the panel about its pivot (the screen centre) scales the child with it.
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    ExpectRect(panel.ScreenRect(), {260.0f, 590.0f, 200.0f, 100.0f});
    ExpectRect(child.ScreenRect(), {265.0f, 592.5f, 25.0f, 10.0f});
    EXPECT_TRUE(child.ContainsScreenPoint({270.0f, 595.0f}));
    EXPECT_FALSE(child.ContainsScreenPoint({300.0f, 595.0f}));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheElementAndSurvivesAScreenChange) {
    RectTransform& label = UiObjects::CreateElement("Label", canvas->GetTransform(), {1.0f, 0.0f},
                                                    {1.0f, 0.0f}, {100.0f, 40.0f});
    // A nameplate is put at a screen point by its world position.
    label.GetTransform().SetPosition({600.0f, 300.0f, 0.0f});
    ExpectRect(label.ScreenRect(), {550.0f, 280.0f, 100.0f, 40.0f});
    EXPECT_NEAR(label.AnchoredPosition().x, -120.0f, 1e-3f);
    EXPECT_NEAR(label.AnchoredPosition().y, 300.0f, 1e-3f);

    // A tween of the local x by +100 moves it 100 units right.
    auto p = label.GetTransform().LocalPosition();
    label.GetTransform().SetLocalPosition(p + glm::vec3(100.0f, 0.0f, 0.0f));
    EXPECT_NEAR(label.AnchoredPosition().x, -20.0f, 1e-3f);

    // Anchored to the lower-right corner, it keeps its distance from it on a wider screen.
    Screen::SetSize(1440, 1280);
    canvas->referenceResolution = {1440.0f, 1280.0f};
    ExpectRect(label.ScreenRect(), {1440.0f - 20.0f - 50.0f, 280.0f, 100.0f, 40.0f});
}

TEST_F(RectTransformTest, SafeAreaAnchorsCoverTheSafeArea) {
    Screen::SetSize(1080, 2340);
    Screen::SetSafeArea({0.0f, 80.0f, 1080.0f, 2180.0f});
    canvas->referenceResolution = {1080.0f, 2340.0f};
    const Rect safe = Screen::SafeArea();
    const glm::vec2 display{static_cast<float>(Screen::NativeWidth()),
                            static_cast<float>(Screen::NativeHeight())};
    RectTransform& panel = UiObjects::CreateElement(
        "Panel", canvas->GetTransform(), safe.Min() / display, safe.Max() / display, {0, 0});
    ExpectRect(panel.ScreenRect(), {0.0f, 80.0f, 1080.0f, 2180.0f});

    // A safe area reaching past the surface is clipped to it.
    Screen::SetSafeArea({-10.0f, 2300.0f, 2000.0f, 100.0f});
    ExpectRect(Screen::SafeArea(), {0.0f, 2300.0f, 1080.0f, 40.0f});
}

}  // namespace
}  // namespace engine
