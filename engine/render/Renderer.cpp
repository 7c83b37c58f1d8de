/*
 * Keeps the list of enabled renderers through OnEnable and OnDisable, and gives a renderer its own
 * first material on demand.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<Renderer*>& LiveRenderers() {
    static std::vector<Renderer*> list;
    return list;
}

}  // namespace

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return materials.empty() ? nullptr : materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials.empty()) {
        materials.push_back(std::move(material));
    } else {
        materials.front() = std::move(material);
    }
    // Makes the next GetMaterial copy the new material instead of changing the shared one.
    ownsFirst_ = false;
}

Material* Renderer::GetMaterial() {
    if (materials.empty() || !materials.front()) {
        return nullptr;
    }
    if (!ownsFirst_) {
        // The copy replaces the first slot, so SharedMaterial returns it from now on; its textures
        // are still shared.
        materials.front() = std::make_shared<Material>(*materials.front());
        ownsFirst_ = true;
    }
    return materials.front().get();
}

void Renderer::OnEnable() {
    LiveRenderers().push_back(this);
}

void Renderer::OnDisable() {
    auto& list = LiveRenderers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// This is the live list: enabling or disabling a renderer during a loop over it invalidates the
// iterators.
const std::vector<Renderer*>& Renderer::All() {
    return LiveRenderers();
}

std::shared_ptr<Mesh> MeshRenderer::GetMesh() const {
    auto* filter = GetGameObject().GetComponent<MeshFilter>();
    return filter ? filter->mesh : nullptr;
}

}  // namespace engine
