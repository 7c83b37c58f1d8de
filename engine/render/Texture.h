#pragma once

#include "engine/render/Rect.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Pixels in memory, RGBA8, row 0 at the bottom (the convention of screen and render-target
// coordinates). Backends may mirror them on the graphics device and keep a handle here.
class Texture {
public:
    virtual ~Texture() = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::string name;

    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    // Every pixel, row by row from the bottom.
    std::span<const Color32> Pixels() const { return pixels_; }
    std::span<Color32> MutablePixels() { return pixels_; }
    void Fill(Color32 c);

    // The backend's object for this texture (0 for none).
    std::uintptr_t nativeHandle = 0;

protected:
    void Allocate(int width, int height);

    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
};

}  // namespace engine
