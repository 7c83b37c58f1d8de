/*
 * Captures what a camera or the screen shows into a Texture2D, and writes such a texture to disk
 * as PNG. Both captures go through the one active read target that Texture2D::ReadPixels reads
 * from, so they point it at the wanted source just before reading and put the previous one back
 * afterwards.
 */
#include "engine/render/Screenshot.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

#include <stdexcept>

namespace engine {
namespace {

// Puts a camera's target and the read target back however the capture ends.
class TargetRestore {
public:
    explicit TargetRestore(Camera& camera)
        : camera_(camera), target_(camera.targetTexture), active_(RenderTexture::Active()) {}
    ~TargetRestore() {
        camera_.targetTexture = target_;
        RenderTexture::SetActive(active_);
    }
    TargetRestore(const TargetRestore&) = delete;
    TargetRestore& operator=(const TargetRestore&) = delete;

private:
    Camera& camera_;
    // Shares ownership, so the camera's earlier target stays alive while targetTexture points
    // elsewhere.
    std::shared_ptr<RenderTexture> target_;
    RenderTexture* active_;
};

}  // namespace

std::shared_ptr<Texture2D> Screenshot::CaptureCamera(Camera& camera, const RectInt& area,
                                                     TextureFormat format) {
    auto offscreen = std::make_shared<RenderTexture>(Screen::Width(), Screen::Height(), 24);
    auto picture =
        std::make_shared<Texture2D>(std::max(0, area.width), std::max(0, area.height), format);
    {
        // The inner block ends before Release below, so by then neither the camera nor the active
        // read target refers to offscreen.
        TargetRestore restore(camera);
        camera.targetTexture = offscreen;
        camera.Render();
        RenderTexture::SetActive(offscreen.get());
        picture->ReadPixels(area, 0, 0);
    }
    offscreen->Release();
    return picture;
}

std::shared_ptr<Texture2D> Screenshot::CaptureScreen(TextureFormat format) {
    auto picture = std::make_shared<Texture2D>(Screen::Width(), Screen::Height(), format);
    RenderTexture* active = RenderTexture::Active();
    // A null active target makes ReadPixels read the screen itself.
    RenderTexture::SetActive(nullptr);
    picture->ReadPixels({0, 0, Screen::Width(), Screen::Height()}, 0, 0);
    RenderTexture::SetActive(active);
    return picture;
}

void Screenshot::SavePng(const Texture2D& texture, const std::filesystem::path& file) {
    const auto png = texture.EncodeToPNG();
    // EncodeToPNG gives no bytes for a texture without pixels, such as a capture whose area is 0
    // wide.
    if (png.empty()) {
        throw std::runtime_error("could not encode an empty picture for " + file.string());
    }
    WriteAllBytes(file, png);
}

}  // namespace engine
