/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * World points go through the camera's local space, where z is the distance forward, to a 0..1
 * viewport and then to pixels through PixelRect; the reverse path undoes those steps. A camera
 * also stores command buffers and image effects for use when it is drawn, and hands the drawing
 * itself to the graphics backend.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {
namespace {

// Holds raw pointers in enabling order; OnDisable must run before a camera is destroyed, or its
// pointer would dangle here.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> list;
    return list;
}

}  // namespace

// Searches in enabling order; depth plays no part.
Camera* Camera::Main() {
    for (Camera* c : LiveCameras()) {
        if (c->GetGameObject().Tag() == kMainCameraTag) {
            return c;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    // Sorting a copy leaves the enabling order that Main relies on untouched.
    std::vector<Camera*> out = LiveCameras();
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::OnEnable() {
    LiveCameras().push_back(this);
    // Enabling a camera is what asks for frames to be drawn by the current engine.
    Graphics::AttachToEngine();
}

void Camera::OnDisable() {
    auto& list = LiveCameras();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Rect Camera::PixelRect() const {
    const float w = targetTexture ? static_cast<float>(targetTexture->Width())
                                  : static_cast<float>(Screen::Width());
    const float h = targetTexture ? static_cast<float>(targetTexture->Height())
                                  : static_cast<float>(Screen::Height());
    // Clamps the edges rather than the size, so a rect partly off the target is cut. On an 800x600
    // target, x 0.5 with width 1 gives edges 0.5 and 1, a rect 400 pixels wide starting at 400.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f);
    const float y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::PixelWidth() const {
    return static_cast<int>(PixelRect().width + 0.5f);
}

int Camera::PixelHeight() const {
    return static_cast<int>(PixelRect().height + 0.5f);
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    // An empty rect yields 1, avoiding a division by zero in the projection code.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    const glm::mat4 rigid =
        glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // Flips z after the inverse transform: a point 5 units ahead gets view z -5, as GL expects.
    // The transform's scale is left out.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(rigid);
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize;
        const float w = h * Aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

// Returns the signed forward distance in z, so a negative z marks a point behind the camera, where
// perspective x and y come out mirrored. Orthographic example: with size 5, local y 2.5 gives ndc
// 0.5 and viewport y 0.75.
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform& t = GetTransform();
    const glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    glm::vec2 ndc;
    if (orthographic) {
        ndc = {local.x / (orthographicSize * Aspect()), local.y / orthographicSize};
    } else {
        const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
        // Guards only the division; the returned z is still the real local.z.
        const float z = std::abs(local.z) > 1e-7f ? local.z : 1e-7f;
        ndc = {local.x / (z * tanHalf * Aspect()), local.y / (z * tanHalf)};
    }
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, local.z};
}

glm::vec3 Camera::ViewportToLocal(const glm::vec3& viewport) const {
    const glm::vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    if (orthographic) {
        return {ndc.x * orthographicSize * Aspect(), ndc.y * orthographicSize, viewport.z};
    }
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // The visible area grows with distance, so x and y scale with viewport.z. A perspective point
    // at z 0 therefore collapses onto the camera's position.
    return {ndc.x * tanHalf * Aspect() * viewport.z, ndc.y * tanHalf * viewport.z, viewport.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * ViewportToLocal(viewport);
}

glm::vec2 Camera::ScreenToViewportPoint(const glm::vec2& screen) const {
    const Rect r = PixelRect();
    // A rect without width or height maps to 0 on that axis instead of dividing by zero.
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f,
            r.height > 0 ? (screen.y - r.y) / r.height : 0.0f};
}

glm::vec2 Camera::ViewportToScreenPoint(const glm::vec2& viewport) const {
    const Rect r = PixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return glm::vec3(ViewportToScreenPoint({v.x, v.y}), v.z);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(glm::vec3(ScreenToViewportPoint({screen.x, screen.y}), screen.z));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const Transform& t = GetTransform();
    Ray ray;
    ray.origin = ViewportToWorldPoint(glm::vec3(viewport, nearClipPlane));
    // Perspective rays fan out from the camera's position through the near-plane point, so
    // nearClipPlane must not be 0 here.
    ray.direction = orthographic ? t.Forward() : glm::normalize(ray.origin - t.Position());
    return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Render() {
    Graphics::Backend().RenderCamera(*this);
}

void Camera::AddCommandBuffer(CameraEvent when, std::shared_ptr<CommandBuffer> buffer) {
    if (buffer) {
        buffers_.emplace_back(when, std::move(buffer));
    }
}

void Camera::RemoveCommandBuffer(CameraEvent when, const std::shared_ptr<CommandBuffer>& buffer) {
    // Both event and buffer must match: duplicates at this event all go, while the same buffer at
    // another event stays.
    std::erase_if(buffers_, [&](const auto& b) { return b.first == when && b.second == buffer; });
}

void Camera::RemoveCommandBuffers(CameraEvent when) {
    std::erase_if(buffers_, [&](const auto& b) { return b.first == when; });
}

std::vector<std::shared_ptr<CommandBuffer>> Camera::GetCommandBuffers(CameraEvent when) const {
    std::vector<std::shared_ptr<CommandBuffer>> out;
    for (const auto& [event, buffer] : buffers_) {
        if (event == when) {
            out.push_back(buffer);
        }
    }
    return out;
}

int Camera::AddImageEffect(ImageEffect effect) {
    // Ids count up from 1, which lets PostProcessLayer use 0 for "not registered".
    const int id = nextEffectId_++;
    effects_.emplace_back(id, std::move(effect));
    return id;
}

void Camera::RemoveImageEffect(int id) {
    std::erase_if(effects_, [id](const auto& e) { return e.first == id; });
}

}  // namespace engine
