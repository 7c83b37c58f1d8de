#pragma once

#include "engine/core/Component.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Rect.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class RenderTexture;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// Extra images a camera is asked to produce for effects.
enum DepthTextureMode : int { kDepthTextureNone = 0, kDepthTexture = 1, kDepthNormalsTexture = 2 };

// A view of the scene. It looks along its transform's forward (+Z) with up +Y. Screen points
// are pixels from the bottom left of its target (the screen, or its target texture), limited
// to its viewport rect; their z is the distance in world units along the camera's forward.
class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport: x, y, width, height in 0..1
    float depth = 0.0f;                      // drawing order, lowest first
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = -1;
    int depthTextureMode = kDepthTextureNone;
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera tagged "MainCamera"; none when there is none.
    static Camera* Main();
    // Enabled cameras on active objects, by depth (then by the order they were enabled).
    static std::vector<Camera*> AllCameras();

    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // For a device backend: right-handed view space looking down -Z, and a GL clip projection.
    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec2 ScreenToViewportPoint(const glm::vec2& screen) const;
    glm::vec2 ViewportToScreenPoint(const glm::vec2& viewport) const;
    // From the near plane through the screen point: parallel rays for an orthographic camera.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    // Draws this camera now into its target (the backend's RenderCamera).
    void Render();

    void AddCommandBuffer(CameraEvent when, std::shared_ptr<CommandBuffer> buffer);
    void RemoveCommandBuffer(CameraEvent when, const std::shared_ptr<CommandBuffer>& buffer);
    void RemoveCommandBuffers(CameraEvent when);
    std::vector<std::shared_ptr<CommandBuffer>> GetCommandBuffers(CameraEvent when) const;

    // A per-camera image effect: called after the camera drew, with its image and the target
    // to write the result to (none: the camera's own target). Effects run in the order added.
    using ImageEffect = std::function<void(RenderTexture& source, RenderTexture* destination)>;
    int AddImageEffect(ImageEffect effect);
    void RemoveImageEffect(int id);
    const std::vector<std::pair<int, ImageEffect>>& ImageEffects() const { return effects_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    // Camera-space point (x right, y up, z forward) of a viewport point at depth z.
    glm::vec3 ViewportToLocal(const glm::vec3& viewport) const;

    std::vector<std::pair<CameraEvent, std::shared_ptr<CommandBuffer>>> buffers_;
    std::vector<std::pair<int, ImageEffect>> effects_;
    int nextEffectId_ = 1;
};

}  // namespace engine
