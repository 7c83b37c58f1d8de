/*
 * Draws a small generated scene in a real window and reads pixels back to check the post effects,
 * the shared screenshot and rendering at reduced resolution. Effects are attached to the camera's
 * object, a frame is run, and the captured image is compared with an earlier capture or with
 * itself. Points to sample come from projecting world positions through the camera, so they follow
 * the scene and not fixed pixel numbers.
 */
#include "PrimitiveScene.h"
#include "WindowFixture.h"

#include "engine/core/Application.h"
#include "engine/postfx/PostProcessLayer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "game/core/PostEffects.h"
#include "game/core/ScreenAdaptation.h"
#include "game/core/ScreenShotUtility.h"

namespace engine {
namespace {

constexpr glm::vec4 kRed{0.9f, 0.15f, 0.1f, 1.0f};

class EffectsTest : public WindowFixture {
protected:
    void SetUp() override {
        if (!Open(360, 640))
            return;
        testing::AddStage();
        testing::AddKaeru({0, 0, 0}, kRed);
        camera = &testing::AddMainCamera();
    }
    // Runs a whole new frame before capturing, so component changes made since the last frame are
    // in the picture.
    std::shared_ptr<Texture2D> Draw() {
        Frame();
        return Screenshot::CaptureScreen(TextureFormat::RGBA32);
    }
    // The screen point of the ring's near edge.
    glm::ivec2 RingEdge() const {
        // The stage is a disc of diameter 10 and the camera stands at z = -11, which makes z = -5
        // the edge closest to it.
        const glm::vec3 p = camera->WorldToScreenPoint({0.0f, 0.0f, -5.0f});
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
    Camera* camera = nullptr;
};

TEST_F(EffectsTest, EdgeDetectionOutlinesTheRingAndLeavesFlatAreas) {
    const auto plain = Draw();
    const glm::ivec2 edge = RingEdge();
    auto* layer = camera->GetGameObject().AddComponent<PostProcessLayer>();
    game::AddPostEffect<game::EdgeDetectAfterStackRenderer>(
        *layer, std::make_shared<game::EdgeDetect_AfterStack>());
    // The depth request is made while this frame runs, so the outline is judged on the next one,
    // drawn by the second call to Draw.
    Frame();  // the layer asks the camera for depth
    EXPECT_EQ(camera->depthTextureMode & kDepthTexture, kDepthTexture);
    const auto outlined = Draw();
    int darkened = 0;
    for (int dy = -3; dy <= 3; ++dy) {
        const Color32 c = outlined->GetPixel(edge.x, edge.y + dy);
        darkened += c.r < 40 && c.g < 40 && c.b < 40 ? 1 : 0;
    }
    EXPECT_GT(darkened, 0) << "no outline at the ring's edge";
    // Inside the ring and in the background nothing changes.
    EXPECT_EQ(outlined->GetPixel(edge.x, edge.y + 40), plain->GetPixel(edge.x, edge.y + 40));
    EXPECT_EQ(outlined->GetPixel(5, 5), plain->GetPixel(5, 5));
}

TEST_F(EffectsTest, PixelationMakesBlocksOfTheChosenSize) {
    auto* pixelate = camera->GetGameObject().AddComponent<game::Pixelate>();
    pixelate->pixelSizeX = 8;
    // Just the horizontal size was set; after a frame the vertical one must read 8 as well.
    Frame();
    EXPECT_EQ(pixelate->pixelSizeY, 8);
    const auto shot = Draw();
    // Around the frog, where colours change, each aligned 8 × 8 block is one colour.
    const glm::vec3 frog = camera->WorldToScreenPoint({0, 0.4f, 0});
    // Integer division rounds down to the block grid: 187 / 8 * 8 gives 184. Starting off the grid
    // would make the loops straddle two blocks.
    const int bx = static_cast<int>(frog.x) / 8 * 8;
    const int by = static_cast<int>(frog.y) / 8 * 8;
    int blocksWithTwoColours = 0;
    int differentNeighbours = 0;
    for (int y = by - 32; y < by + 32; y += 8) {
        for (int x = bx - 32; x < bx + 32; x += 8) {
            const Color32 first = shot->GetPixel(x, y);
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i)
                    if (shot->GetPixel(x + i, y + j) != first) {
                        ++blocksWithTwoColours;
                        // Ends both inner loops, so a mixed block is counted once.
                        i = j = 8;
                    }
            // Guards against an empty pass: a picture of one flat colour would also have no mixed
            // blocks.
            differentNeighbours += shot->GetPixel(x + 8, y) != first ? 1 : 0;
        }
    }
    EXPECT_EQ(blocksWithTwoColours, 0);
    EXPECT_GT(differentNeighbours, 0);
}

TEST_F(EffectsTest, StackPixelationFollowsItsSettings) {
    auto* layer = camera->GetGameObject().AddComponent<PostProcessLayer>();
    auto settings = std::make_shared<game::PixelatePostProcessing>();
    settings->pixelSizeX.Override(16.0f);
    settings->pixelSizeY.Override(4.0f);
    game::AddPostEffect<game::PixelateRenderer>(*layer, settings);
    const auto shot = Draw();
    const glm::vec3 frog = camera->WorldToScreenPoint({0, 0.4f, 0});
    // Blocks are 16 wide and 4 high here, so x and y are rounded to different grids. Comparing the
    // block's top row with its lower-left pixel covers both sizes at once.
    const int x = static_cast<int>(frog.x) / 16 * 16;
    const int y = static_cast<int>(frog.y) / 4 * 4;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(shot->GetPixel(x + i, y + 3), shot->GetPixel(x, y)) << i;
    }
}

class WindowScreenTest : public WindowFixture {};

TEST_F(WindowScreenTest, SharedScreenshotIsTheLoweredMiddleOfTheDrawnScreen) {
    if (!Open(720, 1280)) {
        return;
    }
    game::ScreenShotUtility::ResetForTests();
    testing::AddStage();
    testing::AddKaeru({0, 0, 0}, kRed);
    testing::AddMainCamera();
    Frame();
    const auto screen = Screenshot::CaptureScreen();
    // The file is read after one more frame. Nothing in the scene moves, so the capture taken just
    // before can serve as the reference.
    game::ScreenShotUtility::TakeShot({0, 0});
    Frame();
    auto shot = Texture2D::FromFile(game::ScreenShotUtility::ScreenShotPath());
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->Width(), 720);
    ASSERT_EQ(shot->Height(), 540);
    for (int row : {0, 100, 539}) {
        for (int x : {0, 360, 719}) {
            // A centred cut of 540 rows from 1280 would start at row 370. This one starts at 262,
            // which is 108 rows lower, so shot rows 0 and 539 match screen rows 262 and 801.
            EXPECT_EQ(shot->GetPixel(x, row), screen->GetPixel(x, 262 + row)) << x << "," << row;
        }
    }
}

