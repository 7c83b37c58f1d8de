/*
 * Exercises picture taking: rendering a camera into an image of a chosen region, saving it as PNG,
 * and the hooks that run while a camera draws. The fixture gives each test a tagged camera with a
 * plain background colour, so a pixel shows at once whether it was drawn or lies outside the
 * target. Capturing borrows the camera, which must get its own target texture back afterwards.
 */
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>

namespace engine {
namespace {

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        Graphics::SetBackend(nullptr);
        auto* object = GameObject::Create("Main Camera");
        object->SetTag(Camera::kMainCameraTag);
        camera_ = object->AddComponent<Camera>();
        camera_->backgroundColor = {0.2f, 0.4f, 0.6f, 1.0f};
    }
    void TearDown() override { Screen::Reset(); }

    Engine engine_;
    Camera* camera_ = nullptr;
};

TEST_F(ScreenshotTest, PortraitCaptureReadsTheLoweredRegionOfACleanImage) {
    Screen::SetResolution(720, 1280);
    const int shotWidth = Screen::Width();
    const int shotHeight = shotWidth * 3 / 4;
    // Worked through for 720 by 1280: the height is 540, the centred offset (1280 - 540) / 2 =
    // 370, and lowering it by a fifth of the height, 108, gives 262.
    const int shift = (Screen::Height() - shotHeight) / 2 - shotHeight / 5;
    ASSERT_EQ(shift, 262);
    // A small target of the camera's own. The picture must still come out at 720 by 540, and the
    // camera must hold this texture again after the capture.
    auto own = std::make_shared<RenderTexture>(16, 16);
    camera_->targetTexture = own;

    auto shot = Screenshot::CaptureCamera(*Camera::Main(), {0, shift, shotWidth, shotHeight});
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Width(), 720);
    EXPECT_EQ(shot->Height(), 540);
    EXPECT_EQ(shot->Format(), TextureFormat::RGB24);
    const Color32 background = ToColor32(camera_->backgroundColor);
    EXPECT_EQ(shot->GetPixel(0, 0), background);
    EXPECT_EQ(shot->GetPixel(719, 539), background);
    EXPECT_EQ(camera_->targetTexture, own);  // the camera draws where it drew before
    EXPECT_EQ(RenderTexture::Active(), nullptr);

    const auto file = Application::TemporaryCachePath() / "ScreenShot.png";
    Screenshot::SavePng(*shot, file);
    Screenshot::SavePng(*shot, file);  // a later shot replaces the file
    int w = 0, h = 0, channels = 0;
    // Only the file's header is read here; three channels confirm that the RGB24 picture was saved
    // without alpha.
    ASSERT_TRUE(stbi_info(file.c_str(), &w, &h, &channels));
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 540);
    EXPECT_EQ(channels, 3);
}

TEST_F(ScreenshotTest, ARegionBeyondTheTargetReadsBlackThere) {
    Screen::SetResolution(1280, 720);
    // Landscape: a 4:3 picture as wide as the screen is taller than it.
    auto shot = Screenshot::CaptureCamera(*camera_, {0, -60, 1280, 960});
    // The region covers screen rows -60 to 899 while the screen has 0 to 719. Picture rows 0 to 59
    // and 780 to 959 therefore lie outside and read opaque black, and row 480 is screen row 420.
    EXPECT_EQ(shot->GetPixel(5, 0), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(shot->GetPixel(5, 959), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(shot->GetPixel(5, 480), ToColor32(camera_->backgroundColor));
}

TEST_F(ScreenshotTest, SavingWhereNoFolderExistsThrowsNamingThePath) {
    auto shot = std::make_shared<Texture2D>(4, 3, TextureFormat::RGB24);
    const auto file = Application::TemporaryCachePath() / "no-such-folder" / "ScreenShot.png";
    try {
        Screenshot::SavePng(*shot, file);
        // Reached only if SavePng returned normally; the handler below checks that the error names
        // the missing folder.
        FAIL() << "saved into a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no-such-folder"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ScreenshotTest, ImageEffectsAndCommandBuffersRunWhenTheCameraDraws) {
    auto reduced = std::make_shared<RenderTexture>(64, 36, 24);
    camera_->targetTexture = reduced;
    int effectCalls = 0;
    camera_->AddImageEffect([&](RenderTexture& source, RenderTexture* destination) {
        ++effectCalls;
        // With a single effect, the destination is the camera's own target texture, and the source
        // already holds the drawn background.
        EXPECT_EQ(destination, reduced.get());
        EXPECT_EQ(source.GetPixel(0, 0), ToColor32(camera_->backgroundColor));
        // The effect has to write the destination itself; its copy is what fills the target
        // texture.
        Graphics::Blit(source, destination);
    });
    auto blit = std::make_shared<CommandBuffer>("blit to Back buffer");
    // A null target stands for the back buffer, here and as the destination of the blit.
    blit->SetRenderTarget(nullptr);
    blit->Blit(reduced, nullptr);
    camera_->AddCommandBuffer(CameraEvent::AfterEverything, blit);

    // The buffer is attached to AfterEverything, so it runs once the effect has filled the reduced
    // texture, and copies the finished image.
    camera_->Render();
    EXPECT_EQ(effectCalls, 1);
    EXPECT_EQ(reduced->GetPixel(63, 35), ToColor32(camera_->backgroundColor));
    // The copy to the back buffer filled the whole screen from the reduced image.
    auto screen = Screenshot::CaptureScreen();
    EXPECT_EQ(screen->Width(), Screen::Width());
    EXPECT_EQ(screen->GetPixel(Screen::Width() - 1, Screen::Height() - 1),
              ToColor32(camera_->backgroundColor));
    // One blit comes from the effect and one from the command buffer.
    EXPECT_EQ(Graphics::Null()->Blits(), 2);

    // Removal takes the same event and the same shared pointer that were used to add the buffer.
    camera_->RemoveCommandBuffer(CameraEvent::AfterEverything, blit);
    EXPECT_TRUE(camera_->GetCommandBuffers(CameraEvent::AfterEverything).empty());
}

}  // namespace
}  // namespace engine
