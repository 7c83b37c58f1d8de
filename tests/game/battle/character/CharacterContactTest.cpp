// Two bodies touching: scrum requests from contact, scrum entry with the back-attack rule,
// holding, leaving and the trigger's return, and flying bodies hitting characters and scrums.
#include "tests/game/battle/GrappleFixture.h"

#include <cmath>

namespace game::testing {
namespace {

// A character that records being thrown, built in code without a model.
class SpyChara : public Character2 {
public:
    // The overrides record and do not call the base class, so a hit leaves the spy's state and
    // place as the test set them.
    IThrower* startedBy = nullptr;
    int starts = 0;
    std::vector<glm::vec3> velocities;
    void ThrownStart(IThrower* by, bool) override {
        startedBy = by;
        ++starts;
    }
    void Thrown(const glm::vec3& v, bool) override { velocities.push_back(v); }
};

class CharacterContactTest : public GrappleFixture {
protected:
    SpyChara* SpawnSpy(glm::vec3 at) {
        auto* o = engine::GameObject::Create("Spy");
        // Kept inactive until the agent and collider are linked, so that activation finds the
        // character complete. There is no template to fill these links in.
        o->SetActive(false);
        o->GetTransform().SetPosition(at);
        auto* agent = o->AddComponent<engine::NavMeshAgent>();
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        auto* spy = o->AddComponent<SpyChara>();
        spy->navMeshAgent = agent;
        spy->collider = box;
        o->SetActive(true);
        // Registered before it is activated, in the same order as `SpawnActive`.
        units->units.push_back(spy);
        spy->ActivateInternal("", 0);
        spy->SetIdleState();
        Step();
        return spy;
    }
    // A started scrum at the origin, with no member yet.
    Scrum* EmptyScrum() {
        Scrum* scrum = Arbitration().FreeScrum();
        scrum->StartScrum({0, 0, 0});
        return scrum;
    }
    static void FaceYaw(Character2& c, float degrees) {
        // Yaw 0 faces +z and 90 faces +x.
        c.GetTransform().SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
    }
    static float Factor(const Character2& c, SpeedFactor key) {
        const float* f = c.speedFactors.TryGet(key);
        // -1 stands for a factor that is not set; the expected factors are zero or more, so a
        // missing one can't pass.
        return f ? *f : -1.0f;
    }
};

TEST_F(CharacterContactTest, TwoCharactersTouchingGrappleInOneScrum) {
    MakeGrappleScene();
    Character2* a = SpawnActive({-3, 0, 0});
    Character2* b = SpawnActive({3, 0, 0});
    int onA = 0;
    int onB = 0;
    // Entering adds 1 and leaving takes 100, so a final 1 means one entry and no exit. An entry
    // followed by an exit would give -99.
    a->onScrum.Subscribe([&](const bool& v) { onA += v ? 1 : -100; }).AddTo(*a);
    b->onScrum.Subscribe([&](const bool& v) { onB += v ? 1 : -100; }).AddTo(*b);
    // Both triggers see the same contact.
    a->Warp({-0.25f, 0, 0}, false);
    b->Warp({0.25f, 0, 0}, false);
    Step(3);
    ASSERT_EQ(ScrummingCount(), 1);
    Scrum* scrum = a->currentScrum.Value().Get();
    ASSERT_NE(scrum, nullptr);
    EXPECT_EQ(b->currentScrum.Value().Get(), scrum);
    EXPECT_EQ(scrum->Members().size(), 2u);
    EXPECT_EQ(onA, 1);
    EXPECT_EQ(onB, 1);
    for (Character2* c : {a, b}) {
        EXPECT_NEAR(c->movePointValue.Value(), 0.95f, 0.002f) << "less any regeneration";
        EXPECT_EQ(&c->GetTransform().Parent()->GetGameObject(), &scrum->GetGameObject());
        EXPECT_FALSE(c->navMeshAgent->Enabled());
        EXPECT_FALSE(c->collider->Enabled());
        EXPECT_FALSE(c->IsBackAttacked()) << "side by side is not from behind";
        EXPECT_TRUE(c->IsHolding());
    }
}

TEST_F(CharacterContactTest, FromOneHundredAndTwentyDegreesOnItIsABackAttack) {
    // The limit is inclusive: 119.9 is not from behind and 120 is. The -150 case shows that the
    // side doesn't matter, and the last that a scrum with one member already caught from behind
    // does not mark a second.
    const struct {
        float angle;  // between the character's forward and its way to the centre
        bool firstBackAttacked;
        bool backAttacked;
    } cases[] = {{0.0f, false, false},  {90.0f, false, false}, {119.9f, false, false},
                 {120.0f, false, true}, {180.0f, false, true}, {-150.0f, false, true},
                 {180.0f, true, false}};
    for (const auto& k : cases) {
        // A new scene for each case, so that the members and states of the last one can't affect
        // the entry.
        MakeGrappleScene();
        Scrum* scrum = EmptyScrum();
        Character2* c = SpawnActive({0, 0, -3});
        if (k.firstBackAttacked) {
            Character2* first = SpawnActive({0, 0, 3});
            first->StartScrum(*scrum, {0, 0, 0.5f});
            // Set after the first one has entered, because entering decides this state itself.
            first->stateProperty.SetValue(CharaState::BackAttacked);
        }
        FaceYaw(*c, k.angle);  // the way to the centre from (0, 0, -0.5) is +z, yaw 0
        c->StartScrum(*scrum, {0, 0, -0.5f});
        EXPECT_EQ(c->IsBackAttacked(), k.backAttacked) << k.angle << " " << k.firstBackAttacked;
        // 1 means facing the centre and -1 facing straight away. Entry turns the character fully
        // to one or the other: at 120 degrees the product would be -0.5 if it kept its facing.
        const float toCentre = glm::dot(c->GetTransform().Forward(), glm::vec3(0, 0, 1));
        EXPECT_NEAR(toCentre, k.backAttacked ? -1.0f : 1.0f, 1e-3f)
            << k.angle << ": faces away when caught from behind, else the centre";
    }
}

TEST_F(CharacterContactTest, EnteringOnTheCentreItselfIsNotFromBehindAndKeepsTheFacing) {
    MakeGrappleScene();
    Scrum* scrum = EmptyScrum();
    Character2* c = SpawnActive({0, 0, -3});
    FaceYaw(*c, 150.0f);
    const glm::quat before = c->GetTransform().Rotation();
    // With no distance to the centre there is no direction to measure or turn to, so the angle
    // counts as 0 and the rotation must survive.
    c->StartScrum(*scrum, scrum->GetTransform().Position());
    EXPECT_FALSE(c->IsBackAttacked());
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(c->GetTransform().Rotation(), before)), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Character2::DirAngle({0, 0, 1}, {1, 0, 1}, {1, 0, 1}), 0.0f);
}

