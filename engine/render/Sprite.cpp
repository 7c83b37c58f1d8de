/*
 * Builds sprites from a texture and a region of it, either given by the caller or spanning a whole
 * picture loaded from the resources.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Resources.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, glm::vec2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {
    // A null texture is accepted here; the sprite then keeps an empty name.
    if (texture_) {
        name = texture_->name;
    }
}

std::shared_ptr<Sprite> Sprite::FromResource(const std::string& path) {
    auto texture = Resources::Load<Texture2D>(path);
    if (!texture) {
        return nullptr;
    }
    // A 64 × 32 texture gives the region {0, 0, 64, 32}; pivot and scale keep the constructor's
    // defaults.
    const Rect whole{0, 0, static_cast<float>(texture->Width()),
                     static_cast<float>(texture->Height())};
    auto sprite = std::make_shared<Sprite>(texture, whole);
    sprite->path_ = path;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                       glm::vec2 pivot) {
    return std::make_shared<Sprite>(std::move(texture), rect, pivot);
}

}  // namespace engine
