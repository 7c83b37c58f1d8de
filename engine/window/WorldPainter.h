#pragma once

#include "engine/window/SpriteCache.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>

namespace engine {

class Camera;
class GlMeshCache;
class GlQuadBatch;
class GlShaders;
class GlTextures;
class Sprite;

// Draws what a camera sees into the bound framebuffer: mesh renderers with their materials
// (opaque first, then see-through ones far to near), then sprite renderers by sorting order,
// then live particles as small sprites that face the camera.
class WorldPainter {
public:
    WorldPainter(GlShaders& shaders, GlMeshCache& meshes, GlQuadBatch& batch, GlTextures& textures,
                 SpriteCache& sprites);

    void Draw(const Camera& camera);

    // The light the lit shader uses: a direction toward the light.
    static glm::vec3 LightDirection();

private:
    void DrawMeshes(const Camera& camera, const glm::mat4& viewProjection);
    void DrawSprites(const Camera& camera, const glm::mat4& viewProjection);
    void DrawParticles(const Camera& camera, const glm::mat4& viewProjection);

    GlShaders& shaders_;
    GlMeshCache& meshes_;
    GlQuadBatch& batch_;
    GlTextures& textures_;
    SpriteCache& sprites_;
};

}  // namespace engine