TEST_F(CharacterContactTest, HoldingSetsTheFactorAndPoseByWhetherItWasCaughtFromBehind) {
    MakeGrappleScene();
    const struct {
        bool backAttacked;
        bool throwable;
        float factor;
        const char* param;
    } cases[] = {{false, true, 0.5f, "tukami"},
                 {true, true, 0.0f, "to jitabata"},
                 {false, false, 0.5f, "tukami"}};
    for (const auto& k : cases) {
        Character2* c = SpawnActive({-2, 0, 0});
        Character2* other = SpawnActive({2, 0, 0});
        engine::GameObject* plain = engine::GameObject::Create("Plain");
        if (k.backAttacked) {
            // Must be set before holding, since `HoldObject` picks the factor and pose from the
            // state at that moment.
            c->stateProperty.SetValue(CharaState::BackAttacked);
        }
        // Raised on purpose, so that the ground check below proves that holding moved the avatar
        // down.
        c->avatar->GetTransform().SetLocalPosition({0, 0.8f, 0});
        // The plain object has no throwable part, so `HoldingObject` stays null, yet the factor
        // and the pose are set all the same.
        c->HoldObject(k.throwable ? other->GetTransform() : plain->GetTransform(), false);
        EXPECT_EQ(c->HoldingObject(), k.throwable ? static_cast<IThrowable*>(other) : nullptr);
        EXPECT_FLOAT_EQ(Factor(*c, SpeedFactor::Holding), k.factor) << k.param;
        EXPECT_TRUE(TriggerSet(*c, k.param)) << k.param;
        EXPECT_FLOAT_EQ(c->avatar->GetTransform().Position().y, 0.0f) << "put on the ground";
        EXPECT_EQ(c->IsBackAttacked(), k.backAttacked);
    }
}

