// The capture mode's battle presenter on the shipped screen: taps, the stick, the aim and the
// bomb button, the cool time, the key type while captive, and the level labels.
#include "ScreenFixture.h"

#include <algorithm>

namespace game::testing {
namespace {

using PresenterTest = ScreenFixture;

// Feeds taps, stick vectors and button presses straight into the screen's input objects and checks
// what the bound character and the view make of them. Input goes from the screen to the character
// as walks, charges and throws; the character's cool time, captivity and level come back as button
// text, key type and labels. Timing is part of nearly every rule here, so the lengths given to Run
// are chosen to fall clearly on one side of a limit.
TEST_F(PresenterTest, AQuickTapWalksTowardThePointUnderTheFingerWithARipple) {
    CharacterOld* own = BindOwn({0, 0, 0});
    const glm::vec2 tap = ScreenOf({3, 0, 4});
    Touch().OnPointerDown(At(tap));
    Run(0.1f);
    Touch().OnPointerUp(At(tap));
    Step();
    const glm::vec3 heading = Heading(*own);
    // The point (3, 0, 4) is 5 units away, so the heading is (3/5, 4/5) = (0.6, 0.8).
    EXPECT_NEAR(heading.x, 0.6f, 0.05f);
    EXPECT_NEAR(heading.z, 0.8f, 0.05f);
    ASSERT_TRUE(View().touchFx->Enabled()) << "the ripple plays";
    const glm::vec3 ripple = View().touchFx->GetTransform().Position();
    EXPECT_NEAR(ripple.x, tap.x, 0.5f);
    EXPECT_NEAR(ripple.y, tap.y, 0.5f);
    Run(0.7f);
    EXPECT_FALSE(View().touchFx->Enabled()) << "and is gone after 0.6 s";
}

// Each case presses toward +x and differs from the quick tap in one condition, so a walk that
// should not happen points to the rule that failed.
TEST_F(PresenterTest, AHeldPressATapWhileRollingAndALateReleaseMoveNothing) {
    struct Case {
        const char* what;
        float firstHold;  // the press before the one that counts, if any
        float gap;        // from that press to the tap's press
        float hold;       // the tap's press to its release
        bool rolling;
        bool walks;
    };
    for (const Case& k : {Case{"quick", 0.0f, 0.0f, 0.1f, false, true},
                          Case{"held 0.4 s", 0.0f, 0.0f, 0.4f, false, false},
                          Case{"while rolling", 0.0f, 0.0f, 0.1f, true, false},
                          Case{"0.25 s after an earlier press", 0.1f, 0.25f, 0.1f, false, false}}) {
        SCOPED_TRACE(k.what);
        CharacterOld* own = BindOwn({0, 0, 0});
        const glm::vec2 tap = ScreenOf({4, 0, 0});
        if (k.firstHold > 0.0f) {
            // The earlier press points the other way, toward -x, so a walk it may start cannot
            // pass for the tap's.
            Touch().OnPointerDown(At(ScreenOf({-4, 0, 0})));
            Run(k.firstHold);
            Touch().OnPointerUp(At(ScreenOf({-4, 0, 0})));
            // The gap counts from press to press and the hold has used part of it: 0.25 - 0.1
            // leaves 0.15 s to wait.
            Run(k.gap - k.firstHold);
        }
        if (k.rolling) {
            own->SendRoll({0, 0, 0.5f});
        }
        // Read after the earlier press and the roll, so that a destination set by those is not
        // taken for the tap's.
        const glm::vec3 before = own->navMeshAgent->Destination();
        Touch().OnPointerDown(At(tap));
        Run(k.hold);
        Touch().OnPointerUp(At(tap));
        Step();
        // A changed destination alone could come from something else, so the character must also
        // head along +x, where the tap was.
        const bool walks = own->navMeshAgent->Destination() != before && Heading(*own).x > 0.9f;
        EXPECT_EQ(walks, k.walks);
    }
}

// The pointer and the steering run at different rates: two vectors 0.06 s apart both move the
// pointer, but only the first steers.
TEST_F(PresenterTest, StickDragsMoveThePointerEachTimeAndSteerAtMostFiveTimesASecond) {
    CharacterOld* own = BindOwn({0, 0, 0});
    Stick().beginDirectionChanged.OnNext({0, 0});
    EXPECT_TRUE(View().movePointer->ActiveSelf());
    Stick().directionChanged.OnNext({100, 0});
    const glm::vec3 first = View().movePointer->GetTransform().LocalPosition();
    Run(0.06f);
    Stick().directionChanged.OnNext({101, 0});
    const glm::vec3 second = View().movePointer->GetTransform().LocalPosition();
    EXPECT_NE(first, second) << "the pointer follows every vector";
    EXPECT_NEAR(second.x, BattleViewOld::PointerPosition({101, 0}).x, 1e-4f);
    Step();
    // One direction, (100, 0) x 0.02: the destination 3 units along +x.
    EXPECT_NEAR(own->navMeshAgent->Destination().x, own->GetTransform().Position().x + 3.0f, 0.3f);
    // 2.0 is 100 x 0.02. Had (101, 0) steered as well this would read 2.02, far outside the
    // tolerance.
    EXPECT_NEAR(own->prevDirection.x, 2.0f, 1e-5f);
    EXPECT_EQ(own->prevDirection.z, 0.0f);
    Stick().endDirectionChanged.OnNext({101, 0});
    EXPECT_FALSE(View().movePointer->ActiveSelf());
    EXPECT_FALSE(View().movePointerBorder->ActiveSelf());
}

TEST_F(PresenterTest, AnAimChargesOncePerSecondAndThrowsAgainstThePullCappedAt360Pixels) {
    CharacterOld* own = BindOwn({0, 0, 0});
    const glm::vec2 at = ScreenOf(own->GetTransform().Position());
    Stick().beginDelayedDirectionChanged.OnNext(at * 0.001f);
    EXPECT_TRUE(View().attackArrow->ActiveSelf());
    EXPECT_EQ(own->bomLevel.Value(), 1) << "the first charge at once";
    // Charges fall at 0, 1 and 2 s and the next would be at 3 s, so 2.5 s is half a second from
    // either neighbour.
    Run(2.5f);
    EXPECT_EQ(own->bomLevel.Value(), 3) << "then at 1 s and 2 s";
    // The throw empties holdingBom, so the bomb is kept here to follow it to where it lands.
    BomFx* bomb = own->holdingBom.Get();
    ASSERT_NE(bomb, nullptr);
    Touch().OnPointerUp(At(at));
    Stick().endDelayedDirectionChanged.OnNext({500, 0});
    EXPECT_FALSE(View().attackArrow->ActiveSelf());
    EXPECT_FALSE(own->holdingBom);
    const glm::vec3 s = Camera().WorldToScreenPoint(own->GetTransform().Position());
    // The pull of 500 pixels to the right is cut to 360 and turned round, so the target lies 360
    // pixels left of the character on the screen. Passing s.z keeps the character's depth on the
    // way back to world space.
    const glm::vec3 expected = Camera().ScreenToWorldPoint({s.x - 360.0f, s.y, s.z});
    Run(2.0f);
    EXPECT_NEAR(bomb->GetTransform().Position().x, expected.x, 0.05f);
    EXPECT_NEAR(bomb->GetTransform().Position().z, expected.z, 0.05f);
    EXPECT_LT(bomb->GetTransform().Position().x, own->GetTransform().Position().x - 1.0f)
        << "the bomb goes the opposite way of the pull";
}

TEST_F(PresenterTest, AnAimWhileTheBombCoolsIsNoAim) {
    CharacterOld* own = BindOwn({0, 0, 0});
    own->SendThrowBom({1, 0, 0});
    // The rest means something only while the cool time runs, so the test stops here if it does
    // not.
    ASSERT_FALSE(own->coolTimeOk());
    Stick().beginDelayedDirectionChanged.OnNext({0.3f, 0.6f});
    EXPECT_FALSE(View().attackArrow->ActiveSelf());
    EXPECT_EQ(own->bomLevel.Value(), 0);
    // The stick still reports the end of a drag whose aim was never accepted, and that end must
    // not throw.
    Stick().endDelayedDirectionChanged.OnNext({100, 0});
    // The one bomb counted is the one thrown directly at the start.
    EXPECT_EQ(own->bomSetCount, 1) << "no throw of its own";
}

TEST_F(PresenterTest, TheButtonChargesWhileHeldAndThrowsOnRelease) {
    CharacterOld* own = BindOwn({0, 0, 0});
    Button().OnPointerDown(At({600, 100}));
    // The first charge comes at once and the second only after a second, so half a second gives
    // level 1.
    Run(0.5f);
    EXPECT_EQ(own->bomLevel.Value(), 1);
    BomFx* bomb = own->holdingBom.Get();
    ASSERT_NE(bomb, nullptr);
    Button().OnPointerUp(At({600, 100}));
    EXPECT_FALSE(own->holdingBom);
    Run(1.0f);
    EXPECT_LT(glm::distance(bomb->GetTransform().Position(), own->GetTransform().Position()), 0.6f)
        << "standing still, the throw lands at its own position";
    // One second after the throw the bomb still counts as set, since its cool time of three
    // seconds is not over.
    EXPECT_EQ(own->bomSetCount, 1);

    // Once the cool time is over, a press held 2.5 s charges three times.
    Run(3.2f);
    Button().OnPointerDown(At({600, 100}));
    // This press begins about 4.2 s after the throw, past the cool time, and charges at 0, 1 and 2
    // s.
    Run(2.5f);
    EXPECT_EQ(own->bomLevel.Value(), 3);
    Button().OnPointerUp(At({600, 100}));
}

TEST_F(PresenterTest, TheButtonShowsTheCoolTimeCountingDownThenItsPictureAgain) {
    CharacterOld* own = BindOwn({0, 0, 0});
    engine::Text& text = *View().actionButtonText;
    // The countdown overwrites both the text and its size, so both are kept to check that they
    // come back.
    const std::string firstText = text.text;
    const int firstSize = text.fontSize;
    own->SendThrowBom({1, 0, 0});
    for (int left : {3, 2, 1}) {
        EXPECT_EQ(text.text, "クールタイム\n" + std::to_string(left));
        EXPECT_EQ(text.fontSize, 22);
        EXPECT_TRUE(text.Enabled());
        EXPECT_FALSE(View().actionButtonImg->Enabled());
        // The extra 0.05 s in the first wait puts the later reads at about 1.05, 2.05 and 3.05 s,
        // just past each change of the number and not on its edge.
        Run(left == 3 ? 1.05f : 1.0f);
    }
    EXPECT_EQ(own->currentBomCoolTime.Value(), 0);
    EXPECT_TRUE(View().actionButtonImg->Enabled());
    EXPECT_FALSE(text.Enabled());
    EXPECT_EQ(text.text, firstText);
    EXPECT_EQ(text.fontSize, firstSize);
}

TEST_F(PresenterTest, ACaptiveGetsTheButtonAndTheAimingStickUntilFreed) {
    LoadBattle();
    SpawnVulnerable({-3, 0, 0});  // registered first, so owner id 0 finds it as the captor
    CharacterOld* own = BindNewOwn({3, 0, 0});
    EXPECT_FALSE(View().actionButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(Stick().keyType, KeyType::Move);
    own->SendCaptured(0);
    EXPECT_TRUE(View().actionButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(Stick().keyType, KeyType::Attack);
    // The arrow is switched on by hand, as if an aim were under way, so that being freed has
    // something to clear.
    View().attackArrow->SetActive(true);
    own->SendReleasedFromCapture({3, 0, 0});
    EXPECT_FALSE(View().actionButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(Stick().keyType, KeyType::Move);
    EXPECT_FALSE(View().attackArrow->ActiveSelf());
}

TEST_F(PresenterTest, EachCharacterHasALevelLabelThatHidesWhileCaptiveAndGoesWithIt) {
    CharacterOld* own = BindOwn({0, 0, 0});
    CharacterOld* other = SpawnVulnerable({3, 0, 2});
    // Binding gives this character its label. Labels stand in the order of binding: own at 0, this
    // one at 1.
    Presenter().BindOwner(*other);
    Step();
    ASSERT_EQ(View().charaLabels.size(), 2u);
    CharaLabel& label = *View().charaLabels[1];
    // Each call adds one level whatever the ring id: own goes from 1 to 2, the other in two calls
    // from 1 to 3.
    own->LevelUp(1);
    other->LevelUp(2);
    other->LevelUp(3);
    Step();
    EXPECT_EQ(label.label->text, "★.3");
    EXPECT_EQ(View().charaLabels[0]->label->text, "★.2");
    const glm::vec3 p = Camera().WorldToScreenPoint(other->GetTransform().Position());
    EXPECT_NEAR(label.GetTransform().Position().x, p.x + label.offset.x, 1.0f);
    EXPECT_NEAR(label.GetTransform().Position().y, p.y + label.offset.y, 1.0f)
        << "at the character's screen point plus its offset (one pixel a canvas unit here)";

    other->SendCaptured(0);
    Step();
    EXPECT_FALSE(label.GetGameObject().ActiveSelf());
    other->SendReleasedFromCapture({3, 0, 2});
    Step();
    EXPECT_TRUE(label.GetGameObject().ActiveSelf());
    // The reference turns false once the label is destroyed; the plain one could not be asked
    // after that.
    engine::Ref<CharaLabel> gone(&label);
    other->GetGameObject().Destroy();
    Step(2);
    EXPECT_FALSE(gone);
}

}  // namespace
}  // namespace game::testing
