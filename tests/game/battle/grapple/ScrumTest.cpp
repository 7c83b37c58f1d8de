// The scrum object: starting, members leaving or being destroyed, its smoke going back to the
// pool, turning toward a point, matching by owners and releasing members.
#include "tests/game/battle/GrappleFixture.h"

#include "engine/net/realtime/ClientCore.h"
#include "engine/net/session/NetworkService.h"
#include "engine/net/session/NetworkView.h"

#include <cmath>

namespace game::testing {
namespace {

class ScrumTest : public GrappleFixture {
protected:
    // The first smoke of the pool, so it is the right one only while a test has started a single
    // scrum, and at least one must have been taken.
    engine::GameObject* Smoke() const { return fx->pools[Scrum::kSmokePool][0]; }
    static engine::ParticleSystemComponent& Particles(engine::GameObject& o) {
        return *o.GetComponent<engine::ParticleSystemComponent>();
    }
    // fmod keeps the sign of its input, so negative angles are lifted by a full turn: -10 becomes
    // 350. The result lies between 0 and 360.
    static float Yaw(const Scrum& s) {
        float y = std::fmod(s.GetTransform().EulerAngles().y, 360.0f);
        return y < 0.0f ? y + 360.0f : y;
    }
    // Gives the character a networked object owned by `owner`, outside any channel.
    static void Own(Character2& c, std::uint32_t owner) {
        auto state = std::make_shared<engine::NetworkObjectState>();
        state->owner = owner;
        engine::NetworkService::Current().Attach(c.GetGameObject(), engine::NetworkObject(state));
    }
};

TEST_F(ScrumTest, StartingPlacesActivatesSmokesAndSoundsIt) {
    MakeGrappleScene();
    Scrum* scrum = Arbitration().FreeScrum();
    ASSERT_NE(scrum, nullptr);
    // A free scrum waits inactive, and asking for it does not change that; StartScrum does the
    // activating.
    EXPECT_TRUE(scrum->IsReady());
    EXPECT_FALSE(scrum->GetGameObject().ActiveSelf());
    // A turn of one radian gives w = cos(0.5), about 0.88, so the check below fails unless
    // starting resets the rotation. It takes the absolute value because w = 1 and w = -1 are the
    // same pose.
    scrum->GetTransform().SetRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    scrum->StartScrum({1.0f, 0.0f, 2.0f});
    EXPECT_TRUE(scrum->IsScrumming());
    EXPECT_TRUE(scrum->GetGameObject().ActiveSelf());
    EXPECT_NEAR(glm::distance(scrum->GetTransform().Position(), glm::vec3(1, 0, 2)), 0.0f, 1e-4f);
    EXPECT_NEAR(std::abs(scrum->GetTransform().Rotation().w), 1.0f, 1e-5f);
    ASSERT_TRUE(Smoke()->ActiveSelf());
    EXPECT_TRUE(Particles(*Smoke()).IsPlaying());
    ASSERT_EQ(fx->sounds.size(), 1u);
    EXPECT_EQ(fx->sounds[0].name, "sfx_grab");
    EXPECT_FLOAT_EQ(fx->sounds[0].volume, 1.0f);
    EXPECT_EQ(fx->sounds[0].target, &scrum->GetGameObject());

    // The smoke follows the scrum while it runs.
    scrum->GetTransform().SetPosition({2.0f, 0.0f, 2.0f});
    Step();
    EXPECT_NEAR(Smoke()->GetTransform().Position().x, scrum->GetTransform().Position().x, 1e-4f);
}

TEST_F(ScrumTest, WhenBothMembersHaveLeftItGoesBackToItsPoolAndItsSmokeSoonAfter) {
    MakeGrappleScene();
    Character2* a = SpawnActive({-1, 0, 0});
    Character2* b = SpawnActive({1, 0, 0});
    Scrum* scrum = Pair(*a, *b);
    ASSERT_NE(scrum, nullptr);
    EXPECT_EQ(scrum->Members(), (std::vector<Character2*>{a, b}));
    // Clearing this property is all a member does to leave. The scrum reacts to the change itself,
    // dropping the member at once and ending when the last one is gone.
    a->currentScrum.SetValue(engine::Ref<Scrum>());
    EXPECT_TRUE(scrum->IsScrumming()) << "one member still holds on";
    EXPECT_EQ(scrum->Members(), std::vector<Character2*>{b});
    b->currentScrum.SetValue(engine::Ref<Scrum>());
    EXPECT_TRUE(scrum->IsReady());
    EXPECT_FALSE(scrum->GetGameObject().ActiveSelf());
    EXPECT_TRUE(scrum->members.empty());
    // Members are children of the scrum while they grapple. They must be detached before it is
    // deactivated, or they would go inactive along with it.
    for (Character2* c : {a, b}) {
        EXPECT_EQ(c->GetTransform().Parent(), nullptr) << "left before the scrum went inactive";
        EXPECT_TRUE(c->GetGameObject().ActiveInHierarchy());
        EXPECT_TRUE(c->navMeshAgent->Enabled());
    }
    // Emission stops immediately, but the object stays out for the particles already in the air:
    // still active after 0.5 s, back in the pool by 0.7 s.
    EXPECT_FALSE(Particles(*Smoke()).IsPlaying());
    Run(0.5f);
    EXPECT_TRUE(Smoke()->ActiveSelf()) << "the puff fades out first";
    Run(0.2f);
    EXPECT_FALSE(Smoke()->ActiveSelf());
    EXPECT_EQ(Arbitration().FreeScrum(), Arbitration().scrumList[0].Get()) << "free again";
}

TEST_F(ScrumTest, ADestroyedMemberFreesTheScrumWhetherOrNotTheOtherIsStillIn) {
    for (const bool otherLeftFirst : {false, true}) {
        MakeGrappleScene();
        Character2* a = SpawnActive({-1, 0, 0});
        Character2* b = SpawnActive({1, 0, 0});
        Scrum* scrum = Pair(*a, *b);
        ASSERT_NE(scrum, nullptr);
        // In the second pass B is the last member when it is destroyed, so its loss alone must end
        // the scrum; in the first, A is still in and has to be let go as well.
        if (otherLeftFirst) {
            a->EndScrumAndRepelled(false, false);
        }
        b->GetGameObject().Destroy();
        // The clean-up is checked one frame after Destroy, once the destruction has been carried
        // out.
        Step();
        EXPECT_FALSE(a->IsScrumming()) << otherLeftFirst;
        EXPECT_EQ(a->GetTransform().Parent(), nullptr) << otherLeftFirst;
        EXPECT_TRUE(scrum->IsReady()) << otherLeftFirst;
        EXPECT_FALSE(scrum->GetGameObject().ActiveSelf()) << otherLeftFirst;
        EXPECT_TRUE(scrum->members.empty()) << otherLeftFirst;
        EXPECT_EQ(Arbitration().FreeScrum(), scrum) << otherLeftFirst;
    }
}

TEST_F(ScrumTest, ReleaseAllSparesTheExceptedMemberAndThoseBeingThrown) {
    MakeGrappleScene();
    const struct {
        const char* what;
        bool exceptA;
        CharaState bState;
        bool aLeaves;
        bool bLeaves;
    } cases[] = {
        {"everyone", false, CharaState::Idle, true, true},
        {"all but the excepted", true, CharaState::Idle, false, true},
        {"a member being thrown stays", false, CharaState::Kuzure, true, false},
        {"a member throwing stays", false, CharaState::Nage, true, false},
    };
    for (const auto& k : cases) {
        MakeGrappleScene();
        Character2* a = SpawnActive({-1, 0, 0});
        Character2* b = SpawnActive({1, 0, 0});
        Scrum* scrum = Pair(*a, *b);
        ASSERT_NE(scrum, nullptr);
        // The state is set directly, with no throw running, so the state alone decides whether
        // ReleaseAll passes B over.
        b->stateProperty.SetValue(k.bState);
        scrum->ReleaseAll(k.exceptA ? a : nullptr, false);
        EXPECT_EQ(!a->IsScrumming(), k.aLeaves) << k.what;
        EXPECT_EQ(!b->IsScrumming(), k.bLeaves) << k.what;
    }
    // Naming the operation releases too.
    Character2* a = SpawnActive({-1, 0, 3});
    Character2* b = SpawnActive({1, 0, 3});
    Scrum* scrum = Pair(*a, *b);
    ASSERT_NE(scrum, nullptr);
    EXPECT_EQ(scrum->InvokeMethodName(), "");
    // Setting the name runs the operation as a side effect. Both members are idle, so neither is
    // spared and the scrum becomes ready again.
    scrum->SetInvokeMethodName("ReleaseAll");
    EXPECT_TRUE(scrum->IsReady());
}

TEST_F(ScrumTest, OwnersMatchInEitherOrderAndOnlyWithTwoMembers) {
    MakeGrappleScene();
    Character2* a = SpawnActive({-1, 0, 0});
    Character2* b = SpawnActive({1, 0, 0});
    Own(*a, 7);
    Own(*b, 9);
    Scrum* scrum = Pair(*a, *b);
    ASSERT_NE(scrum, nullptr);
    EXPECT_TRUE(scrum->MatchWithOwnerId(7, 9));
    EXPECT_TRUE(scrum->MatchWithOwnerId(9, 7));
    // Owner 7 is present, but each id has to match a different member, so one character cannot
    // stand for both.
    EXPECT_FALSE(scrum->MatchWithOwnerId(7, 7));
    EXPECT_FALSE(scrum->MatchWithOwnerId(7, 8));
    // Members placed half a unit either side of the centre are 1 apart, which gives a square of 1.
    // With a single member left there is no distance, and the result is 0.
    EXPECT_GT(scrum->GetSqrMagBetween2Chara(), 0.5f);
    a->currentScrum.SetValue(engine::Ref<Scrum>());
    EXPECT_FALSE(scrum->MatchWithOwnerId(7, 9)) << "a single member matches nothing";
    EXPECT_FLOAT_EQ(scrum->GetSqrMagBetween2Chara(), 0.0f);
}

TEST_F(ScrumTest, TurningTakesTheShortWayAndStopsNearTheTarget) {
    MakeGrappleScene();
    // From 350 to 10 the short way is +20 degrees, not -340. The first two rows cross north in
    // both directions, and the last two turn 110 degrees without crossing it.
    const struct {
        float from;
        float to;
        float sign;  // the way it must turn
    } cases[] = {{350.0f, 10.0f, 1.0f},
                 {10.0f, 350.0f, -1.0f},
                 {90.0f, 200.0f, 1.0f},
                 {200.0f, 90.0f, -1.0f}};
    engine::GameObject* steerer = engine::GameObject::Create("Steerer");
    for (const auto& k : cases) {
        Scrum* scrum = Arbitration().FreeScrum();
        scrum->StartScrum({0, 0, 0});
        scrum->rotationSpeed = 180.0f;
        // Long enough that the time limit cannot end a turn here: the longest, 110 degrees at 180
        // a second, takes about 0.6 s.
        scrum->rotateTime = 5.0;
        scrum->GetTransform().SetRotation(glm::angleAxis(glm::radians(k.from), glm::vec3(0, 1, 0)));
        // Yaw 0 faces +z, so the point at yaw t is (sin t, cos t) on the ground, here 3 units out.
        // For 10 degrees that is about (0.52, 0, 2.95).
        const glm::vec3 target{3.0f * std::sin(glm::radians(k.to)), 0.0f,
                               3.0f * std::cos(glm::radians(k.to))};
        // The steerer faces the same way as the scrum, so the point is taken as it is.
        steerer->GetTransform().SetRotation(scrum->GetTransform().Rotation());
        scrum->RotateALittle(target, steerer->GetTransform(), 1.0f);
        const float step = 180.0f * kFrame;
        Step();
        // DeltaYaw is signed and wraps, so one frame's turn from 350 to 356 reads as +6 instead of
        // a jump.
        EXPECT_NEAR(Scrum::DeltaYaw(k.from, Yaw(*scrum)), k.sign * step, 1e-2f)
            << k.from << " -> " << k.to;
        Run(2.0f);
        // The turn may stop short of the target or just past it, so up to two frames' worth of
        // angle is accepted.
        EXPECT_LT(std::abs(Scrum::DeltaYaw(Yaw(*scrum), k.to)), 2.0f * step + 1e-3f)
            << k.from << " -> " << k.to;
        // No character ever joined this scrum, so nobody's leaving can return it to the pool. It
        // is deactivated and marked ready by hand, which lets the next row take it again.
        scrum->ReleaseAll(nullptr, false);
        scrum->GetGameObject().SetActive(false);
        scrum->state = ScrumState::Ready;
    }
}

TEST_F(ScrumTest, ATurnEndsAfterItsTimeAndANewCallRestartsIt) {
    MakeGrappleScene();
    engine::GameObject* steerer = engine::GameObject::Create("Steerer");
    Scrum* scrum = Arbitration().FreeScrum();
    scrum->StartScrum({0, 0, 0});
    // At 30 degrees a second for 0.5 s the scrum turns 15 degrees. The target lies at yaw 90, so
    // the time limit is what stops it, not arrival.
    scrum->rotationSpeed = 30.0f;  // 1 degree a frame
    scrum->rotateTime = 0.5;
    scrum->RotateALittle({3, 0, 0}, steerer->GetTransform(), 1.0f);
    Run(1.0f);
    const float afterFirst = Yaw(*scrum);
    EXPECT_NEAR(Scrum::DeltaYaw(0.0f, afterFirst), 15.0f, 1.5f) << "half a second of turning";
    Run(0.5f);
    EXPECT_FLOAT_EQ(Yaw(*scrum), afterFirst);
    // The second call goes on from about 15 degrees to about 30, still well short of 90, so it too
    // can end only by its own time limit.
    scrum->RotateALittle({3, 0, 0}, steerer->GetTransform(), 1.0f);
    Run(1.0f);
    EXPECT_NEAR(Scrum::DeltaYaw(afterFirst, Yaw(*scrum)), 15.0f, 1.5f) << "a fresh time limit";
    // A point on the scrum gives no heading: the pose stays.
    const float before = Yaw(*scrum);
    // The offset to the target is zero and has no direction. The scrum must hold its yaw of about
    // 30 and not snap to 0 or take on an invalid rotation.
    scrum->RotateALittle(scrum->GetTransform().Position(), steerer->GetTransform(), 1.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(Yaw(*scrum), before);
}

}  // namespace
}  // namespace game::testing
