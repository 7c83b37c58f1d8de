// Bombs on the shipped battle scene: charging, the cool time of throws, the flight, the
// countdown and who it hurts.
#include "LegacyFixture.h"

#include "engine/render/Renderer.h"

#include <algorithm>

namespace game::testing {
namespace {

using BombTest = LegacyFixture;

TEST_F(BombTest, OverlappingThrowsEachFreeTheirOwnSlotAndTheCoolTimeNeverGoesNegative) {
    LoadBattle();
    CharacterOld* c = Spawn({0, 0, 0});
    ASSERT_EQ(c->bomMaxCount, 2);
    ASSERT_EQ(c->bomCoolTime, 3);
    // Starts at 0 and can only fall, so it stays 0 unless the cool time drops below zero. The
    // subscription also sees values that come and go between two checks.
    int lowest = 0;
    auto watch = c->currentBomCoolTime.Subscribe(
        [&](const int& value) { lowest = std::min(lowest, value); });
    c->SendThrowBom({1, 0, 0});
    Run(1.5f);
    // Thrown while the first cool time still runs, so two countdowns overlap from here. Each has
    // to free one slot without taking the shared cool time below zero.
    c->SendThrowBom({1, 0, 0});
    EXPECT_EQ(c->currentBomCoolTime.Value(), 3) << "the second throw sets the cool time back";
    EXPECT_FALSE(c->coolTimeOk());
    Run(5.0f);
    EXPECT_EQ(c->bomSetCount, 0) << "both slots are free again";
    EXPECT_EQ(c->currentBomCoolTime.Value(), 0);
    EXPECT_GE(lowest, 0);
    EXPECT_TRUE(c->coolTimeOk());
    // The callback refers to the local `lowest`, while the character lives on in the fixture's
    // engine.
    watch.Dispose();
}

TEST_F(BombTest, ThrowsBeyondTheLimitAreRefusedAndACoolTimeOfZeroFreesTheSlotAtOnce) {
    LoadBattle();
    CharacterOld* c = Spawn({0, 0, 0});
    engine::LogCapture log;
    c->SendThrowBom({1, 0, 0});
    c->SendThrowBom({1, 0, 0});
    // The limit is 2, so this third throw and the charge after it are each refused with one log
    // line, and neither takes a slot.
    c->SendThrowBom({1, 0, 0});
    c->SendReadyBom();
    EXPECT_EQ(log.Count("it's bom set max count."), 2u);
    EXPECT_EQ(c->bomSetCount, 2);
    EXPECT_EQ(c->bomLevel.Value(), 0) << "no bomb was taken at the limit";

    // Outlasts the cool time of 3 s, so both slots are free before the cool time is set to 0.
    Run(3.5f);
    c->bomCoolTime = 0;
    log.Clear();
    // Four throws without a frame in between are twice the limit. They all pass only if each one
    // gives its slot back within its own call.
    for (int i = 0; i < 4; ++i) {
        c->SendThrowBom({1, 0, 0});
    }
    EXPECT_EQ(log.Count("it's bom set max count."), 0u);
    EXPECT_EQ(c->bomSetCount, 0);
}

TEST_F(BombTest, ABombThatGoesOffInTheHandIsLetGoAndTheNextChargeTakesAFreshOne) {
    LoadBattle();
    CharacterOld* c = Spawn({0, 0, 0});
    // Three charges make a full one, which sets off the countdown without a throw.
    for (int i = 0; i < 3; ++i) {
        c->SendReadyBom();
    }
    BomFx* first = c->holdingBom.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->thrower) << "a full charge starts the countdown in the hand";
    Run(first->delayBom + 0.2f);
    EXPECT_TRUE(first->Exploded());
    // Letting go also has to clear the charge and restore the speed, or the character would go on
    // walking at the quarter speed of a full charge.
    EXPECT_FALSE(c->holdingBom);
    EXPECT_EQ(c->bomLevel.Value(), 0);
    EXPECT_NEAR(c->navMeshAgent->speed, c->baseSpeed, 1e-4f);

