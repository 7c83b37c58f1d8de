/*
 * Moves the battle camera through independent subscriptions that start in Start. Noise sways the
 * camera about the local position stored in Awake, and a late update shifts the background by the
 * rig's position. Each character put into tracingChara adds a delayed follow that eases the rig
 * and a watch that tweens the orthographic size on scrum changes. The subscriptions are tied to
 * this component, and the per-character ones also end when that character is destroyed.
 */
#include "game/battle/presentation/CameraController.h"

#include "game/battle/character/Character2.h"

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/rx/Rx.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

constexpr float kZoomAmount = 2.0f;
constexpr float kZoomInSeconds = 0.6f;
constexpr float kZoomOutSeconds = 0.3f;

// A fixed lattice hash, so the sway is the same on every run.
std::uint32_t Hash(int x, int y) {
    // The casts to unsigned make negative lattice coordinates valid and let the multiplications
    // wrap by defined rules.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(y) * 0xd8163841u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float Gradient(int ix, int iy, float dx, float dy) {
    // Eight unit directions around the circle.
    static constexpr std::array<std::array<float, 2>, 8> kDirs{{{1.0f, 0.0f},
                                                                {0.7071f, 0.7071f},
                                                                {0.0f, 1.0f},
                                                                {-0.7071f, 0.7071f},
                                                                {-1.0f, 0.0f},
                                                                {-0.7071f, -0.7071f},
                                                                {0.0f, -1.0f},
                                                                {0.7071f, -0.7071f}}};
    // The low three bits of the hash pick one of the eight directions; the result is the dot
    // product with the offset from that corner.
    const auto& g = kDirs[Hash(ix, iy) & 7u];
    return g[0] * dx + g[1] * dy;
}

// The quintic smoothstep: 0 at 0, 0.5 at 0.5 and 1 at 1, with flat slopes at both ends so that
// neighbouring cells join without a visible kink.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

