#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class TextureFormat { RGBA32, RGB24 };

// A picture: loaded from PNG (by resource path or file), drawn into by reading pixels from
// the screen or a render texture, and encoded back to PNG. An RGB24 texture encodes without
// alpha.
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    // "<path>.png" under the resources; none when absent or not a readable image.
    static std::shared_ptr<Texture2D> FromResource(const std::string& path);
    // An image file (PNG, also JPEG/BMP/TGA) on disk; none when absent or unreadable (logged).
    static std::shared_ptr<Texture2D> FromFile(const std::filesystem::path& file);

    const std::string& ResourcePath() const { return path_; }
    TextureFormat Format() const { return format_; }
    // New size and format; pixels become opaque black.
    void Reinitialize(int width, int height, TextureFormat format);

    // Replaces the pixels and size with the decoded image. False, and the texture unchanged,
    // when the bytes are not an image this can read.
    bool LoadImage(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> EncodeToPNG() const;

    // Copies `source` (pixels from the bottom left) of the active render target (the screen
    // when none is active) to (destX, destY) of this texture. Where the rectangle leaves the
    // target the pixels read as opaque black; what falls outside this texture is dropped.
    void ReadPixels(const RectInt& source, int destX, int destY);

    // A new texture holding `area` of this one (clipped to it; none when nothing is left).
    std::shared_ptr<Texture2D> Crop(const RectInt& area) const;

private:
    TextureFormat format_;
    std::string path_;
};

// Writes PNG bytes to a file, replacing it. Throws std::runtime_error naming the path on failure.
void WriteAllBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

}  // namespace engine
