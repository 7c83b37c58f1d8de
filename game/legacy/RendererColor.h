#pragma once

#include "engine/render/Renderer.h"

#include <glm/vec4.hpp>

namespace game {

// The main colour of a renderer's first material, the one its pictures are tinted with. Setting
// it gives the renderer a material of its own, so clones of one template change apart.
struct RendererColor {
    static glm::vec4 Get(engine::Renderer& renderer) {
        const auto material = renderer.SharedMaterial();
        return material ? material->Color() : glm::vec4(1.0f);
    }
    static void Set(engine::Renderer& renderer, const glm::vec4& color) {
        if (engine::Material* material = renderer.GetMaterial()) {
            material->SetColor(color);
        }
    }
};

}  // namespace game
