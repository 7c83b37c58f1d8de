// Moving a character: taps and tree moves on its agent, steering inside a scrum, snapping to
// the walkable mesh, the walk / run / idle binding and the hop.
#include "tests/game/battle/BattleFixture.h"

#include <cmath>
#include <limits>

namespace game::testing {
namespace {

// Checks how a requested point becomes motion. A request goes through SetNextMovePosition, which
// may snap or refuse the point, then steers either the character's own agent or the agent of the
// scrum it is in. The locomotion binding turns the agent's motion into Idle and Move states over
// later frames, so tests of state run the engine, while triggers, facing and velocity are read
// right after the call. Hops move just the avatar's local height and are compared with a curve
// worked out in the test. Each test starts with the battle scene already made, since characters
// need it when they spawn.
class CharacterMovementTest : public BattleFixture {
protected:
    void SetUp() override {
        // The base set-up runs first because the scene is built with what it prepares.
        BattleFixture::SetUp();
        MakeBattleScene();
    }

    // A scrum whose agent stands at `at` with velocity `v`.
    Scrum* MakeScrum(glm::vec3 at, glm::vec3 v) {
        auto* o = engine::GameObject::Create("Scrum");
        o->GetTransform().SetPosition(at);
        auto* agent = o->AddComponent<engine::NavMeshAgent>();
        // The speed of 5 is above the largest cap the steering test expects, 3, so a capped result
        // is not owed to the agent's own limit.
        agent->speed = 5.0f;
        agent->acceleration = 10.0f;
        Scrum* scrum = o->AddComponent<Scrum>();
        scrum->navMeshAgent = agent;
        // The starting velocity is given once the agent is configured and linked to the scrum.
        agent->SetVelocity(v);
        return scrum;
    }
};

TEST_F(CharacterMovementTest, TapWalksWhileHoldingAndRunsOtherwise) {
    Character2* c = SpawnActive({0, 0, 0});
    Character2* partner = SpawnActive({1, 0, 0});
    c->SetNextMovePosition({3, 0, 0}, 0.0f, true, false);
    EXPECT_TRUE(TriggerSet(*c, "to run"));
    EXPECT_FALSE(TriggerSet(*c, "to walk"));

    // Triggers stay set until they are consumed or reset. Without this the first tap's run trigger
    // would still be there and fail the check after the second.
    c->ResetMoveTriggers();
    c->SetHoldingObject(partner);
    c->SetNextMovePosition({-3, 0, 0}, 0.0f, true, false);
    EXPECT_TRUE(TriggerSet(*c, "to walk"));
    EXPECT_FALSE(TriggerSet(*c, "to run"));
    // Facing the point at once.
    EXPECT_LT(c->GetTransform().Forward().x, -0.99f);
}

TEST_F(CharacterMovementTest, LocomotionBindingMovesAndStopsWithTheAgent) {
    Character2* c = SpawnActive({0, 0, 0});
    c->SetNextMovePosition({3, 0, 0}, 0.0f, true, false);
    Run(0.5f);
    EXPECT_TRUE(c->IsMoving());
    EXPECT_TRUE(c->HasMovingVelocity());
    // Three more seconds are enough to cover the 3 units, so the character has arrived and the
    // binding has put it back to Idle.
    Run(3.0f);
    EXPECT_TRUE(c->IsIdling());
    EXPECT_NEAR(c->GetTransform().Position().x, 3.0f, 0.2f);
    EXPECT_EQ(c->animator->Runtime()->CurrentStateName(), "Idle");

    // No change is taken while the character is in a state other than Idle or Move.
    c->stateProperty.SetValue(CharaState::Damage);
    c->SetNextMovePosition({0, 0, 0}, 0.0f, false, false);
    Run(0.5f);
    EXPECT_EQ(c->State(), CharaState::Damage);
}

TEST_F(CharacterMovementTest, TapOppositeToTheMotionStopsThenAcceleratesTowardTheNewPoint) {
    Character2* c = SpawnActive({-3, 0, 0});
    c->SetNextMovePosition({4, 0, 0}, 0.0f, true, false);
    Run(1.0f);
    ASSERT_GT(c->navMeshAgent->Velocity().x, 1.0f);

    // The character is moving toward +x and the new point lies toward -x. The old velocity is
    // cleared within the call itself, before any frame runs, so it does not slide on past the
    // turn.
    c->SetNextMovePosition({-5, 0, 0}, 0.0f, true, false);
    EXPECT_EQ(c->navMeshAgent->Velocity(), glm::vec3(0.0f));
    Run(1.0f);
    EXPECT_LT(c->navMeshAgent->Velocity().x, -1.0f);

    // Speed 0 keeps the current speed along the new direction when it does not turn back.
    c->SetNextMovePosition({-5, 0, -5}, 0.0f, false, false);
    const glm::vec3 v = c->navMeshAgent->Velocity();
    EXPECT_LT(v.z, 0.0f);

    // A positive speed sets the velocity outright.
    c->SetNextMovePosition(c->GetTransform().Position() + glm::vec3(0, 0, 2), 10.0f, false, false);
    EXPECT_NEAR(c->navMeshAgent->Velocity().z, 10.0f, 1e-3f);
}

TEST_F(CharacterMovementTest, InsideAScrumTheTapSteersTheScrumCappedByStamina) {
    // The cap runs from 1 at no stamina to 3 at full, so 0.2 gives 1 + 2 x 0.2 = 1.4. At 0.5 the
    // cap is 2: a push of 2 along x added to 2 along z has length 2.83 and is scaled back to 2,
    // which leaves the square root of 2 on each axis. In the last case 3 - 2 = 1 is under the cap.
    const struct {
        float stamina;
        glm::vec3 velocity;  // the scrum agent's before the tap
        glm::vec3 expected;
    } cases[] = {
        {1.0f, {0, 0, 0}, {3, 0, 0}},
        {0.2f, {0, 0, 0}, {1.4f, 0, 0}},
        {0.5f, {0, 0, 2}, {std::sqrt(2.0f), 0, std::sqrt(2.0f)}},
        {1.0f, {-2, 0, 0}, {1, 0, 0}},  // under the cap: kept as summed
    };
    Character2* c = SpawnActive({0, 0, 0});
    c->navMeshAgent->SetEnabled(false);  // a scrum member's own agent is off
    for (const auto& k : cases) {
        // A new scrum for each case keeps the velocity left by one tap out of the next sum.
        Scrum* scrum = MakeScrum({0, 0, 0}, k.velocity);
        c->currentScrum.SetValue(engine::Ref<Scrum>(scrum));
        c->movePointValue.SetValue(k.stamina);
        c->SetNextMovePosition({5, 0, 0}, 0.0f, true, false);
        const glm::vec3 v = scrum->Agent()->Velocity();
        // The character stands a hair above the ground, so the push is not quite level.
        EXPECT_NEAR(v.x, k.expected.x, 2e-3f) << "stamina " << k.stamina;
        EXPECT_NEAR(v.z, k.expected.z, 2e-3f) << "stamina " << k.stamina;
        EXPECT_LE(glm::length(v), glm::mix(1.0f, 3.0f, k.stamina) + 1e-4f);
        EXPECT_FALSE(c->navMeshAgent->HasPath()) << "the own agent gets no destination";
        scrum->GetGameObject().Destroy();
        Step();
    }
}

TEST_F(CharacterMovementTest, TappedPointsSnapToTheWalkableMeshWithinThrowForce) {
    Character2* c = SpawnActive({0, 0, 0});
    // This is also the search radius of the snap, and the reach cases below are chosen for 6.
    ASSERT_FLOAT_EQ(c->throwForce, 6.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // The walkable area ends near x 11.6. From 15 that is 3.4 away and within 6, from 19 it is 7.4
    // away and gives no point. Infinite and NaN coordinates give no point either.
    const struct {
        const char* what;
        glm::vec3 point;
        bool snaps;
        glm::vec3 near;  // where it lands, when it does
        float tolerance;
    } cases[] = {
        {"on the ring", {2, 0, 1}, true, {2, 0, 1}, 0.1f},
        {"above the ring", {1, 3, -1}, true, {1, 0, -1}, 0.1f},
        {"on the ground past the ring", {8, 0, 0}, true, {8, 0, 0}, 0.1f},
        {"beyond the ground, within reach", {15, 0, 0}, true, {11.6f, 0, 0}, 0.4f},
        {"beyond the ground, out of reach", {19, 0, 0}, false, {}, 0},
        {"not finite", {inf, 0, 0}, false, {}, 0},
        {"not a number", {std::nanf(""), 0, 0}, false, {}, 0},
    };
    for (const auto& k : cases) {
        auto snapped = c->SnapToMesh(k.point);
        // Has to stop the test on a mismatch, since a case that should not snap has no meaningful
        // landing point to compare with.
        ASSERT_EQ(snapped.has_value(), k.snaps) << k.what;
        if (snapped) {
            EXPECT_NEAR(snapped->x, k.near.x, k.tolerance) << k.what;
            EXPECT_NEAR(snapped->y, k.near.y, 0.2f) << k.what;
            EXPECT_NEAR(snapped->z, k.near.z, k.tolerance) << k.what;
        }
    }
}

TEST_F(CharacterMovementTest, NonFinitePointsNeverReachTheAgentOrTheTransform) {
    Character2* c = SpawnActive({1, 0, 1});
    const float nan = std::nanf("");
    c->SetNextMovePosition({nan, 0, 0}, 0.0f, true, false);
    // The point is valid here and only the speed is NaN, and that alone must be enough to refuse
    // the move.
    c->SetNextMovePosition({1, 0, 0}, nan, true, false);
    c->Warp({0, nan, 0}, false);
    c->SendOwnPositionToOthers({nan, nan, nan}, false);
    c->Hop(nan);
    Run(0.5f);
    EXPECT_FALSE(c->navMeshAgent->HasPath());
    // Run after half a second of frames, so a bad value stored by one of the calls would have had
    // time to spread into the position.
    EXPECT_TRUE(engine::IsFinite(c->GetTransform().Position()));
    EXPECT_NEAR(c->GetTransform().Position().x, 1.0f, 0.05f);
    EXPECT_TRUE(c->IsIdling());
}

TEST_F(CharacterMovementTest, OnlineMovesOfLostUnactivatedOrFarPointsDoNothing) {
    Character2* c = SpawnActive({0, 0, 0});
    Game::isOnline = true;  // no networked object: owned here, and sends go nowhere
    // The refused moves come first: an accepted one would give the agent a path and make the
    // HasPath checks meaningless.
    c->SetNextMovePosition({30, 0, 0}, 0.0f, true, false);
    EXPECT_FALSE(c->navMeshAgent->HasPath()) << "farther than throwForce from the mesh";
    c->stateProperty.SetValue(CharaState::Lose);
    c->SetNextMovePosition({2, 0, 0}, 0.0f, true, false);
    EXPECT_FALSE(c->navMeshAgent->HasPath()) << "lost";
    c->stateProperty.SetValue(CharaState::Init);
    c->SetNextMovePosition({2, 0, 0}, 0.0f, true, false);
    EXPECT_FALSE(c->navMeshAgent->HasPath()) << "not activated";

    c->stateProperty.SetValue(CharaState::Idle);
    c->SetNextMovePosition({15, 0, 0}, 0.0f, true, false);
    EXPECT_NEAR(c->navMeshAgent->Destination().x, 11.6f, 0.4f) << "moves to the snapped point";
    // From a remote call nothing is tested or snapped.
    c->stateProperty.SetValue(CharaState::Lose);
    // The last argument marks a remote call, which is followed even though the character has lost.
    // The z of 2 tells this destination from the earlier one, whose z was 0.
    c->SetNextMovePosition({2, 0, 2}, 0.0f, true, true);
    Step();
    EXPECT_NEAR(c->navMeshAgent->Destination().z, 2.0f, 0.1f);
}

TEST_F(CharacterMovementTest, WarpAndPositionResendUseTheSnappedPoint) {
    Character2* own = SpawnActive({0, 0, 0}, true);
    Character2* other = SpawnActive({-2, 0, 0});
    // The point is 5 above the ground, still within the snap reach of 6, so the character lands at
    // ground height.
    other->Warp({3, 5, 3}, false);
    EXPECT_NEAR(other->GetTransform().Position().x, 3.0f, 0.1f);
    EXPECT_NEAR(other->GetTransform().Position().y, 0.0f, 0.2f);
    other->Warp({40, 0, 0}, false);
    EXPECT_NEAR(other->GetTransform().Position().x, 3.0f, 0.1f) << "off the mesh: no warp";

    // The call goes through the same snapping and then moves this character itself, here with a
    // run. For the own character it ends earlier and gives its agent nothing.
    other->SendOwnPositionToOthers({-4, 0, 1}, true);
    EXPECT_NEAR(other->navMeshAgent->Destination().x, -4.0f, 0.1f);
    EXPECT_TRUE(TriggerSet(*other, "to run"));
    own->SendOwnPositionToOthers({-4, 0, 1}, true);
    EXPECT_FALSE(own->navMeshAgent->HasPath()) << "the own character stops at the send";
}

TEST_F(CharacterMovementTest, HopHeightFollowsForceMassAndTime) {
    Character2* c = SpawnActive({0, 0, 0});
    // The rise is 0.02 x force / (mass x 0.01) x t, which is 16t for force 8 and mass 1, less a
    // fall of 30t². At t 0.25 that is 4 - 1.875 = 2.125. At t 1 it would be 16 - 30 = -14 and is
    // held at 0. Only the rise depends on mass, so rank 1 divides 16 by 1.9375.
    const struct {
        int rank;
        float t;
        float force;
        float height;
    } cases[] = {
        {16, 0.1f, 8.0f, 1.3f},  // 16 x 0.1 - 30 x 0.01
        {1, 0.1f, 8.0f, 16.0f / 1.9375f * 0.1f - 0.3f},
        {16, 0.25f, 8.0f, 4.0f - 1.875f},
        {16, 1.0f, 8.0f, 0.0f},  // past the landing: never below 0
        {16, 0.0f, 8.0f, 0.0f},
        {16, 0.1f, 0.0f, 0.0f},
    };
    for (const auto& k : cases) {
        c->playerRank.SetValue(k.rank);
        EXPECT_NEAR(c->HopHeight(k.t, k.force), k.height, 1e-4f)
            << "rank " << k.rank << " t " << k.t << " force " << k.force;
    }
    c->playerRank.SetValue(1);
    const float heavy = c->HopHeight(0.2f, 8.0f);
    c->playerRank.SetValue(16);
    EXPECT_LT(heavy, c->HopHeight(0.2f, 8.0f)) << "a better-ranked, heavier character hops lower";
}

// The hop's whole curve, frame by frame: the arc of jumpForce (a hop of 0) for the mass, an
// extra pull of 0.1 more from the frame after each one that came down, never below the ground,
// and over once it is back there.
TEST_F(CharacterMovementTest, HopOfZeroFollowsTheArcWithItsGrowingPullAndLandsAtZero) {
    for (const int rank : {16, 1}) {
        SCOPED_TRACE(rank);
        Character2* c = SpawnActive({0, 0, 0});
        c->playerRank.SetValue(rank);
        const float fixed = engine::Time::FixedDeltaTime();
        // The same formula as HopHeight, written out again so that the hop is not checked against
        // itself.
        auto arc = [&](float t) {
            return std::max(
                0.0f, fixed * c->jumpForce / (c->Mass() * 0.01f) * t - 0.5f * c->Gravity() * t * t);
        };
        c->Hop(0.0f);
        // The hop's clock starts three frames in, so the first height compared is the one for four
        // frames.
        float t = 3.0f * kFrame;
        float offset = 0.0f;
        float previous = 0.0f;
        float highest = 0.0f;
        int frames = 0;
        bool landed = false;
        // The frame limit ends the loop if the hop never comes down, and the landed check then
        // fails.
        while (!landed && frames < 90) {
            Step();
            ++frames;
            t += kFrame;
            const float h = arc(t);
            const float expected = std::max(0.0f, h + offset);
            // Compared before the clamp to 0, and applied after this frame's height is taken. The
            // first falling frame therefore has no extra pull, the second has 0.1, the third 0.2.
            if (h + offset < previous) {
                offset -= 0.1f;
            }
            previous = expected;
            highest = std::max(highest, expected);
            ASSERT_NEAR(c->avatar->GetTransform().LocalPosition().y, expected, 1e-3f)
                << "frame " << frames;
            landed = expected <= 0.0f;
        }
        EXPECT_TRUE(landed);
        EXPECT_GT(highest, 0.2f) << "it left the ground";
        Step(5);
        // An exact 0 is required: the landing must set the height and not merely come close, and
        // nothing may move it in the frames after.
        EXPECT_EQ(c->avatar->GetTransform().LocalPosition().y, 0.0f) << "the hop is over";
        EXPECT_TRUE(c->IsGrounded());
        // The next rank spawns at the same place, so this character is removed first.
        c->GetGameObject().Destroy();
        Step();
    }
}

}  // namespace
}  // namespace game::testing
