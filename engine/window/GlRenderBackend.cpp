/*
 * Draws a frame by clearing the screen target, rendering the cameras into their targets, painting
 * the canvases on top and handing the result to the present callback. A camera's own drawing is
 * surrounded by its command buffers, and its image effects pass the picture from one intermediate
 * target to the next. Command buffers end up in Blit, which draws a full-screen triangle with the
 * material's program. Blit changes the bound framebuffer, viewport, depth test, blending and
 * scissor without restoring them, so code that draws after it sets up its own state.
 */
#include "engine/window/GlRenderBackend.h"

#include "engine/core/Screen.h"
#include "engine/data/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A missing or unusable font costs only the text: both cases log a warning and return null, and
// the backend runs on without a text renderer.
std::unique_ptr<TextRenderer> OpenText(const std::optional<std::filesystem::path>& font) {
    if (!font) {
        Debug::LogWarning("no font with Japanese glyphs found; texts are not drawn");
        return nullptr;
    }
    try {
        return std::make_unique<TextRenderer>(*font);
    } catch (const std::exception& e) {
        Debug::LogWarning("texts are not drawn: {0}", e.what());
        return nullptr;
    }
}

void ClearByFlags(const Camera& camera) {
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            const glm::vec4 c = camera.backgroundColor;
            glClearColor(c.x, c.y, c.z, c.w);
            // glClear obeys the depth mask, so depth would keep its old values if an earlier draw
            // had left depth writes off.
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

}  // namespace

// The painters take references to the other members and the raw text pointer, so those members
// must stay declared before world_ and ui_ in the class. The text pointer is null when OpenText
// gave up.
GlRenderBackend::GlRenderBackend(Present present, const std::optional<std::filesystem::path>& font)
    : present_(std::move(present)),
      text_(OpenText(font)),
      world_(shaders_, meshes_, batch_, textures_, sprites_),
      ui_(batch_, shaders_.Sprite(), textures_, targets_, sprites_, text_.get()) {
    glGenVertexArrays(1, &emptyVertexArray_);
}

GlRenderBackend::~GlRenderBackend() {
    glDeleteVertexArrays(1, &emptyVertexArray_);
}

void GlRenderBackend::CreateTarget(RenderTexture& target) {
    targets_.For(target);
}

void GlRenderBackend::ReleaseTarget(RenderTexture& target) {
    targets_.Release(target);
}

void GlRenderBackend::Bind(const GlTarget& target, const Rect& viewport) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    // The origin rounds down and the size to the nearest pixel: x 10.7 with width 99.6 becomes 10
    // and 100.
    const int x = static_cast<int>(std::floor(viewport.x));
    const int y = static_cast<int>(std::floor(viewport.y));
    const int w = static_cast<int>(std::lround(viewport.width));
    const int h = static_cast<int>(std::lround(viewport.height));
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
}

// Runs the camera's buffers for one event. Each buffer starts at the camera's target;
// SetRenderTarget moves that default for the commands after it in the same buffer. A blit with a
// target of its own uses that one and leaves the default alone, and other commands without a
// source are passed over.
void GlRenderBackend::RunBuffers(Camera& camera, int when, RenderTexture* cameraTarget) {
    for (const auto& buffer : camera.GetCommandBuffers(static_cast<CameraEvent>(when))) {
        RenderTexture* current = cameraTarget;
        for (const auto& command : buffer->Commands()) {
            if (command.kind == CommandBuffer::Command::Kind::SetRenderTarget) {
                current = command.target.get();
            } else if (command.source) {
                Blit(*command.source, command.target ? command.target.get() : current,
                     command.material.get(), command.pass);
            }
        }
    }
}

void GlRenderBackend::DrawCamera(Camera& camera, GlTarget& out, const Rect& viewport,
                                 RenderTexture* current) {
    Bind(out, viewport);
    // glClear ignores the viewport, so the scissor box set by Bind is what keeps the clear inside
    // this camera's rectangle.
    glEnable(GL_SCISSOR_TEST);
    ClearByFlags(camera);
    glDisable(GL_SCISSOR_TEST);
    RunBuffers(camera, static_cast<int>(CameraEvent::BeforeForwardOpaque), current);
    // Blits in the buffers may have bound another framebuffer and viewport, so both are set again
    // before the world is drawn.
    Bind(out, viewport);
    world_.Draw(camera);
    RunBuffers(camera, static_cast<int>(CameraEvent::BeforeImageEffects), current);
}

void GlRenderBackend::RenderCamera(Camera& camera) {
    // Kept and put back at the end, so a camera rendered from within another's effects or buffers
    // leaves the outer one current. Blit takes its clip planes from drawing_.
    const Camera* outer = drawing_;
    drawing_ = &camera;
    RenderTexture* target = camera.targetTexture.get();
    if (target) {
        target->Create();
    }
    const auto& effects = camera.ImageEffects();
    if (effects.empty()) {
        DrawCamera(camera, targets_.Of(target), camera.PixelRect(), target);
    } else {
        // The camera's image goes to an intermediate target (with depth, for effects that
        // read it) that the effects read in turn; the last one writes the camera's target.
        const int w = std::max(1, camera.PixelWidth());
        const int h = std::max(1, camera.PixelHeight());
        auto image = std::make_shared<RenderTexture>(w, h, 24);
        image->Create();
        DrawCamera(camera, targets_.For(*image),
                   Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, image.get());
        // With three effects the picture goes image to A, A to B, B to the camera's target. The
        // source must stay alive during the call, so image moves on to next only afterwards.
        for (std::size_t i = 0; i < effects.size(); ++i) {
            const bool last = i + 1 == effects.size();
            auto next = last ? nullptr : std::make_shared<RenderTexture>(w, h, 24);
            effects[i].second(*image, last ? target : next.get());
            if (!last) {
                image = next;
            }
        }
    }
    RunBuffers(camera, static_cast<int>(CameraEvent::AfterEverything), target);
    drawing_ = outer;
}

