/*
 * Renders the 3D scene for one camera in three passes that share a view-projection matrix and a
 * depth buffer. Opaque meshes go first and write depth; see-through meshes, sprites and particles
 * then only test against it, so solid things hide them while they blend with one another in the
 * order drawn. Each pass gathers its objects afresh on every call and drops those the camera's
 * mask excludes. Meshes are drawn one by one, sprites and particles as quads through the shared
 * batch.
 */
#include "engine/window/WorldPainter.h"

#include "engine/anim/AnimComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/window/GlMeshCache.h"
#include "engine/window/GlQuadBatch.h"
#include "engine/window/GlShaders.h"
#include "engine/window/GlTextures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Enabled components of type T on active objects of every loaded scene, in hierarchy order.
template <class T>
std::vector<T*> LiveComponents() {
    // The result holds plain pointers, good only while the components exist, so callers use it
    // within one pass. Without a running engine it is empty.
    std::vector<T*> out;
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        return out;
    }
    auto collect = [&](const Scene& scene) {
        for (const auto& root : scene.Roots()) {
            for (T* t : root->GetComponentsInChildren<T>(false)) {
                if (t->Enabled()) {
                    out.push_back(t);
                }
            }
        }
    };
    for (const auto& scene : engine->Scenes()) {
        collect(*scene);
    }
    collect(engine->PersistentScene());
    return out;
}

// A set bit in the mask shows a layer: layer 5 is culled when 1 << 5 (32) is not in the mask.
// Layers outside 0 to 31 have no bit and are never culled; the range test also keeps the shift
// valid.
bool Culled(const Camera& camera, const GameObject& object) {
    const int layer = object.Layer();
    return layer >= 0 && layer < 32 && (camera.cullingMask & (1 << layer)) == 0;
}

// Turns an integer into a repeatable value from 0 to 1 with wrapping unsigned arithmetic, so the
// same input gives the same number every frame. Hash(0) is 1376312589 / 2147483647, about 0.64.
float Hash(std::uint32_t n) {
    n = (n << 13U) ^ n;
    n = n * (n * n * 15731U + 789221U) + 1376312589U;
    return static_cast<float>(n & 0x7fffffffU) / static_cast<float>(0x7fffffff);
}

struct MeshDraw {
    MeshRenderer* renderer;
    std::shared_ptr<const Mesh> mesh;
    glm::vec4 colour;
    std::shared_ptr<Texture> texture;
    bool lit;
    float distance;
};

}  // namespace

WorldPainter::WorldPainter(GlShaders& shaders, GlMeshCache& meshes, GlQuadBatch& batch,
                           GlTextures& textures, SpriteCache& sprites)
    : shaders_(shaders), meshes_(meshes), batch_(batch), textures_(textures), sprites_(sprites) {}

glm::vec3 WorldPainter::LightDirection() {
    return glm::normalize(glm::vec3(-0.3f, 1.0f, -0.5f));
}