float CameraController::SwayNoise(float x, float y) {
    // Floor, not a plain cast, so that negative inputs also leave a fraction from 0 up to 1.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = Fade(dx);
    const float v = Fade(dy);
    const float a = Gradient(ix, iy, dx, dy);
    const float b = Gradient(ix + 1, iy, dx - 1.0f, dy);
    const float c = Gradient(ix, iy + 1, dx, dy - 1.0f);
    const float d = Gradient(ix + 1, iy + 1, dx - 1.0f, dy - 1.0f);
    // Blends the lower pair and the upper pair of corners by u, then the two results by v. On a
    // lattice point the gradients contribute 0, so the noise returns 0.5 there.
    const float n = (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
    // With unit gradients the lattice noise stays within about ±0.71.
    return std::clamp(0.5f + n * 0.7f, 0.0f, 1.0f);
}

void CameraController::Awake() {
    SceneSingleton<CameraController>::Awake();
    if (engine::Camera* camera = mainCamera.Get()) {
        // The sway adds to this stored position rather than to the current one, so it cannot
        // wander off.
        cameraBasePosition = camera->GetTransform().LocalPosition();
    }
}

void CameraController::Start() {
    Sway();
    ParallaxBackground();
    tracingChara.AsObservable()
        .Subscribe([this](const engine::Ref<Character2>& chara) {
            // An empty reference starts no watch, and it does not stop those already running.
            if (Character2* c = chara.Get()) {
                FollowCharacter(*c);
                ZoomOnScrum(*c);
            }
        })
        .AddTo(*this);
}

void CameraController::Sway() {
    engine::Rx::EveryUpdate()
        .Subscribe([this](const std::int64_t&) {
            engine::Camera* camera = mainCamera.Get();
            if (!camera) {
                return;
            }
            const float t = static_cast<float>(engine::Time::TimeSinceStart());
            // Subtracting 0.5 centres the noise on zero, so an amount of 0.5 moves the camera by
            // at most 0.25 either way. The y sway reads the noise 100 units further along, so the
            // two axes do not move in step.
            const float x = (SwayNoise(0.0f, t * swaySpeed) - 0.5f) * baseSwayAmount;
            const float y = (SwayNoise(0.0f, t * swaySpeed + 100.0f) - 0.5f) * baseSwayAmount;
            camera->GetTransform().SetLocalPosition(
                {cameraBasePosition.x + x, cameraBasePosition.y + y, cameraBasePosition.z});
        })
        .AddTo(*this);
}

void CameraController::ParallaxBackground() {
    if (engine::GameObject* bg = distantBg.Get()) {
        bgStartPosition = bg->GetTransform().Position();
    }
    // Run in the late update, so the background uses the rig position that this frame's follow has
    // already written.
    engine::Rx::EveryLateUpdate()
        .Subscribe([this](const std::int64_t&) {
            engine::GameObject* rig = cameraMoveOffset.Get();
            engine::GameObject* bg = distantBg.Get();
            if (!rig || !bg) {
                return;
            }
            const glm::vec3 r = rig->GetTransform().Position();
            // With a factor of 0.1, a rig at x = 3 shifts the background by 0.3 from its start;
            // its depth stays fixed.
            bg->GetTransform().SetPosition({bgStartPosition.x + r.x * bgFollowFactor.x,
                                            bgStartPosition.y + r.y * bgFollowFactor.y,
                                            bgStartPosition.z});
        })
        .AddTo(*this);
}

glm::vec2 CameraController::FollowTarget(const glm::vec3& charaWorld) const {
    // World depth becomes the rig's height. Just x is limited: with a factor of 1 and a limit of
    // 9.24, a character at x = 12 gives 9.24. The limit must not be negative, or the clamp's
    // bounds would cross.
    return {std::clamp(charaWorld.x * followFactor.x, -followLimitX, followLimitX),
            charaWorld.z * followFactor.y};
}

void CameraController::FollowCharacter(Character2& chara) {
    engine::Ref<Character2> target(&chara);
    const engine::Observable<engine::Unit> charaGone = chara.GetLifetime().OnDestroyAsObservable();
    engine::Rx::Timer(followDelayTime)
        .TakeUntil(charaGone)
        .Subscribe([this, target, charaGone](const std::int64_t&) {
            // This inner loop needs its own TakeUntil, because the timer's subscription has done
            // its part once the delay is over.
            engine::Rx::EveryUpdate()
                .TakeUntil(charaGone)
                .Subscribe([this, target](const std::int64_t&) {
                    engine::GameObject* rig = cameraMoveOffset.Get();
                    Character2* c = target.Get();
                    if (!rig || !c) {
                        return;
                    }
                    engine::Transform& t = rig->GetTransform();
                    const glm::vec3 now = t.LocalPosition();
                    const glm::vec2 aim = FollowTarget(c->GetTransform().Position());
                    // The share of the remaining distance covered this frame: speed 3 at a 1/60 s
                    // step gives 0.05. The cap at 1 keeps a long frame from overshooting the
                    // target.
                    const float k = std::min(followSpeed * engine::Time::DeltaTime(), 1.0f);
                    t.SetLocalPosition(now + (glm::vec3(aim.x, aim.y, now.z) - now) * k);
                })
                .AddTo(*this);
        })
        .AddTo(*this);
}

void CameraController::ZoomOnScrum(Character2& chara) {
    engine::Camera* camera = mainCamera.Get();
    if (!camera) {
        return;
    }
    // Both ends of the zoom are fixed from the size at the moment the character is set, so
    // repeated scrums do not add up.
    const float base = camera->orthographicSize;
    const float zoomed = base - kZoomAmount;
    engine::Ref<engine::Camera> cam(camera);
    auto write = [cam](float size) {
        if (engine::Camera* c = cam.Get()) {
            c->orthographicSize = size;
        }
    };
    // Each tween runs from its fixed start and is never stopped by the next one: while two run,
    // both write, and the one that ends last leaves its end value.
    chara.onScrum.AsObservable()
        .TakeUntil(chara.GetLifetime().OnDestroyAsObservable())
        .Subscribe([cam, write, base, zoomed](const bool& entered) {
            auto tween = entered ? engine::Tweens::Value(base, zoomed, kZoomInSeconds, write)
                                 : engine::Tweens::Value(zoomed, base, kZoomOutSeconds, write);
            tween->SetEase(engine::Ease::OutCubic);
            // Ties the tween to the camera's existence, so it does not run on after the camera is
            // gone.
            tween->SetLink([cam] { return static_cast<bool>(cam); });
        })
        .AddTo(*this);
}

}  // namespace game
