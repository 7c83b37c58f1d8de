/*
 * Checks how a camera maps world points to pixels and back, and how the main camera is chosen.
 * Each test builds cameras on a 1280 by 720 screen and compares projected points with values
 * worked out by hand, with a round trip, or with the raw matrices. Screen points carry the depth
 * in front of the camera as z, which is what lets them be turned back into world points.
 */
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

class CameraTest : public ::testing::Test {
protected:
    // The resolution is shared state that the expected pixel values depend on, so it is fixed
    // before each test and reset afterwards.
    void SetUp() override { Screen::SetResolution(1280, 720); }
    void TearDown() override { Screen::Reset(); }

    Camera* NewCamera(bool orthographic, glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f)) {
        auto* object = GameObject::Create("Camera");
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetEulerAngles(euler);
        auto* camera = object->AddComponent<Camera>();
        camera->orthographic = orthographic;
        return camera;
    }

    Engine engine_;
};

TEST_F(CameraTest, KnownPointsLandWhereTheProjectionPutsThem) {
    auto* ortho = NewCamera(true, {0, 0, -10});
    // The camera stands at z = -10, so the origin is 10 units in front of it, and that depth comes
    // back as z.
    ExpectNear(ortho->WorldToScreenPoint({0, 0, 0}), {640, 360, 10}, 1e-3f, "centre");
    // orthographicSize is half the height; the width follows the aspect.
    ExpectNear(ortho->WorldToScreenPoint({5 * 1280.0f / 720.0f, 5, 3}), {1280, 720, 13}, 1e-2f,
               "corner");

    auto* persp = NewCamera(false, {0, 0, -10});
    persp->fieldOfView = 90.0f;  // tan(45°) = 1: at depth 10 the half height is 10
    ExpectNear(persp->WorldToScreenPoint({0, 10, 0}), {640, 720, 10}, 1e-2f, "top edge");
    // At z = -5 the depth is 5, so the visible half height is 5 too and y = 5 meets the same top
    // edge.
    ExpectNear(persp->WorldToScreenPoint({0, 5, -5}), {640, 720, 5}, 1e-2f, "nearer, same edge");
}

TEST_F(CameraTest, ScreenWorldAndRayRoundTripsForBothProjections) {
    struct Case {
        const char* name;
        bool orthographic;
        glm::vec3 position;
        glm::vec3 euler;
    };
    const Case cases[] = {
        {"ortho straight", true, {0, 0, -10}, {0, 0, 0}},
        {"ortho tilted", true, {3, 12, -8}, {50, 20, 0}},
        {"persp straight", false, {0, 1, -10}, {0, 0, 0}},
        {"persp yawed and pitched", false, {-4, 9, 6}, {35, -120, 0}},
    };
    const glm::vec3 points[] = {{0, 0, 0}, {1.5f, -0.5f, 2}, {-2, 1, 0.5f}};
    for (const auto& c : cases) {
        auto* camera = NewCamera(c.orthographic, c.position, c.euler);
        for (const auto& p : points) {
            const glm::vec3 screen = camera->WorldToScreenPoint(p);
            ExpectNear(camera->ScreenToWorldPoint(screen), p, 1e-3f, c.name);

            const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
            // Unit length matters to the next step: the dot product is the distance along the ray
            // only for a normalised direction.
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f) << c.name;
            // The ray from that screen point passes through the world point.
            const float t = glm::dot(p - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(t), p, 2e-3f, c.name);
            if (c.orthographic) {
                // Orthographic rays are parallel, so the direction is the camera's forward axis
                // wherever the pixel lies.
                ExpectNear(ray.direction, camera->GetTransform().Forward(), 1e-5f, c.name);
            }
        }
        camera->GetGameObject().Destroy();
    }
}

TEST_F(CameraTest, ViewportRectAndTargetTextureDecideThePixelSpace) {
    auto* camera = NewCamera(true, {0, 0, -10});
    camera->rect = {0.5f, 0.0f, 0.5f, 1.0f};  // right half of the screen
    // Half of 1280 is 640 pixels. The view starts at x = 640, so its centre lies at 640 + 320 =
    // 960: screen points count from the screen's edge, not the view's.
    EXPECT_EQ(camera->PixelWidth(), 640);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 0}).x, 960.0f, 1e-3f);
    EXPECT_NEAR(camera->Aspect(), 640.0f / 720.0f, 1e-6f);

    camera->rect = {0, 0, 1, 1};
    camera->targetTexture = std::make_shared<RenderTexture>(200, 100, 24);
    // With a target texture the pixel space is the texture's, so the centre is (100, 50) whatever
    // the screen size.
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {100, 50, 10}, 1e-3f, "texture centre");
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    auto* other = NewCamera(false, {0, 0, 0});
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* main = NewCamera(false, {0, 0, 0});
    main->GetGameObject().SetTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::Main(), main);
    main->depth = -1;
    // The list is ordered by depth, lowest first; main was created second and moves to the front
    // through its depth of -1.
    EXPECT_EQ(Camera::AllCameras().front(), main);

    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{other});
    main->SetEnabled(true);
    main->GetGameObject().Destroy();
    // The destroyed camera is looked up after a frame has passed, not straight after Destroy.
    engine_.Step(0.016f);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, MatricesForADeviceBackendAgreeWithTheScreenMapping) {
    for (bool orthographic : {true, false}) {
        auto* camera = NewCamera(orthographic, {2, 3, -7}, {20, 30, 0});
        const glm::vec3 p(1, -1, 4);
        const glm::vec4 clip =
            camera->ProjectionMatrix() * camera->WorldToCameraMatrix() * glm::vec4(p, 1);
        const glm::vec2 ndc(clip.x / clip.w, clip.y / clip.w);
        const glm::vec3 screen = camera->WorldToScreenPoint(p);
        // Normalised coordinates run from -1 to 1, so adding 1 and multiplying by half the screen
        // size gives pixels: 0 maps to 640 across and 360 up.
        EXPECT_NEAR((ndc.x + 1) * 640, screen.x, 1e-2f) << orthographic;
        EXPECT_NEAR((ndc.y + 1) * 360, screen.y, 1e-2f) << orthographic;
        camera->GetGameObject().Destroy();
    }
}

}  // namespace
}  // namespace engine
