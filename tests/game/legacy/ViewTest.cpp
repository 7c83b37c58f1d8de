// The battle screen's drawing operations and its camera: the aim arrow, the move pointer, the
// level label, the follow of the own character, the pinch zoom and the drag pan.
#include "ScreenFixture.h"

#include "engine/ui/InputDriver.h"
#include "engine/ui/UiSystem.h"

#include <glm/gtc/quaternion.hpp>

namespace game::testing {
namespace {

using ViewTest = ScreenFixture;

// The scale follows the length of the pull: from 1 to 500 pixels it grows only from 1.954 to
// 3.413, whichever way the pull points.
TEST_F(ViewTest, TheArrowTurnsToThePullAndStretchesSlowlyWithIt) {
    struct Case {
        glm::vec2 pull;
        float scale;
    };
    for (const Case& k : {Case{{0, 1}, 1.954f}, Case{{100, 0}, 2.279f}, Case{{0, -500}, 3.413f}}) {
        EXPECT_NEAR(BattleViewOld::ArrowScale(k.pull), k.scale, 1e-3f);
    }
    LoadBattle();
    BattleViewOld& view = View();
    view.ChangeArrowDirection({0, 1});
    const engine::Transform& arrow = view.attackArrow->GetTransform();
    // A pull straight up reads 90 degrees, so an unturned arrow lies along +x. The scale is a
    // factor on the arrow's own base scale, hence the division in the next check.
    EXPECT_NEAR(arrow.LocalEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_NEAR(arrow.LocalScale().x / view.attackArrowBaseScale.x, 1.954f, 1e-3f);
}

// The cases fit 10 * log2(1 + d / 10) along the drag: 70 pixels give 10 * log2(8) = 30, 150 give
// 10 * log2(16) = 40. A drag of zero has no direction and must still give the middle.
TEST_F(ViewTest, ThePointerGoesOutByTheLogarithmOfTheDrag) {
    struct Case {
        glm::vec2 drag;
        glm::vec2 at;
    };
    for (const Case& k : {Case{{10, 0}, {10, 0}}, Case{{0, 70}, {0, 30}}, Case{{-150, 0}, {-40, 0}},
                          Case{{0, 0}, {0, 0}}}) {
        const glm::vec2 p = BattleViewOld::PointerPosition(k.drag);
        EXPECT_NEAR(glm::distance(p, k.at), 0.0f, 1e-3f) << k.drag.x << " " << k.drag.y;
    }
    LoadBattle();
    View().SetMovePointerActive(true);
    View().MovePointerImage({70, 0});
    EXPECT_NEAR(View().movePointer->GetTransform().LocalPosition().x, 30.0f, 1e-3f);
    View().SetMovePointerActive(true);
    EXPECT_EQ(View().movePointer->GetTransform().LocalPosition(), glm::vec3(0.0f))
        << "showing it puts it back in the middle";
}

TEST_F(ViewTest, ALabelShowsTheLevelWithItsStar) {
    LoadBattle();
    // The clone is shown while the label it is copied from stays hidden in the scene.
    CharaLabel* label = View().CloneCharaLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->GetGameObject().ActiveSelf());
    EXPECT_FALSE(View().charaLabelBase->GetGameObject().ActiveSelf());
    label->SetLevel(7);
    EXPECT_EQ(label->label->text, "★.7");
}

TEST_F(ViewTest, TheCameraFollowsTheOwnCharacterFromTheFrameItExistsKeepingItsHeight) {
    LoadBattle();
    engine::Transform& camera = Camera().GetTransform();
    camera.SetPosition({0, 10, -10});
    Run(2.0f);
    EXPECT_EQ(camera.Position(), glm::vec3(0, 10, -10)) << "nothing to follow yet";
    CharacterOld* own = Spawn({3, 0, -5});
    CharacterOld::owner = engine::Ref<CharacterOld>(own);
    Step();
    // Read after the step, because the character may shift a little in it. The camera must stand
    // exactly over that place, still at its height of 10.
    const glm::vec3 at = own->GetTransform().Position();
    EXPECT_NEAR(glm::distance(camera.Position(), glm::vec3(at.x, 10.0f, at.z)), 0.0f, 1e-4f);
    EXPECT_NEAR(at.x, 3.0f, 0.05f);
    EXPECT_NEAR(at.z, -5.0f, 0.05f);
}

TEST_F(ViewTest, APinchZoomsBetweenFourAndEight) {
    struct Case {
        float size;
        float change;
        float after;
    };
    // A positive change means the fingers spread, which shrinks the orthographic size and so zooms
    // in. The last two cases would leave the range and are held at 4 and 8.
    for (const Case& k : {Case{6, 60, 4}, Case{4, 90, 4}, Case{4, -300, 8}}) {
        EXPECT_FLOAT_EQ(UIManager::PinchedSize(k.size, k.change), k.after);
    }
    engine::UiSystem::Install(engine);
    LoadBattle();
    Camera().orthographicSize = 6.0f;
    engine::InputDriver driver(engine);
    driver.Press({300, 600}, 1).Press({400, 600}, 2).Step();
    engine::LogCapture log;
    Ui().PinchCamera();
    EXPECT_TRUE(log.Contains("PinchCamera."));
    driver.Step();  // measured 100 pixels apart
    // The distance goes from 400 - 300 = 100 to 430 - 270 = 160 pixels, a change of 60. The second
    // step repeats that distance and must not log it again.
    driver.Move({270, 600}, 1).Move({430, 600}, 2).Step(2);
    EXPECT_FLOAT_EQ(Camera().orthographicSize, 4.0f) << "spread by 60 pixels";
    EXPECT_EQ(log.Count("Pinch : param : 60"), 1u);
    driver.Release({270, 600}, 1).Step(2);
    // One finger is left; its long move would change the size if the pinch were still running.
    driver.Move({100, 600}, 2).Step(2);
    EXPECT_FLOAT_EQ(Camera().orthographicSize, 4.0f) << "ended with the second finger";
    engine::UiSystem::Reset();
}

TEST_F(ViewTest, AOneFingerDragPansTheCameraAgainstItsTravel) {
    engine::UiSystem::Install(engine);
    LoadBattle();
    Camera().orthographicSize = 5.0f;
    Ui().DragCamera();
    const glm::vec3 start = Camera().GetTransform().Position();
    engine::InputDriver driver(engine);
    driver.Press({300, 600}).Step();
    driver.Move({311, 600}).Step();  // the drag begins here
    // The drag has travelled 411 - 311 = 100 pixels since it began, and the camera goes 1.2 units
    // the opposite way.
    driver.Move({411, 600}).Step();
    const glm::vec3 moved = Camera().GetTransform().Position() - start;
    EXPECT_NEAR(moved.x, -1.2f, 1e-4f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-4f);
    driver.Release({411, 600}).Step();

    driver.Press({300, 600}, 1).Press({500, 600}, 2).Step();
    const glm::vec3 before = Camera().GetTransform().Position();
    driver.Move({320, 600}, 1).Step();
    // Finger 1 has moved far enough for a drag by now, so it is the second finger that keeps the
    // camera still.
    driver.Move({420, 600}, 1).Step();
    EXPECT_EQ(Camera().GetTransform().Position(), before) << "two fingers do not pan";
    engine::UiSystem::Reset();
}

}  // namespace
}  // namespace game::testing