void WorldPainter::Draw(const Camera& camera) {
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    DrawMeshes(camera, viewProjection);
    // Set after DrawMeshes, which leaves blending off when it has drawn see-through meshes. Alpha
    // has its own factors so that coverage builds up: 0.5 drawn over 1.0 stays 1.0, where the
    // colour factors would give 0.75.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawSprites(camera, viewProjection);
    DrawParticles(camera, viewProjection);
    // Depth writes must come back on, since a later depth clear obeys this mask too.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

void WorldPainter::DrawMeshes(const Camera& camera, const glm::mat4& viewProjection) {
    const glm::vec3 eye = camera.GetTransform().Position();
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> clear;
    for (Renderer* r : Renderer::All()) {
        auto* renderer = dynamic_cast<MeshRenderer*>(r);
        if (!renderer || Culled(camera, renderer->GetGameObject())) {
            continue;
        }
        std::shared_ptr<const Mesh> mesh = renderer->GetMesh();
        if (!mesh || mesh->triangles.empty()) {
            continue;
        }
        const std::shared_ptr<Material> material = renderer->SharedMaterial();
        MeshDraw d{renderer, mesh, glm::vec4(1.0f), nullptr, true, 0.0f};
        if (material) {
            if (material->HasProperty("_Color")) {
                d.colour = material->Color();
            }
            d.texture = material->GetTexture("_MainTex");
            d.lit = !GlShaders::IsUnlit(material->ShaderName());
        }
        d.distance = glm::length(renderer->GetTransform().Position() - eye);
        // Opacity is judged by the material colour's alpha or the shader's name; the texture's own
        // alpha is not looked at.
        const bool seeThrough =
            d.colour.w < 0.999f ||
            (material && material->ShaderName().find("Transparent") != std::string::npos);
        (seeThrough ? clear : opaque).push_back(std::move(d));
    }
    // Blending depends on order, so the farthest is drawn first, measured to the object's position
    // and not its surface. The stable sort keeps meshes at equal distance in the order they were
    // gathered.
    std::stable_sort(clear.begin(), clear.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });
    GlProgram& program = shaders_.Mesh();
    program.Use();
    program.Set("uViewProjection", viewProjection);
    program.Set("uLightDirection", LightDirection());
    program.Set("_MainTex", 0);
    auto draw = [&](const MeshDraw& d) {
        const glm::mat4 model = d.renderer->GetTransform().LocalToWorldMatrix();
        program.Set("uModel", model);
        // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
        // halves a normal's x.
        program.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
        program.Set("_Color", d.colour);
        program.Set("uLit", d.lit ? 1 : 0);
        program.Set("uHasTexture", d.texture ? 1 : 0);
        if (d.texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, textures_.Upload(*d.texture));
        }
        const auto& buffers = meshes_.Get(d.mesh);
        glBindVertexArray(buffers.vertexArray);
        glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
    };
    for (const MeshDraw& d : opaque) {
        draw(d);
    }
    if (!clear.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const MeshDraw& d : clear) {
            draw(d);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

void WorldPainter::DrawSprites(const Camera& camera, const glm::mat4& viewProjection) {
    std::vector<SpriteRenderer*> sprites = LiveComponents<SpriteRenderer>();
    if (sprites.empty()) {
        return;
    }
    const glm::vec3 eye = camera.GetTransform().Position();
    // Sorting order outranks distance: a far sprite with order 2 covers a near one with order 1.
    // Distance, far first, decides only between equal orders.
    std::stable_sort(sprites.begin(), sprites.end(), [&](SpriteRenderer* a, SpriteRenderer* b) {
        if (a->sortingOrder != b->sortingOrder)
            return a->sortingOrder < b->sortingOrder;
        return glm::length(a->GetTransform().Position() - eye) >
               glm::length(b->GetTransform().Position() - eye);
    });
    batch_.Begin(shaders_.Sprite(), viewProjection);
    for (SpriteRenderer* s : sprites) {
        if (Culled(camera, s->GetGameObject())) {
            continue;
        }
        // Without a picture a sprite is a tinted square of one unit.
        glm::vec2 size{1.0f};
        glm::vec2 pivot{0.5f};
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{1.0f};
        GLuint texture = textures_.White();
        if (auto sprite = sprites_.Named(s->sprite); sprite && sprite->GetTexture()) {
            const auto& t = *sprite->GetTexture();
            const Rect r = sprite->GetRect();
            // A 200x100 rectangle at 100 pixels per unit becomes 2x1 units; the lower limit avoids
            // division by zero.
            size = glm::vec2(r.width, r.height) / std::max(sprite->PixelsPerUnit(), 1e-3f);
            pivot = sprite->Pivot();
            uvMin = {r.x / t.Width(), r.y / t.Height()};
            uvMax = {r.XMax() / t.Width(), r.YMax() / t.Height()};
            texture = textures_.Upload(t);
        }
        if (s->flipX)
            std::swap(uvMin.x, uvMax.x);
        if (s->flipY)
            std::swap(uvMin.y, uvMax.y);
        const glm::mat4 m = s->GetTransform().LocalToWorldMatrix();
        // Maps a corner given in 0..1 to world space around the pivot: with width 2 and pivot 0.5,
        // x = 0 lands at -1 and x = 1 at +1 before the transform.
        auto at = [&](float x, float y) {
            return glm::vec3(m * glm::vec4((x - pivot.x) * size.x, (y - pivot.y) * size.y, 0, 1));
        };
        batch_.SetTexture(texture);
        batch_.Quad(
            {at(0, 0), at(1, 0), at(1, 1), at(0, 1)},
            {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}},
            s->color);
    }
    batch_.Flush();
}

// Does not read individual particles: the runtime supplies only a count and a time, and position,
// size and colour are computed from hashes of the system's and the particle's numbers. At most 48
// are shown per system.
void WorldPainter::DrawParticles(const Camera& camera, const glm::mat4& viewProjection) {
    constexpr std::size_t kMaxShown = 48;
    const std::vector<ParticleSystemComponent*> systems = LiveComponents<ParticleSystemComponent>();
    if (systems.empty()) {
        return;
    }
    const glm::vec3 right = camera.GetTransform().Right();
    const glm::vec3 up = camera.GetTransform().Up();
    batch_.Begin(shaders_.Sprite(), viewProjection);
    batch_.SetTexture(textures_.White());
    std::uint32_t seed = 1;
    for (ParticleSystemComponent* system : systems) {
        // Counted before the skip, so a system that is dead or culled does not change the pattern
        // of those after it.
        ++seed;
        if (!system->IsAlive() || Culled(camera, system->GetGameObject())) {
            continue;
        }
        ParticleSystem& runtime = system->Runtime();
        const std::size_t count = std::min(runtime.ParticleCount(), kMaxShown);
        const glm::vec3 centre = system->GetTransform().Position();
        const float lifetime = std::max(system->startLifetime, 0.05f);
        const float t = static_cast<float>(runtime.Time());
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t n = seed * 7919U + static_cast<std::uint32_t>(i) * 104729U;
            // The hash staggers the particles and fmod makes them loop: at time 1.5 with lifetime
            // 1 and hash 0.7, the sum 2.2 wraps to an age of 0.2.
            const float age = std::fmod(t / lifetime + Hash(n), 1.0f);
            const float angle = Hash(n + 1) * 6.2831853f;
            // Over one life a particle moves out from 0.2 to 0.8, rises, shrinks to half its size
            // and fades out, so its jump back to the start is not seen.
            const float spread = 0.2f + 0.6f * age;
            const glm::vec3 p = centre + glm::vec3(std::cos(angle) * spread, 0.3f + age * 0.8f,
                                                   std::sin(angle) * spread);
            const float half = 0.08f * (1.0f - 0.5f * age);
            const glm::vec4 colour{1.0f, 0.9f - 0.4f * Hash(n + 2), 0.5f, 1.0f - age};
            batch_.Quad({p - right * half - up * half, p + right * half - up * half,
                         p + right * half + up * half, p - right * half + up * half},
                        {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, colour);
        }
    }
    batch_.Flush();
}

}  // namespace engine
