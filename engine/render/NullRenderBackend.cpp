/*
 * Carries out clears, copies, command buffers and image effects on the processor, in the pixels of
 * textures, and draws no meshes. RenderCamera picks the camera's target or the screen buffer, and
 * RunBuffers sends the camera's recorded copies back through Blit. A null target means the screen
 * throughout, which ScreenBuffer supplies at the current Screen size.
 */
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Rounds outwards to whole pixels and clips to the target: x = 1.5 with width 2 fills the columns
// 1, 2 and 3.
void FillRect(Texture& target, const Rect& area, Color32 colour) {
    const int x0 = std::max(0, static_cast<int>(std::floor(area.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(area.y)));
    const int x1 = std::min(target.Width(), static_cast<int>(std::ceil(area.XMax())));
    const int y1 = std::min(target.Height(), static_cast<int>(std::ceil(area.YMax())));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            target.SetPixel(x, y, colour);
        }
    }
}

void RunBuffers(NullRenderBackend& backend, Camera& camera, CameraEvent when,
                RenderTexture* cameraTarget) {
    for (const auto& buffer : camera.GetCommandBuffers(when)) {
        // Every buffer starts at the camera's target again, so SetRenderTarget lasts only to the
        // end of its own buffer. A target named by a copy applies to that copy alone.
        RenderTexture* current = cameraTarget;
        for (const auto& command : buffer->Commands()) {
            if (command.kind == CommandBuffer::Command::Kind::SetRenderTarget) {
                current = command.target.get();
            } else if (command.source) {
                backend.Blit(*command.source, command.target ? command.target.get() : current,
                             command.material.get(), command.pass);
            }
        }
    }
}

}  // namespace

NullRenderBackend::NullRenderBackend() = default;
// Defined here because destroying `screen_` needs the complete RenderTexture, which the header
// only declares.
NullRenderBackend::~NullRenderBackend() = default;

// A change of the Screen size replaces the buffer and drops its pixels, so do not keep the
// reference across one.
RenderTexture& NullRenderBackend::ScreenBuffer() {
    if (!screen_ || screen_->Width() != Screen::Width() || screen_->Height() != Screen::Height()) {
        screen_ = std::make_unique<RenderTexture>(Screen::Width(), Screen::Height());
    }
    return *screen_;
}

void NullRenderBackend::CreateTarget(RenderTexture&) {}
void NullRenderBackend::ReleaseTarget(RenderTexture&) {}

void NullRenderBackend::RenderCamera(Camera& camera) {
    ++cameraRenders_;
    RenderTexture* target = camera.targetTexture.get();
    if (target) {
        target->Create();
    }
    Texture& drawn = target ? static_cast<Texture&>(*target) : ScreenBuffer();
    const Rect area = camera.PixelRect();
    const auto& effects = camera.ImageEffects();
    RunBuffers(*this, camera, CameraEvent::BeforeForwardOpaque, target);
    if (effects.empty()) {
        // Skybox is filled with the plain background colour, as no sky is drawn here. Other flags
        // leave the earlier pixels in place.
        if (camera.clearFlags == CameraClearFlags::SolidColor ||
            camera.clearFlags == CameraClearFlags::Skybox) {
            FillRect(drawn, area, ToColor32(camera.backgroundColor));
        }
        RunBuffers(*this, camera, CameraEvent::BeforeImageEffects, target);
    } else {
        // The camera's image goes to an intermediate target that the effects read in turn.
        auto image = std::make_shared<RenderTexture>(std::max(1, camera.PixelWidth()),
                                                     std::max(1, camera.PixelHeight()), 24);
        image->Fill(ToColor32(camera.backgroundColor));
        RunBuffers(*this, camera, CameraEvent::BeforeImageEffects, image.get());
        // With three effects the picture goes image, first `next`, second `next`, target. Only the
        // last effect writes to the camera's target, and `image` moves on after the effect has
        // read it, which frees the one before.
        for (std::size_t i = 0; i < effects.size(); ++i) {
            const bool last = i + 1 == effects.size();
            auto next = last ? nullptr
                             : std::make_shared<RenderTexture>(image->Width(), image->Height(), 0);
            effects[i].second(*image, last ? target : next.get());
            if (!last) {
                image = next;
            }
        }
    }
    RunBuffers(*this, camera, CameraEvent::AfterEverything, target);
}

void NullRenderBackend::RenderFrame() {}

void NullRenderBackend::Blit(const Texture& source, RenderTexture* target, const Material*, int) {
    // Counted before the size check, so a copy from an empty source counts too, though it leaves
    // the target as it was.
    ++blits_;
    Texture& out = target ? static_cast<Texture&>(*target) : ScreenBuffer();
    if (source.Width() <= 0 || source.Height() <= 0) {
        return;
    }
    for (int y = 0; y < out.Height(); ++y) {
        // Picks the nearest lower source row: row 5 of 8 reads row 5 * 4 / 8 = 2 of a source 4
        // high. The product is taken in 64 bits so that it cannot overflow, and the result stays
        // below the source height.
        const int sy = static_cast<int>(static_cast<long long>(y) * source.Height() / out.Height());
        for (int x = 0; x < out.Width(); ++x) {
            const int sx =
                static_cast<int>(static_cast<long long>(x) * source.Width() / out.Width());
            out.SetPixel(x, y, source.GetPixel(sx, sy));
        }
    }
}

std::vector<Color32> NullRenderBackend::ReadPixels(const RenderTexture* source,
                                                   const RectInt& area) {
    const Texture& from = source ? static_cast<const Texture&>(*source) : ScreenBuffer();
    std::vector<Color32> out;
    // Must come before the reserve, where a negative width would turn into a huge unsigned size.
    if (area.width <= 0 || area.height <= 0) {
        return out;
    }
    out.reserve(static_cast<std::size_t>(area.width) * area.height);
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            // An area starting at x = -1 with width 3 gives one black pixel, then columns 0 and 1.
            const bool inside = x >= 0 && y >= 0 && x < from.Width() && y < from.Height();
            out.push_back(inside ? from.GetPixel(x, y) : Color32{0, 0, 0, 255});
        }
    }
    return out;
}

}  // namespace engine
