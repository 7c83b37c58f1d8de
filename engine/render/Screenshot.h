#pragma once

#include "engine/render/Rect.h"
#include "engine/render/Texture2D.h"

#include <filesystem>
#include <memory>

namespace engine {

class Camera;

// Pictures of what the game shows, for saving and sharing.
class Screenshot {
public:
    // Draws `camera` once into a fresh off-screen target of the screen's size with a 24-bit
    // depth buffer, then reads `area` of it (pixels from the bottom left; opaque black where it
    // leaves the target) into a new texture of the area's size. The camera's own target and
    // the active read target are put back afterwards, also when drawing throws.
    static std::shared_ptr<Texture2D> CaptureCamera(Camera& camera, const RectInt& area,
                                                    TextureFormat format = TextureFormat::RGB24);
    // The whole screen as last drawn.
    static std::shared_ptr<Texture2D> CaptureScreen(TextureFormat format = TextureFormat::RGB24);
    // Encodes to PNG and replaces `file`. Throws std::runtime_error naming the path on failure.
    static void SavePng(const Texture2D& texture, const std::filesystem::path& file);
};

}  // namespace engine
