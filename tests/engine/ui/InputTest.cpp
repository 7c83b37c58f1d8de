/*
 * Feeds key, pointer and text events through the fixture's driver and checks what Input reports
 * for each frame. Events queue up on the driver until Step runs a frame, so several calls chained
 * before one Step land in the same frame. Edges, touch phases and typed text hold for a single
 * frame, which is why the order and number of Step calls matter in each test.
 */
#include "engine/ui/Input.h"

#include "UiFixture.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

class InputTest : public UiFixture {};

// Expected values are written as brace lists in this order: held, down, up.
struct KeyFrame {
    bool held, down, up;
};

KeyFrame Read(KeyCode k) {
    return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)};
}

void ExpectKey(KeyCode k, KeyFrame expected, const char* when) {
    // Names the stage in a failure message, since the checks sit in this shared helper.
    SCOPED_TRACE(when);
    const KeyFrame actual = Read(k);
    EXPECT_EQ(actual.held, expected.held);
    EXPECT_EQ(actual.down, expected.down);
    EXPECT_EQ(actual.up, expected.up);
}

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    driver.KeyDown(KeyCode::Space).Step();
    ExpectKey(KeyCode::Space, {true, true, false}, "pressed");
    driver.KeyDown(KeyCode::Space).Step();  // the platform's key repeat
    ExpectKey(KeyCode::Space, {true, false, false}, "held");
    driver.KeyUp(KeyCode::Space).Step();
    ExpectKey(KeyCode::Space, {false, false, true}, "released");
    driver.Step();
    ExpectKey(KeyCode::Space, {false, false, false}, "idle");

    // Pressed and released between two frames: both edges, never held.
    driver.KeyDown(KeyCode::Escape).KeyUp(KeyCode::Escape).Step();
    ExpectKey(KeyCode::Escape, {false, true, true}, "tapped");
    ExpectKey(KeyCode::Space, {false, false, false}, "other key");
    driver.KeyUp(KeyCode::Return).Step();  // a release with no press
    ExpectKey(KeyCode::Return, {false, false, false}, "stray release");
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Count));
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesAndTheMouseIsTheFirstTouch) {
    driver.Press({10, 20}).Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(10, 20));

    driver.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    // Both moves fall in one frame, so the delta spans the whole frame: (18, 24) - (10, 20) = (8,
    // 4), not just the last hop of (3, 4).
    driver.Press({300, 300}, 1).Move({15, 20}).Move({18, 24}).Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(8, 4));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    driver.Release({18, 24}).Step();
    // An ended touch stays listed for this one frame. After the next Step it is gone and finger 1
    // moves down to index 0, so a touch is followed by fingerId, not by index.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    driver.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);

    // A tap shorter than a frame is seen as begun, then as ended the next frame.
    driver.Press({5, 5}, 2).Release({5, 5}, 2).Step();
    // Finger 1 is still down at index 0, so the new finger 2 sits at index 1.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    driver.Step();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    driver.Step();
    EXPECT_EQ(Input::TouchCount(), 1);

    // Moving the mouse without a button only moves its position.
    driver.Move({400, 500}, 0).Step();
    EXPECT_EQ(Input::MousePosition(), glm::vec2(400, 500));
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(InputTest, PointerEventsWithoutAFinitePositionAreDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One bad coordinate is enough to drop the whole event, and it doesn't reach FrameEvents
    // either.
    driver.Press({nan, 1}).Press({1, inf}).Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::FrameEvents().empty());
    driver.Press({1, 1}).Move({nan, nan}).Step();
    // The press was kept and only the bad move dropped, so the touch stays where it began.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(1, 1));
}

TEST_F(InputTest, TextTypedInAFrameIsReadDuringThatFrame) {
    driver.Type("ab").Type("\xE3\x81\x82").Step();
    // Both pieces are joined in the order typed, with the multi-byte text unchanged.
    EXPECT_EQ(Input::InputString(), "ab\xE3\x81\x82");
    driver.Step();
    EXPECT_EQ(Input::InputString(), "");
}

}  // namespace
}  // namespace engine