TEST_F(CharacterContactTest, TheTriggerReturnsOnlyAfterASecondAndOnceFreeToMove) {
    MakeGrappleScene();
    Character2* a = SpawnActive({-1, 0, 0});
    Character2* b = SpawnActive({1, 0, 0});
    int left = 0;
    // Counts departures only; the entry made by `Pair` adds nothing.
    a->onScrum.Subscribe([&](const bool& v) { left += v ? 0 : 1; }).AddTo(*a);
    ASSERT_NE(Pair(*a, *b), nullptr);
    a->EndScrumAndRepelled(false, false);
    // Put in Damage before leaving, so that for `b` the second passes while it is not free to
    // move.
    b->stateProperty.SetValue(CharaState::Damage);
    b->EndScrumAndRepelled(false, false);
    EXPECT_EQ(left, 1);
    EXPECT_TRUE(a->navMeshAgent->Enabled());
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
    // 27 frames, just short of a second; the 6 that follow bring it to 1.1 seconds.
    Run(0.9f);
    EXPECT_FALSE(a->collider->Enabled());
    Run(0.2f);
    EXPECT_TRUE(a->collider->Enabled());
    Run(1.0f);
    EXPECT_FALSE(b->collider->Enabled()) << "still in Damage";
    b->SetIdleState();
    // One frame is enough, as the wait ran out long ago and only the state was holding the trigger
    // back.
    Step();
    EXPECT_TRUE(b->collider->Enabled());
}

TEST_F(CharacterContactTest, MovingStraightToAnotherScrumDoesNotLeave) {
    MakeGrappleScene();
    Character2* a = SpawnActive({-1, 0, 0});
    Character2* b = SpawnActive({1, 0, 0});
    int left = 0;
    a->onScrum.Subscribe([&](const bool& v) { left += v ? 0 : 1; }).AddTo(*a);
    Scrum* first = Pair(*a, *b);
    ASSERT_NE(first, nullptr);
    Scrum* second = EmptyScrum();
    // Goes from one scrum to the other without an empty value between. The change itself must take
    // `a` off the first scrum's list, since the test makes no call to leave.
    a->currentScrum.SetValue(engine::Ref<Scrum>(second));
    EXPECT_EQ(left, 0);
    EXPECT_FALSE(a->navMeshAgent->Enabled());
    EXPECT_EQ(first->Members(), std::vector<Character2*>{b}) << "the old scrum let it go";
}

TEST_F(CharacterContactTest, ContactRequestsAScrumOnlyFromAFreeCharacterThatCanMove) {
    const struct {
        const char* what;
        // `self` belongs to the character whose trigger handler is called, `other` to the one it
        // touches.
        CharaState self;
        CharaState other;
        bool holding;
        bool requests;
    } cases[] = {
        {"idle meets idle", CharaState::Idle, CharaState::Idle, false, true},
        {"moving meets idle", CharaState::Move, CharaState::Idle, false, true},
        {"holding", CharaState::Idle, CharaState::Idle, true, false},
        {"in Init", CharaState::Init, CharaState::Idle, false, false},
        {"knocked back", CharaState::Damage, CharaState::Idle, false, false},
        {"the other is flying", CharaState::Idle, CharaState::Jump, false, false},
        {"the other is in Init", CharaState::Idle, CharaState::Init, false, false},
    };
    for (const auto& k : cases) {
        MakeGrappleScene();
        Character2* a = SpawnActive({-2, 0, 0});
        Character2* b = SpawnActive({2, 0, 0});
        a->stateProperty.SetValue(k.self);
        b->stateProperty.SetValue(k.other);
        if (k.holding) {
            a->SetHoldingObject(b);
        }
        // Called by hand while the two stand 4 units apart, so just one side sees the contact. A
        // single request has no partner to pair with and stays in the list to be counted.
        a->OnTriggerEnter(*b->collider);
        EXPECT_EQ(Arbitration().scrumRequestList.size(), k.requests ? 1u : 0u) << k.what;
    }
}

