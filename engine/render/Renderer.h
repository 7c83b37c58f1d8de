#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace engine {

// Something drawn with materials. The component's enabled flag says whether it is drawn.
// Materials may be shared by many renderers; `GetMaterial` gives this renderer a copy of its
// first one on first use, so changes stay on it.
class Renderer : public Component {
public:
    std::vector<std::shared_ptr<Material>> materials;

    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    Material* GetMaterial();

    void OnEnable() override;
    void OnDisable() override;

    // Enabled renderers on active objects, in the order they were enabled.
    static const std::vector<Renderer*>& All();

private:
    bool ownsFirst_ = false;
};

// The mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Renderer {
public:
    // The mesh of the MeshFilter beside it; none without one.
    std::shared_ptr<Mesh> GetMesh() const;
};

}  // namespace engine
