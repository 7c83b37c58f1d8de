/*
 * Draws small scenes and canvases through a hidden window's backend, then reads pixels back and
 * judges them by place and colour. Each test opens the window, builds its objects, draws with
 * `Frame` or a direct `Camera::Render`, and only then captures. Expected places come from the
 * camera's own projection or from the rectangles the elements were given. Colours that may be
 * shaded or blended are compared loosely, by the leading channel or by thresholds, and flat ones
 * exactly.
 */
#include "PrimitiveScene.h"
#include "WindowFixture.h"

#include "engine/core/Application.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "engine/window/GlRenderBackend.h"

namespace engine {
namespace {

using testing::AddKaeru;
using testing::AddMainCamera;
using testing::AddStage;
using testing::AddUsagi;

// Red leads the other channels by at least 0.75, about 191 of 255, so shading can darken it a good
// deal before `Dominant`, which needs a lead above 60, stops answering 'r'. Blue leads by 0.7,
// about 178.
constexpr glm::vec4 kRed{0.9f, 0.15f, 0.1f, 1.0f};
constexpr glm::vec4 kBlue{0.1f, 0.25f, 0.95f, 1.0f};

class RenderTest : public WindowFixture {};

// The generated battle-like scene: the saved PNG shows the stage, a red frog and a blue rabbit
// where the camera puts them, and the background around.
TEST_F(RenderTest, SceneShowsStageAndCharactersWhereTheCameraSaysTheyAre) {
    if (!Open(720, 1280)) {
        return;
    }
    EXPECT_FALSE(Application::IsHeadless());
    AddStage();
    const glm::vec3 frog{-2.5f, 0.0f, 0.0f};
    const glm::vec3 rabbit{2.5f, 0.0f, 1.0f};
    AddKaeru(frog, kRed);
    AddUsagi(rabbit, kBlue);
    Camera& camera = AddMainCamera();
    Frame(2);

    const std::filesystem::path file = Application::TemporaryCachePath() / "scene.png";
    // Saving and loading again puts the PNG encoding, its row order included, under the same pixel
    // checks as the drawing.
    Screenshot::SavePng(*Screenshot::CaptureScreen(), file);
    auto png = Texture2D::FromFile(file);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->Width(), 720);
    ASSERT_EQ(png->Height(), 1280);
    auto at = [&](glm::vec3 world) {
        const glm::vec3 p = camera.WorldToScreenPoint(world);
        return png->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // The points are raised above the characters' feet so that they land on the bodies and not on
    // the stage.
    EXPECT_EQ(Dominant(at(frog + glm::vec3(0, 0.4f, 0))), 'r');
    EXPECT_EQ(Dominant(at(rabbit + glm::vec3(0, 0.5f, 0))), 'b');
    // Exact equality works here because the stage's colour is expected to reach the file unshaded.
    const Color32 stage = at({0.0f, 0.0f, -3.5f});
    EXPECT_EQ(stage, ToColor32(testing::kStageColour));
    const Color32 outside = at({0.0f, 0.0f, 8.0f});  // beyond the ring, far side
    EXPECT_EQ(outside, ToColor32(testing::kBackground));
}

TEST_F(RenderTest, OrthographicCameraDrawsIntoARenderTextureWithDepth) {
    if (!Open(360, 640)) {
        return;
    }
    AddStage();
    AddKaeru({0, 0, 0}, kRed);
    Camera& camera = AddMainCamera();
    camera.orthographic = true;
    camera.orthographicSize = 6.0f;
    auto target = std::make_shared<RenderTexture>(200, 100, 24);
    // The target must be set before projecting points: `WorldToScreenPoint` below has to answer in
    // the target's 200 by 100 pixels, not the window's 360 by 640.
    camera.targetTexture = target;
    camera.Render();
    const auto pixels = Graphics::Backend().ReadPixels(target.get(), {0, 0, 200, 100});
    ASSERT_EQ(pixels.size(), 200u * 100u);
    const glm::vec3 p = camera.WorldToScreenPoint({0, 0.4f, 0});
    // Pixels come row by row, so (x, y) sits at y * 200 + x, the target's width being the stride.
    EXPECT_EQ(Dominant(pixels[static_cast<int>(p.y) * 200 + static_cast<int>(p.x)]), 'r');
    // Outside the target reads as opaque black, and the size is kept exactly.
    const auto edge = Graphics::Backend().ReadPixels(target.get(), {190, 90, 20, 20});
    // The rectangle spans x 190 to 209 and y 90 to 109, so only a quarter of it lies inside the
    // target. The last pixel, (209, 109), is outside.
    ASSERT_EQ(edge.size(), 400u);
    EXPECT_EQ(edge.back(), (Color32{0, 0, 0, 255}));
}

class UiRenderTest : public WindowFixture {
protected:
    void SetUp() override {
        // A skip during SetUp keeps the test body from running, so no test sees the null `canvas`.
        if (!Open(720, 1280))
            return;
        AddMainCamera();
        canvas = &UiObjects::CreateCanvas("Canvas", {720.0f, 1280.0f});
    }
    // Both anchors and the pivot are at the lower left corner, so `r` is the element's rectangle
    // counted from the canvas corner. The canvas has the window's size, which lets tests use the
    // same numbers as screen pixels.
    RectTransform& Element(const std::string& name, Rect r) {
        RectTransform& rect = UiObjects::CreateElement(name, canvas->GetTransform(), {0, 0}, {0, 0},
                                                       {r.width, r.height}, {r.x, r.y});
        rect.SetPivot({0, 0});
        return rect;
    }
    // Pixels inside `r` whose colour passes `test`.
    static int Count(const Texture2D& shot, RectInt r, const std::function<bool(Color32)>& test) {
        int n = 0;
        // The far edges are left out: x 20 with width 680 covers 20 to 699.
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                n += test(shot.GetPixel(x, y)) ? 1 : 0;
        return n;
    }
    Canvas* canvas = nullptr;
};

TEST_F(UiRenderTest, TextsDrawRichColoursBoldAndBothLanguages) {
    auto& label = *Element("Label", {20, 1000, 680, 120}).GetGameObject().AddComponent<Text>();
    label.fontSize = 60;
    label.color = {1, 1, 1, 1};
    label.text = "<color=#ff0000>赤い</color> <b>Bold</b>";
    auto& plain = *Element("Plain", {20, 800, 680, 120}).GetGameObject().AddComponent<Text>();
    plain.fontSize = 60;
    plain.color = {1, 1, 1, 1};
    plain.text = "Bold";
    Frame();
    ASSERT_TRUE(host->Backend().Text()) << "no font";
    auto shot = Screenshot::CaptureScreen(TextureFormat::RGBA32);
    // Blended pixels at the glyph edges mostly pass neither test, so the counts measure the solid
    // part of the strokes.
    auto red = [](Color32 c) { return c.r > 200 && c.g < 80 && c.b < 80; };
    auto white = [](Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    EXPECT_GT(Count(*shot, {20, 1000, 340, 120}, red), 200);  // the Japanese word, in red
    // "Bold" in bold covers more pixels than the same word plain.
    const int bold = Count(*shot, {20, 1000, 680, 120}, white);
    const int normal = Count(*shot, {20, 800, 680, 120}, white);
    // Guards the ratio below: with no plain text drawn, any bold pixel at all would satisfy it.
    EXPECT_GT(normal, 100);
    EXPECT_GT(bold, normal * 11 / 10);
}

TEST_F(UiRenderTest, FilledImageShowsItsShareAndSafeAnchorsPlaceIt) {
    auto& image = *Element("Fill", {100, 100, 400, 100}).GetGameObject().AddComponent<Image>();
    image.color = {0, 1, 0, 1};
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Horizontal;
    // A quarter of the 400 pixel width fills x 100 to 200, so 150 is inside and 300 is not.
    image.SetFillAmount(0.25f);
    // A panel stretched over the top tenth of the screen.
    RectTransform& band =
        UiObjects::CreateElement("Band", canvas->GetTransform(), {0, 0.9f}, {1, 1}, {0, 0});
    band.GetGameObject().AddComponent<Image>()->color = {1, 0, 0, 1};
    Frame();
    EXPECT_EQ(Dominant(PixelAt({150, 150})), 'g');
    EXPECT_EQ(Dominant(PixelAt({300, 150})), 'n');  // beyond a quarter: the background
    // The band starts at 0.9 * 1280 = 1152, between the two heights sampled.
    EXPECT_EQ(Dominant(PixelAt({360, 1270})), 'r');
    EXPECT_EQ(Dominant(PixelAt({360, 1100})), 'n');
}

}  // namespace
}  // namespace engine