void GlRenderBackend::RenderFrame() {
    GlTarget& screen = targets_.Screen();
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    glViewport(0, 0, screen.width, screen.height);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* camera : Camera::AllCameras()) {
        RenderCamera(*camera);
    }
    // Asked for again, since Screen() rebuilds the target if the screen size changed while the
    // cameras drew.
    GlTarget& after = targets_.Screen();
    glBindFramebuffer(GL_FRAMEBUFFER, after.framebuffer);
    glViewport(0, 0, after.width, after.height);
    ui_.DrawCanvases();
    if (present_) {
        present_(after);
    }
    ++frames_;
    if (text_) {
        text_->EndFrame();
    }
    if (frames_ % 300 == 0) {
        meshes_.Prune();
    }
}

void GlRenderBackend::Blit(const Texture& source, RenderTexture* target, const Material* material,
                           int pass) {
    GLuint sourceColour = 0;
    GLuint sourceDepth = 0;
    GlTarget copy;
    if (auto* rt = dynamic_cast<const RenderTexture*>(&source)) {
        // Create and For need a non-const texture, though the source's pixels are only read here.
        auto& mutableRt = const_cast<RenderTexture&>(*rt);
        mutableRt.Create();
        const GlTarget& from = targets_.For(mutableRt);
        sourceColour = from.color;
        sourceDepth = from.depth;
        if (target == rt) {
            // Reading and writing one texture: read a copy.
            copy = GlTargets::Make(from.width, from.height, false);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy.framebuffer);
            glBlitFramebuffer(0, 0, from.width, from.height, 0, 0, from.width, from.height,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            sourceColour = copy.color;
        }
    } else {
        sourceColour = textures_.Upload(source);
    }
    if (target) {
        target->Create();
    }
    GlTarget& out = targets_.Of(target);
    glBindFramebuffer(GL_FRAMEBUFFER, out.framebuffer);
    glViewport(0, 0, out.width, out.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);

    GlProgram& program = material ? shaders_.ForBlit(material->ShaderName()) : shaders_.Copy();
    program.Use();
    const float sw = static_cast<float>(std::max(source.Width(), 1));
    const float sh = static_cast<float>(std::max(source.Height(), 1));
    program.Set("_MainTex", 0);
    program.Set("_MainTex_TexelSize", glm::vec4(1.0f / sw, 1.0f / sh, sw, sh));
    // A negative pass counts as pass 0.
    program.Set("uPass", std::max(pass, 0));
    if (material) {
        // Values go in by name. Those the program does not declare are ignored, and Set converts
        // between int and float where the uniform's type differs.
        for (const auto& [name, v] : material->Ints())
            program.Set(name, v);
        for (const auto& [name, v] : material->Floats())
            program.Set(name, v);
        for (const auto& [name, v] : material->Colors())
            program.Set(name, v);
        for (const auto& [name, v] : material->Vectors())
            program.Set(name, v);
    }
    // These factors let a shader turn a depth value z into a distance as 1 / (zx / f * z + zy /
    // f). With n = 0.3 and f = 1000, z = 0 gives 0.3 and z = 1 gives 1000. The lower bounds keep n
    // above zero and f beyond n, so the divisions hold; without a current camera the fixed pair is
    // used.
    const float n = drawing_ ? std::max(drawing_->nearClipPlane, 1e-4f) : 0.3f;
    const float f = drawing_ ? std::max(drawing_->farClipPlane, n * 1.001f) : 1000.0f;
    const float zx = 1.0f - f / n;
    const float zy = f / n;
    program.Set("_ZBufferParams", glm::vec4(zx, zy, zx / f, zy / f));
    program.Set("uHasDepth", sourceDepth ? 1 : 0);
    glActiveTexture(GL_TEXTURE1);
    // The sampler gets a real texture even without depth; uHasDepth tells the shader not to use
    // it.
    glBindTexture(GL_TEXTURE_2D, sourceDepth ? sourceDepth : textures_.White());
    program.Set("_CameraDepthTexture", 1);
    // Unit 0 is selected last, so it is also the active unit after the blit.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sourceColour);
    // A core context draws only with a vertex array bound, even though this vertex shader reads no
    // attributes.
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    if (copy.framebuffer) {
        GlTargets::Free(copy);
    }
}

std::vector<Color32> GlRenderBackend::ReadPixels(const RenderTexture* source, const RectInt& area) {
    std::vector<Color32> out;
    if (area.width <= 0 || area.height <= 0) {
        return out;
    }
    // Pixels of the area that lie outside the source keep this opaque black.
    out.assign(static_cast<std::size_t>(area.width) * area.height, Color32{0, 0, 0, 255});
    auto* rt = const_cast<RenderTexture*>(source);
    if (rt) {
        rt->Create();
    }
    const GlTarget& from = targets_.Of(rt);
    const int x0 = std::max(area.x, 0);
    const int y0 = std::max(area.y, 0);
    const int x1 = std::min(area.x + area.width, from.width);
    const int y1 = std::min(area.y + area.height, from.height);
    if (x1 <= x0 || y1 <= y0) {
        return out;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, area.width);
    // Points at the first pixel inside the source. For an area at x = -2, y = 0, 4 wide and 2
    // high, x0 is 0 and the offset is 2; GL writes two pixels per row, and the row length of 4
    // skips the rest.
    Color32* first =
        out.data() + static_cast<std::size_t>(y0 - area.y) * area.width + (x0 - area.x);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, first);
    // The row length is context state and would skew later reads if it stayed set.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return out;
}

}  // namespace engine