TEST_F(WindowScreenTest, ReducedResolutionStillShowsTheSceneFullScreen) {
    if (!Open(360, 640)) {
        return;
    }
    Screen::SetSize(1440, 2960);  // a large phone, drawn off-screen
    testing::AddStage();
    testing::AddKaeru({0, 0, 0}, kRed);
    Camera& camera = testing::AddMainCamera();
    auto* converter = camera.GetGameObject().AddComponent<game::ResolutionConverter>();
    converter->Apply(game::ResolutionMode::Resolution720);
    ASSERT_TRUE(converter->renderTexture);
    // Less than half of the 1440 pixel screen width, which shows that the camera really draws into
    // a smaller target.
    EXPECT_EQ(converter->renderTexture->Width(), 623);
    Frame();
    camera.targetTexture = nullptr;  // where the camera puts the frog on the screen itself
    const glm::vec3 p = camera.WorldToScreenPoint({0, 0.4f, 0});
    // The target is put back once the point is known, leaving the camera as the converter set it
    // up.
    camera.targetTexture = converter->renderTexture;
    EXPECT_EQ(Dominant(PixelAt(p)), 'r');
    EXPECT_EQ(PixelAt({5, 5}), ToColor32(testing::kBackground));
}

}  // namespace
}  // namespace engine