    c->SendReadyBom();
    BomFx* next = c->holdingBom.Get();
    ASSERT_NE(next, nullptr);
    // A bomb that went off stays active for about two seconds more, so the pool must hand out a
    // different one here.
    EXPECT_NE(next, first);
    EXPECT_FALSE(next->Exploded());
    EXPECT_EQ(c->bomLevel.Value(), 1);
}

TEST_F(BombTest, AThrowFliesAtPointThreeSecondsAUnitAndOnlyLongOnesBounce) {
    LoadBattle();
    CharacterOld* c = Spawn({-5, 0, 0});
    struct Case {
        glm::vec3 target;
        float seconds;
        bool bounces;
    };
    // The long throw covers 10 units, which at 0.3 s a unit makes 3 s.
    for (const Case& k : {Case{{5, 0, 0}, 3.0f, true}, Case{{-3.6f, 0, 0}, 0.48f, false}}) {
        c->SendReadyBom();
        BomFx* bomb = c->holdingBom.Get();
        ASSERT_NE(bomb, nullptr);
        c->SendThrowBom(k.target);
        EXPECT_FALSE(c->holdingBom);
        float highest = 0.0f;
        // Follows the image's height over the first half of the flight, about 45 frames for the
        // long throw. The height is local to the bomb, so the bounce shows there and not in the
        // bomb's own position.
        for (int i = 0; i < static_cast<int>(k.seconds * 0.5f / kFrame); ++i) {
            Step();
            highest = std::max(highest, bomb->bomImage->GetTransform().LocalPosition().y);
        }
        // Not there at half time but there 0.1 s after the full time, which puts the arrival
        // between those two moments.
        EXPECT_GT(glm::distance(bomb->GetTransform().Position(), k.target), 0.05f);
        Run(k.seconds * 0.5f + 0.1f);
        EXPECT_LT(glm::distance(bomb->GetTransform().Position(), k.target), 0.05f);
        EXPECT_EQ(highest > 0.01f, k.bounces);
        // Lets this bomb finish and the cool time run out, so the next case starts with an empty
        // hand and a free slot.
        Run(5.5f);
    }
}

TEST_F(BombTest, TheCountdownReddensThenGoesOffAtTheDelayAndTheBombGoesTwoSecondsLater) {
    LoadBattle();
    CharacterOld* c = Spawn({-6, 0, -8});
    c->SendReadyBom();
    BomFx* bomb = c->holdingBom.Get();
    ASSERT_NE(bomb, nullptr);
    c->SendThrowBom({6, 0, 8});
    const glm::vec4 red{174.0f / 255.0f, 50.0f / 255.0f, 29.0f / 255.0f, 1.0f};
    auto colour = [&] { return bomb->bomImage->SharedMaterial()->Color(); };
    // The extra frame makes sure that the step which completes the reddening has run.
    Run(bomb->delayBom - 0.2f + kFrame);
    EXPECT_LT(glm::distance(colour(), red), 0.02f) << "fully red 0.2 s before it goes off";
    EXPECT_TRUE(bomb->isCountingDown());
    EXPECT_TRUE(bomb->damageArea->Enabled());
    Run(0.2f + kFrame);
    EXPECT_TRUE(bomb->Exploded());
    // The zone is on only during the countdown. Once the bomb has gone off it is disabled,
    // although the bomb object itself remains for its effect.
    EXPECT_FALSE(bomb->damageArea->Enabled());
    EXPECT_TRUE(bomb->explosionFx->ActiveSelf());
    // Brackets the two seconds: the bomb is still active after 1.8 s and gone after 2.1 s. Its
    // thrower is cleared too, so the pooled object does not carry it into its next use.
    Run(1.8f);
    EXPECT_TRUE(bomb->GetGameObject().ActiveSelf());
    Run(0.3f);
    EXPECT_FALSE(bomb->GetGameObject().ActiveSelf());
    EXPECT_FALSE(bomb->thrower);
}

TEST_F(BombTest, ABombHurtsOnlyTheOwnCharacterInItsZoneThatIsNeitherInvincibleNorDown) {
    struct Case {
        const char* what;
        glm::vec3 ownAt;
        bool invincible;
        bool downed;
        bool hurt;
    };
    for (const Case& k : {Case{"on the bomb", {0, 0, 0}, false, false, true},
                          Case{"beside it", {0.6f, 0, 0.4f}, false, false, true},
                          Case{"outside the zone", {1.5f, 0, 0}, false, false, false},
                          Case{"invincible", {0, 0, 0}, true, false, false},
                          Case{"down", {0, 0, 0}, false, true, false}}) {
        SCOPED_TRACE(k.what);
        // Every case reloads the scene, so no state, character or bomb is left from the one
        // before. The wait lets the pool fill before a bomb is taken from it.
        engine.LoadSceneNow("Battle");
        Run(kPrewarmSeconds);
        CharacterOld* thrower = SpawnVulnerable({-4, 0, -4});
        CharacterOld* own = SpawnVulnerable(k.ownAt);
        // The owner is static and decides which character is judged for damage here.
        CharacterOld::owner = engine::Ref<CharacterOld>(own);
        if (k.invincible) {
            // Set by hand after the start-up invincibility has ended, so only the cases that ask
            // for it are invincible.
            own->state.actionState.SetValue(ActionStateOld::Invincible);
        }
        if (k.downed) {
            own->state.moveState.SetValue(MoveStateOld::Downed);
        }
        // Taken straight from the pool and put in place, which leaves charging, flight and slots
        // out of this test.
        BomFx* bomb = PoolManager::I()->GetPooled<BomFx>("Bom");
        ASSERT_NE(bomb, nullptr);
        bomb->GetTransform().SetPosition({0, 0, 0});
        bomb->GetTransform().SetLocalRotation(engine::QuaternionFromEuler({90, 0, 0}));
        bomb->StartCountDown(*thrower);
        // Starts only now, so a roll logged during the set-up cannot count as a hit.
        engine::LogCapture log;
        Run(bomb->delayBom + 0.1f);
        EXPECT_EQ(log.Contains("=== Roll"), k.hurt);
        EXPECT_FALSE(thrower->state.IsRolling()) << "other characters are judged on their devices";
    }
}

TEST_F(BombTest, AKnockBackPointsAwayFromTheBombAndIsZeroOnTopOfIt) {
    // The two points coincide and leave no direction to normalise, so this input needs an answer
    // of its own.
    EXPECT_EQ(BomFx::KnockBackVector({1, 0, 1}, {1, 0, 1}, 0.8f), glm::vec3(0.0f));
    // The offset (3, 0, 4) has length 5 and so the direction (0.6, 0, 0.8). Times 0.8 this gives
    // (0.48, 0, 0.64).
    const glm::vec3 away = BomFx::KnockBackVector({0, 0, 0}, {3, 0, 4}, 0.8f);
    EXPECT_NEAR(away.x, 0.48f, 1e-5f);
    EXPECT_NEAR(away.z, 0.64f, 1e-5f);
}

TEST_F(BombTest, ABombWhoseThrowerLeftStillGoesOffAndNamesNoAttacker) {
    LoadBattle();
    CharacterOld* thrower = SpawnVulnerable({0, 0, -1});
    CharacterOld* own = SpawnVulnerable({0, 0, 0});
    CharacterOld::owner = engine::Ref<CharacterOld>(own);
    thrower->SendReadyBom();
    BomFx* bomb = thrower->holdingBom.Get();
    ASSERT_NE(bomb, nullptr);
    thrower->SendThrowBom({0, 0, 0});
    // The bomb must outlive its thrower: the pointer taken above is still used after this. The
    // step lets the destruction take effect before the countdown ends.
    thrower->GetGameObject().Destroy();
    Step();
    engine::LogCapture log;
    Run(bomb->delayBom + 0.1f);
    // The bomb's reference to its thrower reads as empty once the character is gone, so the
    // explosion has to cope without one.
    EXPECT_FALSE(bomb->thrower);
    EXPECT_TRUE(log.Contains("=== Roll : ownerId 0"));
}

}  // namespace
}  // namespace game::testing
