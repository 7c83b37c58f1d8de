/*
 * Records target switches and blits in call order without drawing anything; the commands share
 * ownership of their textures and materials until Clear or destruction.
 */
#include "engine/render/CommandBuffer.h"

namespace engine {

void CommandBuffer::SetRenderTarget(std::shared_ptr<RenderTexture> target) {
    commands_.push_back({Command::Kind::SetRenderTarget, nullptr, std::move(target), nullptr, -1});
}

void CommandBuffer::Blit(std::shared_ptr<RenderTexture> source,
                         std::shared_ptr<RenderTexture> target, std::shared_ptr<Material> material,
                         int pass) {
    commands_.push_back(
        {Command::Kind::Blit, std::move(source), std::move(target), std::move(material), pass});
}

}  // namespace engine
