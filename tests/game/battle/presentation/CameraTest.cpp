// The battle camera on the own character: the rig follows it within ±9.24 across, and the zoom
// on its scrums runs each tween from its fixed start, the one that ends last leaving its value.
#include "tests/game/battle/FightFixture.h"

#include "game/battle/presentation/CameraController.h"

#include "engine/render/Camera.h"

namespace game::testing {
namespace {

class CameraTest : public FightFixture {
protected:
    void SetUp() override {
        FightFixture::SetUp();
        MakeFightScene();
        engine::GameObject* rig = engine::GameObject::Create("CameraRig");
        engine::GameObject* lens = engine::GameObject::Create("Main Camera");
        lens->GetTransform().SetParent(&rig->GetTransform(), false);
        auto* camera = lens->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = kBase;
        controller = rig->AddComponent<CameraController>();
        controller->mainCamera = camera;
        controller->cameraMoveOffset = rig;
        controller->followDelayTime = 0.0f;
        controller->followSpeed = 1000.0f;  // at the target within a frame
        Step();
    }
    float Size() const { return controller->mainCamera->orthographicSize; }
    float RigX() const { return controller->cameraMoveOffset->GetTransform().LocalPosition().x; }

    static constexpr float kBase = 6.0f;
    CameraController* controller = nullptr;
};

TEST_F(CameraTest, TheRigFollowsTheTracedCharacterWithinItsLimitAcross) {
    Character2* c = SpawnFighter({0, 0, 0}, true);
    controller->tracingChara.SetValue(engine::Ref<Character2>(c));
    const struct {
        float x;
        float rigX;
    } cases[] = {{3.0f, 3.0f}, {20.0f, 9.24f}, {-30.0f, -9.24f}, {9.24f, 9.24f}, {-2.0f, -2.0f}};
    for (const auto& k : cases) {
        c->navMeshAgent->SetEnabled(false);  // stands where it is put, on or off the mesh
        c->GetTransform().SetPosition({k.x, 0.0f, 1.0f});
        Step(2);
        EXPECT_NEAR(RigX(), k.rigX, 1e-3f) << k.x;
    }
}

TEST_F(CameraTest, AScrumLeftAtOnceKeepsTheZoomOfTheTweenThatEndsLast) {
    Character2* c = SpawnFighter({0, 0, 0}, true);
    controller->tracingChara.SetValue(engine::Ref<Character2>(c));
    Step();
    // In, then out 0.1 s later: the zoom-out starts at the zoomed size and ends first; the
    // zoom-in, ending at 0.6 s, leaves the zoomed size.
    c->onScrum.OnNext(true);
    Run(0.1f);
    const float now = Size();
    ASSERT_LT(now, kBase);
    c->onScrum.OnNext(false);
    Step();
    // From the zoomed size, not from where the zoom-in had got to, so below that.
    EXPECT_LT(Size(), now);
    Run(0.7f);
    EXPECT_FLOAT_EQ(Size(), kBase - 2.0f);

    // Out after the zoom-in has ended: back to the base in 0.3 s.
    c->onScrum.OnNext(true);
    Run(0.7f);
    c->onScrum.OnNext(false);
    Run(0.4f);
    EXPECT_FLOAT_EQ(Size(), kBase);
}

}  // namespace
}  // namespace game::testing
