#include "engine/async/TaskScheduler.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/data/Log.h"
#include "engine/postfx/PostProcessLayer.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"
#include "game/core/PostEffects.h"
#include "game/core/ScreenAdaptation.h"
#include "game/core/ScreenShotUtility.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>

namespace game {
namespace {

using engine::Screen;

class ScreenFixture : public ::testing::Test {
protected:
    ScreenFixture() {
        engine::Graphics::SetBackend(nullptr);
        engine::UiSystem::Reset();
        ScreenShotUtility::ResetForTests();
    }
    ~ScreenFixture() override {
        Screen::Reset();
        ScreenShotUtility::ResetForTests();
    }
    engine::Camera& MainCamera(glm::vec4 background) {
        auto* object = engine::GameObject::Create("Main Camera");
        object->SetTag(engine::Camera::kMainCameraTag);
        auto* camera = object->AddComponent<engine::Camera>();
        camera->backgroundColor = background;
        return *camera;
    }
    void Frame() { engine.Step(1.0f / 30.0f); }

    engine::Engine engine;
    engine::LogCapture log;
};

using ScreenShotTest = ScreenFixture;

TEST_F(ScreenShotTest, PortraitShotIsFourByThreeFromTheLoweredMiddle) {
    Screen::SetSize(720, 1280);
    EXPECT_EQ(ScreenShotUtility::shotWidth(), 720);
    EXPECT_EQ(ScreenShotUtility::shotHeight(), 540);
    EXPECT_EQ(ScreenShotUtility::ShotArea({0, 0}), (engine::RectInt{0, 262, 720, 540}));
    EXPECT_EQ(ScreenShotUtility::ShotArea({10, -20}), (engine::RectInt{10, 242, 720, 540}));
    // Fixed at first use, whatever the screen does later.
    Screen::SetSize(1280, 720);
    EXPECT_EQ(ScreenShotUtility::shotWidth(), 720);
    EXPECT_EQ(ScreenShotUtility::ShotArea({0, 0}).y, (720 - 540) / 2 - 540 / 5);
}

TEST_F(ScreenShotTest, EachShotReplacesTheOneFileAndLogsBothLines) {
    Screen::SetSize(720, 1280);
    engine::Camera& camera = MainCamera({1, 0, 0, 1});
    // The camera draws only rows 500 and up, so the picture's row 238 is the first coloured one.
    camera.rect = {0.0f, 500.0f / 1280.0f, 1.0f, 1.0f - 500.0f / 1280.0f};
    const std::string path = ScreenShotUtility::ScreenShotPath();
    EXPECT_EQ(std::filesystem::path(path).filename(), "ScreenShot.png");
    std::filesystem::remove(path);

    ScreenShotUtility::TakeShot({0, 0});
    EXPECT_TRUE(log.Contains("!! TakeShot : screen : width : 720 : height : 1280"));
    EXPECT_FALSE(std::filesystem::exists(path));  // not before the end of the frame
    Frame();
    EXPECT_TRUE(log.Contains("Took screenshot to: " + path));
    auto first = engine::Texture2D::FromFile(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Width(), 720);
    EXPECT_EQ(first->Height(), 540);
    EXPECT_EQ(first->GetPixel(0, 237), (engine::Color32{0, 0, 0, 255}));
    EXPECT_EQ(first->GetPixel(0, 238), (engine::Color32{255, 0, 0, 255}));

    camera.backgroundColor = {0, 0, 1, 1};
    ScreenShotUtility::TakeShot({0, 0});
    Frame();
    auto second = engine::Texture2D::FromFile(path);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetPixel(0, 300), (engine::Color32{0, 0, 255, 255}));
}

TEST_F(ScreenShotTest, WithoutMainCameraTheShotFaultsAndWritesNothing) {
    const std::string path = ScreenShotUtility::ScreenShotPath();
    std::filesystem::remove(path);
    ScreenShotUtility::TakeShot({0, 0});
    Frame();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(log.Contains("no main camera"));
}

struct FitCase {
    ResolutionMode mode;
    glm::ivec2 screen;
    glm::ivec2 expected;
};

TEST(ResolutionConverterFit, TableOfScreens) {
    const FitCase cases[] = {
        {ResolutionMode::Resolution720, {2960, 1440}, {1280, 623}},
        {ResolutionMode::Resolution720, {1440, 2960}, {623, 1280}},
        {ResolutionMode::Resolution720, {1280, 720}, {1280, 720}},
        {ResolutionMode::Resolution720, {800, 480}, {800, 480}},
        // Narrower than 16:9: the algorithm bounds the width only, so more pixels stay.
        {ResolutionMode::Resolution720, {1200, 1000}, {1200, 1000}},
        {ResolutionMode::Resolution1080, {2960, 1440}, {1920, 934}},
        {ResolutionMode::Resolution1080, {1080, 2340}, {886, 1920}},
        {ResolutionMode::Resolution720, {1500, 1500}, {720, 720}},
    };
    for (const FitCase& c : cases) {
        const glm::ivec2 fit = ResolutionConverter::FitToScreen(
            c.screen, ResolutionConverter::TargetSize(c.mode, c.screen));
        EXPECT_EQ(fit, c.expected) << c.screen.x << "x" << c.screen.y;
    }
}

using ResolutionConverterTest = ScreenFixture;

TEST_F(ResolutionConverterTest, ReducedTextureIsDrawnThenCopiedToTheScreen) {
    Screen::SetSize(2960, 1440);
    engine::Camera& camera = MainCamera({0, 1, 0, 1});
    auto* converter = camera.GetGameObject().AddComponent<ResolutionConverter>();
    converter->Apply(ResolutionMode::Resolution720);
    EXPECT_TRUE(log.Contains("!! fit screen size : (1280, 623) "));
    ASSERT_TRUE(converter->renderTexture);
    EXPECT_EQ(converter->renderTexture->Width(), 1280);
    EXPECT_EQ(converter->renderTexture->Height(), 623);
    EXPECT_EQ(converter->renderTexture->DepthBits(), 24);
    EXPECT_EQ(camera.targetTexture, converter->renderTexture);
    auto buffers = camera.GetCommandBuffers(engine::CameraEvent::AfterEverything);
    ASSERT_EQ(buffers.size(), 1u);
    EXPECT_EQ(buffers[0]->name, "blit to Back buffer");
    ASSERT_EQ(buffers[0]->Commands().size(), 2u);
    EXPECT_EQ(buffers[0]->Commands()[1].source, converter->renderTexture);

    camera.Render();
    const auto screen = engine::Graphics::Backend().ReadPixels(nullptr, {2000, 1000, 1, 1});
    EXPECT_EQ(screen[0], (engine::Color32{0, 255, 0, 255}));

    // Applying again replaces the pair; Native keeps what is installed.
    auto first = converter->renderTexture;
    converter->Apply(ResolutionMode::Resolution1080);
    EXPECT_NE(converter->renderTexture, first);
    EXPECT_EQ(camera.GetCommandBuffers(engine::CameraEvent::AfterEverything).size(), 1u);
    converter->Apply(ResolutionMode::Native);
    EXPECT_EQ(converter->m_Resolution, ResolutionMode::Native);
    EXPECT_EQ(camera.GetCommandBuffers(engine::CameraEvent::AfterEverything).size(), 1u);
}

TEST_F(ResolutionConverterTest, NativeMakesNoTexture) {
    engine::Camera& camera = MainCamera({0, 1, 0, 1});
    auto* converter = camera.GetGameObject().AddComponent<ResolutionConverter>();
    EXPECT_EQ(converter->m_Resolution, ResolutionMode::Native);
    EXPECT_FALSE(converter->renderTexture);
    EXPECT_FALSE(converter->blitCommand);
    EXPECT_FALSE(camera.targetTexture);
    EXPECT_TRUE(camera.GetCommandBuffers(engine::CameraEvent::AfterEverything).empty());
}

using SafeAreaTest = ScreenFixture;

TEST_F(SafeAreaTest, AnchorsFollowTheSafeAreaAndAutoScaleShrinks) {
    struct Case {
        engine::Rect safe;
        bool autoScale;
        glm::vec2 min, max;
        float scale;
    };
    const Case cases[] = {
        {{0, 0, 1080, 2340}, true, {0, 0}, {1, 1}, 1.0f},
        {{0, 80, 1080, 2180}, false, {0, 80.0f / 2340}, {1, 2260.0f / 2340}, 1.0f},
        {{0, 80, 1080, 2180}, true, {0, 80.0f / 2340}, {1, 2260.0f / 2340}, 2180.0f / 2340},
    };
    for (const Case& c : cases) {
        Screen::SetSize(1080, 2340);
        Screen::SetSafeArea(c.safe);
        auto& canvas = engine::UiObjects::CreateCanvas("Canvas", {1080, 2340});
        auto& panel = engine::UiObjects::CreateElement("Panel", canvas.GetTransform());
        panel.Stretch();
        panel.GetGameObject().SetActive(false);
        auto* adjuster = panel.GetGameObject().AddComponent<SafeAreaAdjuster>();
        adjuster->isAutoScale = c.autoScale;
        panel.GetGameObject().SetActive(true);  // created: Setup, then Apply
        EXPECT_EQ(adjuster->displaySize, glm::ivec2(1080, 2340));
        EXPECT_NEAR(panel.anchorMin.y, c.min.y, 1e-5f);
        EXPECT_NEAR(panel.anchorMax.y, c.max.y, 1e-5f);
        EXPECT_NEAR(panel.anchorMax.x, c.max.x, 1e-5f);
        EXPECT_NEAR(panel.GetTransform().LocalScale().x, c.scale, 1e-5f);
        const float anchoredHeight = (c.max.y - c.min.y) * 2340;
        EXPECT_NEAR(panel.sizeDelta.y, (1 - c.scale) * anchoredHeight, 1e-2f);
        EXPECT_NEAR(panel.sizeDelta.x, (1 - c.scale) * 1080, 1e-2f);
        canvas.GetGameObject().Destroy();
        Frame();
    }
}

using PostEffectsTest = ScreenFixture;

TEST_F(PostEffectsTest, EdgeSettingsScaleWithTheScreensShorterSide) {
    EdgeDetectPostProcessing settings;
    settings.sampleDist.Override(2.0f);
    settings.edgeExp.Override(0.5f);
    settings.sensitivityNormals.Override(0.25f);
    engine::Material sheet(EdgeDetectPostProcessing::kShader);
    Screen::SetSize(1080, 2340);
    FeedEdgeDetectSheet(settings, sheet);
    EXPECT_FLOAT_EQ(sheet.GetFloat("_SampleDistance"), 3.0f);
    EXPECT_FLOAT_EQ(sheet.GetFloat("_Exponent"), 0.75f);
    EXPECT_EQ(sheet.GetVector("_Sensitivity"), glm::vec4(1.0f, 0.25f, 1.0f, 0.25f));
    EXPECT_FLOAT_EQ(sheet.GetFloat("_Threshold"), 0.2f);
    EXPECT_EQ(sheet.GetVector("_BgColor"), glm::vec4(1.0f));
    Screen::SetSize(720, 1280);
    FeedEdgeDetectSheet(settings, sheet);
    EXPECT_FLOAT_EQ(sheet.GetFloat("_SampleDistance"), 2.0f);
    EXPECT_FLOAT_EQ(sheet.GetFloat("_Exponent"), 0.5f);
}

TEST_F(PostEffectsTest, ModesAskForTheirCameraImagesAndBlendLikeEnums) {
    EXPECT_EQ(EdgeDetectPostProcessing{}.mode.value, EdgeDetectMode::Mode3);
    EXPECT_EQ(EdgeDetectCameraFlags(EdgeDetectMode::Mode0),
              engine::kDepthTexture | engine::kDepthNormalsTexture);
    EXPECT_EQ(EdgeDetectCameraFlags(EdgeDetectMode::Mode1),
              engine::kDepthTexture | engine::kDepthNormalsTexture);
    EXPECT_EQ(EdgeDetectCameraFlags(EdgeDetectMode::Mode3), engine::kDepthTexture);
    EXPECT_EQ(EdgeDetectCameraFlags(EdgeDetectMode::Mode4), engine::kDepthTextureNone);
    EdgeDetectAfterStackRenderer renderer;
    EXPECT_EQ(renderer.GetCameraFlags(), engine::kDepthTextureNone);  // no settings
    EdgeDetectModeParameter mode;
    EXPECT_EQ(mode.Interp(EdgeDetectMode::Mode1, EdgeDetectMode::Mode4, 0.0f),
              EdgeDetectMode::Mode1);
    EXPECT_EQ(mode.Interp(EdgeDetectMode::Mode1, EdgeDetectMode::Mode4, 0.01f),
              EdgeDetectMode::Mode4);
    EXPECT_FLOAT_EQ(engine::FloatParameter{}.Interp(1.0f, 3.0f, 0.25f), 1.5f);
}

TEST_F(PostEffectsTest, StackRunsEffectsInInjectionOrderAndAsksForDepth) {
    engine::Camera& camera = MainCamera({0, 0, 0, 1});
    auto* layer = camera.GetGameObject().AddComponent<engine::PostProcessLayer>();
    auto after = std::make_shared<EdgeDetect_AfterStack>();
    auto pixelate = std::make_shared<PixelatePostProcessing>();
    pixelate->pixelSizeX.Override(12.0f);
    AddPostEffect<EdgeDetectAfterStackRenderer>(*layer, after);
    auto& pixelRenderer = AddPostEffect<PixelateRenderer>(*layer, pixelate);
    Frame();
    EXPECT_EQ(camera.depthTextureMode & engine::kDepthTexture, engine::kDepthTexture);
    const int blits = engine::Graphics::Null()->Blits();
    camera.Render();
    EXPECT_EQ(engine::Graphics::Null()->Blits(), blits + 2);
    EXPECT_EQ(pixelRenderer.Shader(), "Hidden/PixelatePostProcessing");
    auto& sheet = layer->Sheets().Get("Hidden/PixelatePostProcessing");
    EXPECT_FLOAT_EQ(sheet.GetFloat("_PixelateX"), 12.0f);
    EXPECT_FLOAT_EQ(sheet.GetFloat("_PixelateY"), 32.0f);
    EXPECT_EQ(layer->Sheets().Count(), 2u);
}

TEST_F(PostEffectsTest, PixelateKeepsXAndYTogetherWhenLocked) {
    engine::Camera& camera = MainCamera({0, 0, 0, 1});
    auto* pixelate = camera.GetGameObject().AddComponent<Pixelate>();
    pixelate->pixelSizeX = 8;
    Frame();
    EXPECT_EQ(pixelate->pixelSizeY, 8);
    pixelate->pixelSizeY = 3;
    Frame();
    EXPECT_EQ(pixelate->pixelSizeX, 3);
    pixelate->pixelSizeX = 5;
    pixelate->pixelSizeY = 6;
    Frame();  // X is checked first
    EXPECT_EQ(pixelate->pixelSizeX, 5);
    EXPECT_EQ(pixelate->pixelSizeY, 5);
    pixelate->lockXY = false;
    pixelate->pixelSizeX = 9;
    Frame();
    EXPECT_EQ(pixelate->pixelSizeY, 5);

    camera.Render();
    ASSERT_TRUE(pixelate->PixelMaterial());
    EXPECT_EQ(pixelate->PixelMaterial()->ShaderName(), "Custom/Pixelate");
    EXPECT_EQ(pixelate->PixelMaterial()->GetInt("_PixelateX"), 9);
    pixelate->SetEnabled(false);
    EXPECT_FALSE(pixelate->PixelMaterial());
    pixelate->SetEnabled(true);
    camera.Render();
    EXPECT_TRUE(pixelate->PixelMaterial());
}

TEST_F(PostEffectsTest, ControllerSweepsTheSharedMaterial) {
    EXPECT_FLOAT_EQ(PixelateController::AmountAt(0.0), 272.0f);
    EXPECT_FLOAT_EQ(PixelateController::AmountAt(std::numbers::pi / 2.5), 512.0f);
    EXPECT_FLOAT_EQ(PixelateController::AmountAt(3 * std::numbers::pi / 2.5), 32.0f);
    auto* object = engine::GameObject::Create("Pixels");
    auto material = std::make_shared<engine::Material>("Shader Graphs/Pixel");
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    object->AddComponent<PixelateController>();
    Frame();
    EXPECT_GT(material->GetFloat(PixelateController::kProperty), 32.0f);
    EXPECT_LE(material->GetFloat(PixelateController::kProperty), 512.0f);
}

}  // namespace
}  // namespace game
