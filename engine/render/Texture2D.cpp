/*
 * Moves pictures between image bytes, the in-memory pixels and the active render target. Loading
 * goes from a path to file bytes to LoadImage, which decodes and stores them; saving runs the
 * other way through EncodeToPNG and WriteAllBytes. Memory keeps the bottom row first while image
 * files are handled top row first, so decoding and encoding both flip the rows.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Resources.h"
#include "engine/data/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

// The flag tells a file that could not be opened from one that opened but is empty; both return no
// bytes.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) {
        return {};
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::shared_ptr<Texture2D> Decode(const std::filesystem::path& file) {
    bool ok = false;
    const auto bytes = ReadFile(file, ok);
    if (!ok) {
        return nullptr;
    }
    // The 2 × 2 size is only a placeholder that a successful LoadImage replaces.
    auto texture = std::make_shared<Texture2D>(2, 2);
    if (!texture->LoadImage(bytes)) {
        Debug::LogError("Unreadable image {0}: {1}", file.string(), stbi_failure_reason());
        return nullptr;
    }
    texture->name = file.stem().string();
    return texture;
}

// Callback for the PNG writer: context is the output vector, and each call appends its chunk after
// the earlier ones.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format) : format_(format) {
    Allocate(width, height);
}

std::shared_ptr<Texture2D> Texture2D::FromResource(const std::string& path) {
    auto file = Resources::Locate(path, ".png");
    if (!file) {
        return nullptr;
    }
    auto texture = Decode(*file);
    if (texture) {
        // Only textures loaded by resource path get a ResourcePath; those from FromFile leave it
        // empty.
        texture->path_ = path;
    }
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::FromFile(const std::filesystem::path& file) {
    return Decode(file);
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
    format_ = format;
    Allocate(width, height);
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    // The decoder takes the length as an int, so a larger buffer must be turned away before the
    // cast below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return false;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    // Refuse absurd sizes before allocating for them: the header is outside data.
    if (!stbi_info_from_memory(data, length, &w, &h, &channels) || w <= 0 || h <= 0 ||
        static_cast<long long>(w) * h > 64LL * 1024 * 1024) {
        // The limit counts pixels: 8192 × 8192 is exactly 64 × 1024 × 1024 and passes, one more
        // row does not. The product is taken in long long so that it cannot overflow.
        return false;
    }
    // The final 4 asks for RGBA output whatever the file holds, which is why the loop below can
    // step by four bytes.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) {
        return false;
    }
    // Done only after decoding succeeded, so the failures above leave the old pixels and size in
    // place.
    Allocate(w, h);
    for (int y = 0; y < h; ++y) {
        // With h = 3, y = 0 (the bottom row in memory) reads file row 2, the last one.
        const stbi_uc* row = pixels + static_cast<std::size_t>(h - 1 - y) * w * 4;  // top first
        for (int x = 0; x < w; ++x) {
            pixels_[static_cast<std::size_t>(y) * w + x] = {row[4 * x], row[4 * x + 1],
                                                            row[4 * x + 2], row[4 * x + 3]};
        }
    }
    stbi_image_free(pixels);
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    // RGB24 affects only the encoded bytes; the pixels in memory have four channels in either
    // format.
    const int channels = format_ == TextureFormat::RGB24 ? 3 : 4;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width_) * height_ * channels);
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* row =
            raw.data() + static_cast<std::size_t>(height_ - 1 - y) * width_ * channels;
        for (int x = 0; x < width_; ++x) {
            const Color32 c = pixels_[static_cast<std::size_t>(y) * width_ + x];
            row[channels * x] = c.r;
            row[channels * x + 1] = c.g;
            row[channels * x + 2] = c.b;
            if (channels == 4) {
                row[channels * x + 3] = c.a;
            }
        }
    }
    std::vector<std::uint8_t> png;
    // A texture without pixels skips the writer and returns an empty vector, which SavePng reports
    // as an error.
    if (width_ > 0 && height_ > 0) {
        stbi_write_png_to_func(AppendBytes, &png, width_, height_, channels, raw.data(),
                               width_ * channels);
    }
    return png;
}

void Texture2D::ReadPixels(const RectInt& source, int destX, int destY) {
    if (source.width <= 0 || source.height <= 0) {
        return;
    }
    // The loop below indexes the result as source.width × source.height pixels, row by row from
    // the bottom, so a backend has to return that many in that order.
    const std::vector<Color32> read =
        Graphics::Backend().ReadPixels(RenderTexture::Active(), source);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            SetPixel(destX + x, destY + y, read[static_cast<std::size_t>(y) * source.width + x]);
        }
    }
}

std::shared_ptr<Texture2D> Texture2D::Crop(const RectInt& area) const {
    // The edges are clipped separately. For a texture 100 wide, an area with x = -10 and width 30
    // gives x0 = 0 and x1 = 20, so the result is 20 wide.
    const int x0 = std::max(0, area.x);
    const int y0 = std::max(0, area.y);
    const int x1 = std::min(width_, area.x + area.width);
    const int y1 = std::min(height_, area.y + area.height);
    if (x1 <= x0 || y1 <= y0) {
        return nullptr;
    }
    auto out = std::make_shared<Texture2D>(x1 - x0, y1 - y0, format_);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            out->SetPixel(x - x0, y - y0, GetPixel(x, y));
        }
    }
    return out;
}

void WriteAllBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so it has to come before the check. The stream's failure
    // state sticks, so this one check covers a failed open, write or flush.
    out.close();
    if (!out) {
        throw std::runtime_error("could not write " + file.string());
    }
}

}  // namespace engine
