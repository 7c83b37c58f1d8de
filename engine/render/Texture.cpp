/*
 * Keeps the pixel array in step with the size and guards access by coordinates.
 */
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

void Texture::Allocate(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Widened before multiplying, so a large size cannot overflow int. Earlier pixels are
    // overwritten, not kept.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                   Color32{0, 0, 0, 255});
}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        // Outside reads give transparent black, unlike the opaque black of a fresh texture.
        return {0, 0, 0, 0};
    }
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Color32 c) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
    }
}

void Texture::Fill(Color32 c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
}

}  // namespace engine
