// The touch stick on a full-screen area, fed by the engine's own pointer routing: drags in the
// Move type, held presses turning into aims in the Attack type.
#include "game/legacy/LegacyComponents.h"
#include "game/legacy/screen/VirtualKey.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace game::testing {
namespace {

using engine::InputDriver;

// One VirtualKey under an engine of its own. Six vectors record what its streams deliver: begin,
// change and end of a drag, and the same three of an aim. Tests move the pointer through the
// driver and then compare the vectors with touchState.
class VirtualKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterLegacyComponents();
        engine::UiSystem::Reset();
        engine::UiSystem::Install(engine);
        engine::Screen::SetSize(720, 1280);
        engine.CreateScene("Stick");
        engine::Canvas& canvas = engine::UiObjects::CreateCanvas("Canvas", {720, 1280});
        // Anchors from 0,0 to 1,1 with no extra size stretch the area over the whole canvas, so a
        // press anywhere reaches the key.
        engine::RectTransform& area = engine::UiObjects::CreateElement(
            "ScreenTouch", canvas.GetTransform(), {0, 0}, {1, 1}, {0, 0});
        auto* image = area.GetGameObject().AddComponent<engine::Image>();
        // Fully transparent: the image is there to receive the pointer, not to be seen.
        image->color = {0, 0, 0, 0};
        key = area.GetGameObject().AddComponent<VirtualKey>();
        key->screenTouch = engine::Ref<engine::Image>(image);
        key->timeForSwitchSequence = 0.5f;
        // The fields are set before this first step, so whatever the key does in its first frame
        // finds them.
        driver.Step();
        Record(key->OnBeginDirectionChangedAsObservable(), begins);
        Record(key->OnDirectionChangedAsObservable(), changes);
        Record(key->OnEndDirectionChangedAsObservable(), ends);
        Record(key->OnBeginDelayedDirectionChangedAsObservable(), aimBegins);
        Record(key->OnDelayedDirectionChangedAsObservable(), aims);
        Record(key->OnEndDelayedDirectionChangedAsObservable(), aimEnds);
    }
    void TearDown() override {
        engine::UiSystem::Reset();
        engine::Screen::Reset();
    }

    // The vector is held by reference and has to outlive the subscription, which lasts as long as
    // the key; the fixture's own members do.
    void Record(const engine::Observable<glm::vec2>& stream, std::vector<glm::vec2>& into) {
        stream.Subscribe([&into](const glm::vec2& v) { into.push_back(v); }).AddTo(*key);
    }
    // Converts to frames at 30 a second, rounded to the nearest: 0.55 s gives 17 frames, 0.15 s
    // gives 5.
    void Hold(float seconds) { driver.Step(static_cast<int>(seconds * 30.0f + 0.5f)); }

    // Declared before the driver, which is constructed from it.
    engine::Engine engine;
    InputDriver driver{engine};
    VirtualKey* key = nullptr;
    std::vector<glm::vec2> begins, changes, ends, aimBegins, aims, aimEnds;
};

TEST_F(VirtualKeyTest, ADragCountsFromWhereItWasRecognisedAndTheTouchIdlesAFrameAfterRelease) {
    driver.Press({100, 100}).Step();
    EXPECT_EQ(key->touchState, TouchState::Pressed);
    driver.Move({110, 100}).Step();
    EXPECT_EQ(key->touchState, TouchState::Dragging);
    driver.Move({125, 100}).Step();
    driver.Move({140, 100}).Step();
    driver.Release({140, 100}).Step();
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0], glm::vec2(0, 0));
    ASSERT_FALSE(changes.empty());
    // Measured from 110, where the drag was recognised, not from the press at 100: 140 - 110 = 30.
    EXPECT_EQ(changes.back(), glm::vec2(30, 0));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], glm::vec2(30, 0));
    EXPECT_EQ(key->touchState, TouchState::Dragging) << "the release frame still drags";
    driver.Step();
    EXPECT_EQ(key->touchState, TouchState::Idle);
    EXPECT_TRUE(aimBegins.empty()) << "no aim in the Move type";
}

TEST_F(VirtualKeyTest, APressHeldStillInTheMoveTypeDeliversNothing) {
    driver.Press({300, 300}).Step();
    // Twice the 0.5 s after which the Attack type would start to aim.
    Hold(1.0f);
    driver.Release({300, 300}).Step(2);
    EXPECT_TRUE(begins.empty() && changes.empty() && ends.empty());
    EXPECT_TRUE(aimBegins.empty() && aims.empty() && aimEnds.empty());
}

TEST_F(VirtualKeyTest, AHeldPressInTheAttackTypeAimsFromWhereThePointerIs) {
    key->SwitchToAttackType();
    driver.Press({200, 300}).Step();
    Hold(0.55f);
    ASSERT_EQ(aimBegins.size(), 1u);
    // The begin carries the pointer's position divided by 1000, 200 giving 0.2, and not a fraction
    // of the 720 x 1280 screen.
    EXPECT_NEAR(aimBegins[0].x, 0.2f, 1e-5f);
    EXPECT_NEAR(aimBegins[0].y, 0.3f, 1e-5f);
    EXPECT_EQ(key->touchState, TouchState::Aiming);
    driver.Move({230, 300}).Step();
    driver.Move({260, 300}).Step();
    // Switching now changes only later touches: this aim goes on.
    key->SwitchToMoveType();
    driver.Move({260, 300}).Step();
    driver.Release({260, 300}).Step();
    ASSERT_FALSE(aims.empty());
    // An aim counts from the place of the press: 260 - 200 = 60. No recognition distance is taken
    // off, unlike in a drag.
    EXPECT_EQ(aims.back(), glm::vec2(60, 0));
    EXPECT_EQ(std::count(aims.begin(), aims.end(), glm::vec2(60, 0)), 1)
        << "a repeated position is delivered once";
    ASSERT_EQ(aimEnds.size(), 1u);
    EXPECT_EQ(aimEnds[0], glm::vec2(60, 0));
    EXPECT_TRUE(begins.empty()) << "an aim is no drag";
}

// In frames: the first press comes at frame 1 and is released at 11, the second comes at 14. The
// first press's 0.5 s are over at about frame 16, inside the last hold, which ends at 19. By then
// the second press is just 5 frames old, too young to aim on its own delay.
TEST_F(VirtualKeyTest, AnEarlierPressesDelayedBeginStartsTheAimOfAPressHeldThen) {
    key->SwitchToAttackType();
    driver.Press({200, 300}).Step();
    Hold(0.3f);
    driver.Release({200, 300}).Step();
    EXPECT_TRUE(aimBegins.empty());
    driver.Step(2);
    driver.Press({400, 500}).Step();  // about 0.4 s after the first press
    Hold(0.15f);                      // the first press's delayed begin arrives meanwhile
    EXPECT_EQ(aimBegins.size(), 1u);
    EXPECT_EQ(key->touchState, TouchState::Aiming);
}

}  // namespace
}  // namespace game::testing