TEST_F(CharacterContactTest, AFlyingBodyKnocksAFreeCharacterFlyingCreditingItsThrower) {
    const struct {
        CharaState victim;
        bool knocked;
    } cases[] = {{CharaState::Idle, true},
                 {CharaState::Move, true},
                 {CharaState::Down, false},
                 {CharaState::Damage, false}};
    for (const auto& k : cases) {
        MakeGrappleScene();
        Character2* flying = SpawnActive({-2, 0, 0});
        Character2* throwerChara = SpawnActive({-4, 0, 0});
        SpyChara* victim = SpawnSpy({2, 0, 0});
        // The credit must pass through the flying body to whoever threw it, so the two are
        // different characters.
        flying->SetThrower(throwerChara);
        // Rank adds 0.0625 per step to the throw force: 8 * 0.0625 = 0.5, and half of the sum is
        // handed on.
        flying->playerRank.SetValue(8);
        flying->stateProperty.SetValue(CharaState::Jump);
        // Set last, after `SpawnSpy` has made the victim idle and run a frame.
        victim->stateProperty.SetValue(k.victim);
        flying->OnTriggerEnter(*victim->collider);
        EXPECT_TRUE(Arbitration().scrumRequestList.empty());
        if (!k.knocked) {
            EXPECT_EQ(victim->starts, 0);
            // Cases without a knock have no velocity to compare.
            continue;
        }
        EXPECT_EQ(victim->startedBy, throwerChara);
        ASSERT_EQ(victim->velocities.size(), 1u);
        // Forward plus up is not normalised, so the push is as strong upwards as it is forwards.
        const glm::vec3 expected = (flying->GetTransform().Forward() + glm::vec3(0, 1, 0)) *
                                   (flying->throwForce + 8 * 0.0625f) * 0.5f;
        EXPECT_NEAR(glm::distance(victim->velocities[0], expected), 0.0f, 1e-4f);
    }
}

TEST_F(CharacterContactTest, AFlyingBodyHittingAScrumThrowsEveryMember) {
    MakeGrappleScene();
    SpyChara* a = SpawnSpy({-0.5f, 0, 0});
    SpyChara* b = SpawnSpy({0.5f, 0, 0});
    Scrum* scrum = Pair(*a, *b);
    ASSERT_NE(scrum, nullptr);
    // One member is in the back-attacked state, so the test shows that this does not spare it.
    b->stateProperty.SetValue(CharaState::BackAttacked);
    Character2* flying = SpawnActive({0, 0, -3});
    Character2* throwerChara = SpawnActive({0, 0, -5});
    flying->SetThrower(throwerChara);
    flying->stateProperty.SetValue(CharaState::Jump);
    // The contact is with the scrum's own collider; the members' colliders are off while they
    // grapple.
    flying->OnTriggerEnter(*scrum->GetGameObject().GetComponent<engine::Collider>());
    // The share is 0.3 here, against 0.5 for a hit on a single character, and each member gets the
    // whole of it rather than a split.
    const glm::vec3 expected =
        (flying->GetTransform().Forward() + glm::vec3(0, 1, 0)) * flying->throwForce * 0.3f;
    for (SpyChara* m : {a, b}) {
        EXPECT_FALSE(m->IsScrumming());
        EXPECT_EQ(m->startedBy, throwerChara);
        ASSERT_EQ(m->velocities.size(), 1u);
        EXPECT_NEAR(glm::distance(m->velocities[0], expected), 0.0f, 1e-4f);
    }
    // With every member thrown out, the scrum is free to be used again.
    EXPECT_TRUE(scrum->IsReady());
}

}  // namespace
}  // namespace game::testing
