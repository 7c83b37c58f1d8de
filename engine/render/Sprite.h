#pragma once

#include "engine/render/Rect.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

namespace engine {

// A region of a texture drawn as a 2D picture.
class Sprite {
public:
    Sprite(std::shared_ptr<Texture2D> texture, Rect rect, glm::vec2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100.0f);

    // The whole picture "<path>.png" under the resources; none when absent or unreadable.
    static std::shared_ptr<Sprite> FromResource(const std::string& path);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          glm::vec2 pivot = {0.5f, 0.5f});

    const std::string& ResourcePath() const { return path_; }
    const std::shared_ptr<Texture2D>& GetTexture() const { return texture_; }
    const Rect& GetRect() const { return rect_; }
    glm::vec2 Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    std::string name;

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    glm::vec2 pivot_;
    float pixelsPerUnit_;
    std::string path_;
};

}  // namespace engine
