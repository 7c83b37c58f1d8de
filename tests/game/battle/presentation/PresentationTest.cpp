// The character's look at the moments that call for it: emotes at their events, sweat drops of
// a tired character, the flag thrown away with its carrier, the own throw's screenshot and the
// body colour by index.
#include "tests/game/battle/FightFixture.h"

#include "game/battle/presentation/CameraController.h"
#include "game/battle/presentation/CharaPresentation.h"
#include "game/battle/presentation/Flag.h"
#include "game/battle/presentation/PresentationParts.h"
#include "game/core/ScreenShotUtility.h"
#include "game/online/PlayerDataStore.h"

#include "engine/core/Screen.h"
#include "engine/data/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <filesystem>
#include <functional>

namespace game::testing {
namespace {

// Plays battle events on spawned characters and checks the look they get over the frames that
// follow. A test fills the pools its effect is taken from, spawns the characters, triggers the
// event, runs game time and then reads a sprite, an active flag or a transform. The emote tests
// lean on Tired, since low stamina raises a lasting face that a timed one covers for a while. The
// effect tests count a pool's active objects with ActiveIn to see an effect come and go.
class PresentationTest : public FightFixture {
public:
    // What the table's triggers use.
    using FightFixture::arbitration;
    using FightFixture::RunUntil;
    using FightFixture::SpawnFighter;
    using FightFixture::Step;

protected:
    void SetUp() override {
        FightFixture::SetUp();
        MakeFightScene();
    }

public:
    static const std::string& Face(Character2& c) { return c.EmotionInstance()->face->sprite; }
    static bool Shown(Character2& c) { return c.EmotionInstance()->IsShown(); }

    // Sets a stamina low enough for the tired face and hands the character back, so that a spawn
    // can be wrapped in it. It is public because the triggers call it through a PresentationTest
    // reference from inside a derived test class, where protected access would be refused.
    static Character2* Tired(Character2* c) {
        c->movePointValue.SetValue(0.2f);
        return c;
    }

    // Null entries in the pool are skipped and count as not active.
    int ActiveIn(const std::string& pool) {
        int n = 0;
        for (const auto& object : pools->pools[pool]) {
            n += object && object->ActiveSelf() ? 1 : 0;
        }
        return n;
    }
};

// One row of the emote table. The two times follow on from each other: the laugh, with 0.2 and
// 2.0, is up 0.2 s after the trigger and gone about 2.2 s after it.
struct EmoteCase {
    const char* event;
    // Makes the event happen and returns the character whose bubble shows it, spawned tired
    // so the tired face is there to come back.
    std::function<Character2*(PresentationTest&)> trigger;
    // A pointer to member, so the expected sprite is read from the character's own Emotion and a
    // row need not repeat a picture name.
    std::string Emotion::*face;
    float showsAfter;  // the face is up this long after the trigger
    float hideAfter;   // and hides this long after it shows
    bool tiredReturns;
};

TEST_F(PresentationTest, EachEventShowsItsFaceForItsTimeThenTheTiredFaceWhereItReturns) {
    // Both look along +z with a one unit behind b, so a has b's back before it. The one scene
    // serves two rows, and the flag picks whose bubble is watched.
    auto backAttack = [](PresentationTest& t, bool attacker) {
        Character2* a = t.Tired(t.SpawnFighter({0, 0, 0}));
        Character2* b = t.Tired(t.SpawnFighter({0, 0, 1}));
        a->GetTransform().LookAt({0, 0, 5});
        b->GetTransform().LookAt({0, 0, 5});  // its back to a
        t.arbitration->StartScrumBetween(*a, *b, a->GetTransform().Position(),
                                         b->GetTransform().Position());
        EXPECT_TRUE(b->IsBackAttacked());
        return attacker ? a : b;
    };
    const EmoteCase cases[] = {
        {"damage",
         [](PresentationTest& t) {
             Character2* c = t.Tired(t.SpawnFighter({0, 0, 0}));
             c->Damaged(false);
             return c;
         },
         &Emotion::damaged, 0.0f, 1.2f, true},
        {"landing after a throw",
         [](PresentationTest& t) {
             Character2* a = t.SpawnFighter({0, 0, 0});
             Character2* b = t.Tired(t.SpawnFighter({1, 0, 0}));
             a->HoldObject(b->GetTransform(), false);
             a->ThrowHoldingObject({1, 0, 0}, false);
             // Waits for the landing itself, so the row's times count from there and not from the
             // throw.
             EXPECT_TRUE(t.RunUntil([b] { return b->IsDown(); }, 3.0f));
             return b;
         },
         &Emotion::damaged, 0.0f, 1.2f, true},
        {"back attacker", [&](PresentationTest& t) { return backAttack(t, true); },
         &Emotion::chance, 0.0f, 1.2f, true},
        {"caught from behind", [&](PresentationTest& t) { return backAttack(t, false); },
         &Emotion::notGood, 0.0f, 2.4f, true},
        {"a flying body hit someone: its thrower laughs",
         [](PresentationTest& t) {
             Character2* thrower = t.Tired(t.SpawnFighter({-4, 0, 0}));
             Character2* flying = t.SpawnFighter({-2, 0, 0});
             Character2* victim = t.SpawnFighter({2, 0, 0});
             // The flight is set up by hand: the thrower is recorded, the state set to Jump and
             // the trigger called directly, so the row depends on neither a real throw nor a
             // physics contact.
             flying->SetThrower(thrower);
             flying->stateProperty.SetValue(CharaState::Jump);
             flying->OnTriggerEnter(*victim->collider);
             t.Step();
             EXPECT_TRUE(thrower->EmotionInstance()->IsTired()) << "the laugh waits 0.2 s";
             return thrower;
         },
         &Emotion::laugh, 0.2f, 2.0f, true},
        {"ring-out",
         [](PresentationTest& t) {
             Character2* c = t.Tired(t.SpawnFighter({0, 0, 0}));
             c->Lose(false);
             return c;
         },
         &Emotion::stageOut, 0.0f, 3.0f, false},
    };
    for (const EmoteCase& k : cases) {
        SCOPED_TRACE(k.event);
        // The rows reuse the same spots, such as the origin, so each one asks for its fight scene
        // anew before it spawns anyone.
        MakeFightScene();
        Character2* c = k.trigger(*this);
        ASSERT_TRUE(c && c->EmotionInstance());
        Run(k.showsAfter);
        ASSERT_TRUE(Shown(*c));
        EXPECT_EQ(Face(*c), c->EmotionInstance()->*k.face);
        // Looks 0.15 s before the end and, after the 0.3 s run below, 0.15 s past it. For damage,
        // with 1.2, that is at 1.05 s and 1.35 s. Stamina is lowered again in between, or the
        // tired face might have no reason to return.
        Run(k.hideAfter - 0.15f);
        EXPECT_EQ(Face(*c), c->EmotionInstance()->*k.face) << "still up just before its time";
        Tired(c);  // regeneration ran meanwhile
        Run(0.3f);
        if (k.tiredReturns) {
            EXPECT_TRUE(Shown(*c));
            EXPECT_TRUE(c->EmotionInstance()->IsTired());
            EXPECT_FALSE(c->EmotionInstance()->HasDeactivateTimer()) << "the tired face stays";
        } else {
            EXPECT_FALSE(Shown(*c));
        }
    }
}

TEST_F(PresentationTest, TheTiredFaceComesWithTirednessAndGoesWithIt) {
    Character2* c = SpawnFighter({0, 0, 0});
    EXPECT_FALSE(Shown(*c));
    c->movePointValue.SetValue(0.29f);
    EXPECT_TRUE(c->EmotionInstance()->IsTired());
    Run(1.0f);
    EXPECT_TRUE(c->EmotionInstance()->IsTired()) << "no timer on the tired face";
    c->movePointValue.SetValue(0.5f);
    EXPECT_FALSE(Shown(*c));

    // Recovery hides only the tired face, never another one shown meanwhile.
    c->movePointValue.SetValue(0.2f);
    // The damage face now covers the tired one while stamina is still low; the recovery on the
    // next line must then leave it alone.
    c->Damaged(false);
    c->movePointValue.SetValue(0.5f);
    EXPECT_TRUE(Shown(*c));
    EXPECT_EQ(Face(*c), c->EmotionInstance()->damaged);
}

TEST_F(PresentationTest, TiredMovesShowOneSweatAtATimeAndTheNextOnlyAfterAPause) {
    // With three drops to give out, a count of one shows that the character holds back, not that
    // the pool ran dry.
    pools->Fill("Ase", "Prefabs/Effects/Ase", 3);
    Character2* c = SpawnFighter({0, 0, 0});
    c->SetNextMovePosition({3, 0, 0}, 0.0f, true, false);
    EXPECT_EQ(ActiveIn("Ase"), 0) << "a rested character does not sweat";

    Tired(c);
    for (int tap = 0; tap < 3; ++tap) {
        c->SetNextMovePosition({3, 0, static_cast<float>(tap)}, 0.0f, true, false);
        Step();
    }
    EXPECT_EQ(ActiveIn("Ase"), 1);
    ASSERT_TRUE(c->Look().aseFx);
    c->GetTransform().SetPosition({1, 0, 3});
    Step();
    const glm::vec3 drops = c->Look().aseFx->GetTransform().Position();
    EXPECT_LT(glm::distance(drops, c->GetTransform().Position()), 0.2f)
        << "the drops follow the character";
    ASSERT_TRUE(RunUntil([&] { return ActiveIn("Ase") == 0; }, 2.0f)) << "the drops hide";
    // Lowers the stamina regained meanwhile, so the pause is what keeps the drops away and not
    // recovery.
    Tired(c);
    CharaPresentation::ShowAseFx(*c);
    EXPECT_EQ(ActiveIn("Ase"), 0) << "no new drops within 0.8 s of the last";
    // The look letting go of its drops is what the test takes as the end of the pause; after that
    // the same call shows new ones.
    ASSERT_TRUE(RunUntil([&] { return !c->Look().aseFx; }, 1.0f));
    CharaPresentation::ShowAseFx(*c);
    EXPECT_EQ(ActiveIn("Ase"), 1);
    // Waits out this pause too, so that the next check can fail to show drops only because of the
    // state.
    ASSERT_TRUE(RunUntil([&] { return !c->Look().aseFx; }, 3.0f));

    // Neither idle nor moving: no drops.
    c->stateProperty.SetValue(CharaState::Down);
    CharaPresentation::ShowAseFx(*c);
    EXPECT_EQ(ActiveIn("Ase"), 0);
}

TEST_F(PresentationTest, AThrownCarrierThrowsItsFlagUpAndRoundAndItComesBackDown) {
    pools->Fill("Flag", "Prefabs/Battle/Flag", 2);
    MFlag record;
    record.id = 7;
    record.textureName = "flag_001";
    PlayerDataStore::I().Flags = {record};
    Character2* a = SpawnFighter({0, 0, 0});
    Character2* b = SpawnFighter({1, 0, 0});
    CharaPresentation::PrepareFlag(*b, 7);
    ASSERT_TRUE(b->Look().carriedFlag);
    Flag* flag = b->Look().carriedFlag->GetComponent<Flag>();
    engine::Transform& mesh = flag->meshRenderer->GetTransform();
    // The rest pose is read before the throw, as the tween moves and turns this same mesh.
    const glm::vec3 base = mesh.LocalPosition();
    const glm::quat upright = mesh.LocalRotation();
    // 0 when upright and 1 at a half turn. The absolute value is needed because a quaternion and
    // its negative are the same rotation. The dot product is the cosine of half the angle, so the
    // later check for more than 0.5 asks for a turn of over 120 degrees.
    auto tilt = [&] { return 1.0f - std::abs(glm::dot(mesh.LocalRotation(), upright)); };

    a->HoldObject(b->GetTransform(), false);
    a->ThrowHoldingObject({1, 0, 0}, false);
    ASSERT_TRUE(RunUntil([&] { return b->IsJumping(); }, 1.0f));
    float highest = base.y;
    float turned = 0.0f;
    // Samples each frame of the 0.6 s up and 0.6 s down, since the peak would be missed by looking
    // only at the end.
    for (int i = 0; i < static_cast<int>(1.2f / kFrame); ++i) {
        Step();
        highest = std::max(highest, mesh.LocalPosition().y);
        turned = std::max(turned, tilt());
    }
    EXPECT_GT(highest, base.y + 2.5f) << "up 3 over the first 0.6 s";
    EXPECT_GT(turned, 0.5f) << "and spinning";
    Run(0.3f);
    EXPECT_NEAR(mesh.LocalPosition().y, base.y, 1e-3f) << "back down after the yoyo";
    EXPECT_NEAR(tilt(), 0.0f, 1e-4f) << "and upright";
    EXPECT_TRUE(b->Look().carriedFlag->ActiveSelf()) << "the carrier keeps its flag";
    // The store outlives the test, and this fixture has no TearDown of its own to empty it.
    PlayerDataStore::I().Flags.clear();
}

TEST_F(PresentationTest, OnlyTheOwnCharactersThrowAtItsBestScoreSoFarTakesTheShot) {
    engine::Screen::SetSize(64, 48);
    ScreenShotUtility::ResetForTests();
    auto* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag(engine::Camera::kMainCameraTag);
    camera->AddComponent<engine::Camera>();
    // With the score at 0, a best of 0 is equalled and the shot is taken, while a best of 1 is not
    // reached. The last row equals its best as well, so only its not being the own character stops
    // the shot.
    const struct {
        const char* what;
        bool own;
        int best;  // the stage score stays 0 without pop-ups
        bool shot;
    } cases[] = {
        {"own, equal to the best", true, 0, true},
        {"own, below the best", true, 1, false},
        {"another character", false, 0, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The first row leaves a picture behind, which would make the later rows find a file where
        // they expect none.
        std::filesystem::remove(ScreenShotUtility::ScreenShotPath());
        Character2* a = SpawnFighter({0, 0, 0}, k.own);
        Character2* b = SpawnFighter({1, 0, 0});
        a->Look().bestScreenshotScore = k.best;
        a->HoldObject(b->GetTransform(), false);
        // A new capture for each row, begun right before the throw, so a message from an earlier
        // row cannot count.
        engine::LogCapture log;
        a->ThrowHoldingObject({1, 0, 0}, false);
        Run(1.0f);
        EXPECT_EQ(log.Contains("!! TakeShot"), k.shot);
        EXPECT_EQ(std::filesystem::exists(ScreenShotUtility::ScreenShotPath()), k.shot);
        EXPECT_EQ(a->Look().bestScreenshotScore, k.best);
        Remove(a);
        Remove(b);
    }
    engine::Screen::Reset();
    ScreenShotUtility::ResetForTests();
}

TEST_F(PresentationTest, TheBodyTakesTheModelsMaterialAtTheIndexAndNothingOutsideItsList) {
    const struct {
        const char* model;
        int index;
        const char* material;  // the body's first material afterwards
    } cases[] = {
        {"Kaeru", 0, "Materials/Chara/Kaeru_0"},  {"Kaeru", 3, "Materials/Chara/Kaeru_3"},
        {"Usagi", 2, "Materials/Chara/Usagi_2"},  {"Kaeru", 4, "Materials/Chara/Kaeru_0"},
        {"Usagi", -1, "Materials/Chara/Usagi_0"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.model) + " " + std::to_string(k.index));
        // A new character for each row: the material expected after a refused index must be the
        // one it came with, not one an earlier row put on.
        Character2* c = Spawn(k.model, {0, 0, 0});
        // Four indices, 0 to 3, are in the list. For 4 and -1 the call must return false and leave
        // the material ending in _0 in place.
        const bool inList = k.index >= 0 && k.index < 4;
        EXPECT_EQ(CharaPresentation::ChangeBodyRendererMat(*c, k.index), inList);
        auto* renderer = c->bodyRenderer->GetComponent<engine::Renderer>();
        ASSERT_FALSE(renderer->materials.empty());
        EXPECT_EQ(renderer->materials[0]->ResourcePath(), k.material);
        c->GetGameObject().Destroy();
        Step();
    }
}

// The own marker's blink while it grapples: the base scale until the first period, then 1.2x
// and back every period, and the base scale again once the scrum ends.
TEST_F(PresentationTest, TheOwnMarkerBlinksFromTheFirstPeriodAndEndsAtItsBase) {
    // Filled before the own character is spawned, since its marker is expected right after the
    // spawn.
    pools->Fill(CharaPresentation::kMarkerPool, "Prefabs/Battle/MyPositionMarker", 1);
    Character2* own = SpawnFighter({-0.6f, 0, 0}, true);
    Character2* other = SpawnFighter({0.6f, 0, 0});
    ASSERT_TRUE(own->Look().positionMarker);
    engine::Transform& part =
        TakePart(*own->Look().positionMarker, CharaPresentation::kMarkerPart).GetTransform();
    const float base = part.LocalScale().x;
    ASSERT_TRUE(Grapple(*own, *other));
    // Each frame's scale, as multiples of the base, from the scrum's start.
    std::vector<std::pair<float, float>> seen;  // (time, scale)
    float t = kFrame;                           // the grapple's own frame has run
    seen.emplace_back(t, part.LocalScale().x / base);
    while (t < 0.65f) {
        Step();
        t += kFrame;
        seen.emplace_back(t, part.LocalScale().x / base);
    }
    // Reduces the samples to the distinct scales in order: 1, 1, 1.2, 1.2, 1 becomes 1, 1.2, 1.
    // The time of the first change is kept as the start of the blink.
    std::vector<float> steps{seen.front().second};
    float firstGrowth = -1.0f;
    for (const auto& [time, scale] : seen) {
        if (std::abs(scale - steps.back()) > 1e-4f) {
            steps.push_back(scale);
            if (firstGrowth < 0.0f) {
                firstGrowth = time;
            }
        }
    }
    // Six values mean five changes within about 0.65 s, enough to see the blink go up and down
    // more than once.
    ASSERT_GE(steps.size(), 6u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_NEAR(steps[i], i % 2 == 0 ? 1.0f : CharaPresentation::kBlinkScale, 1e-4f) << i;
    }
    // Scales are read only once a frame, so the change may be seen up to a frame away from the
    // period itself.
    EXPECT_NEAR(firstGrowth, CharaPresentation::kBlinkPeriod, kFrame + 1e-4f);

    own->EndScrumAndRepelled(false, false);
    Run(0.3f);
    EXPECT_FALSE(own->IsScrumming());
    EXPECT_FLOAT_EQ(part.LocalScale().x, base);
}

// The trail from a picked dumpling flies to the stamina gauge's spot: across by the camera
// rig's x and the stamina, up to the gauge's height and to z 0, then goes.
TEST_F(PresentationTest, TheGaugeTrailFliesFromTheItemToTheGaugeAndGoes) {
    // A pool of one, so that the second call further down finds no free trail.
    pools->Fill(CharaPresentation::kGaugeTrailPool, "Prefabs/Effects/RecoverHpTrailToGauge", 1);
    auto* camera = engine::GameObject::Create("CameraRig")->AddComponent<CameraController>();
    camera->cameraMoveOffset = engine::GameObject::Create("Rig");
    camera->cameraMoveOffset->GetTransform().SetPosition({2, 0, 0});
    Character2* c = SpawnFighter({0, 0, 0});
    c->movePointValue.SetValue(1.0f);
    const glm::vec3 from{-3, 0.5f, 4};
    engine::GameObject* item = pools->GetPooled("Kibidango", from);
    ASSERT_NE(item, nullptr);
    c->ShowGaugeTrailFx(*item->GetComponent<Kibidango>());
    ASSERT_EQ(ActiveIn(CharaPresentation::kGaugeTrailPool), 1);
    // Refers to the pool's own object, so it can still be read after the trail has been hidden.
    engine::GameObject& fx = *pools->pools[CharaPresentation::kGaugeTrailPool].front();
    // The rig's x of 2 plus 5.5 at full stamina gives 7.5, so from x -3 the trail has 10.5 to go
    // across.
    const glm::vec3 to{2.0f + 5.5f, 21.0f, 0.0f};
    EXPECT_NEAR(fx.GetTransform().Position().x, from.x, 1e-4f);
    // A second trail while the only one flies: none to take, nothing shown.
    c->ShowGaugeTrailFx(*item->GetComponent<Kibidango>());

    Run(0.3f);  // half way: out-cubic across, in-quad up, linear to z 0
    const glm::vec3 mid = fx.GetTransform().Position();
    // Half of the 0.6 s flight gives 1 - 0.5^3 = 0.875 across, 0.5^2 = 0.25 up and 0.5 in depth,
    // or about x 6.19, y 5.63 and z 2. The tolerance leaves room for the frame on which the flight
    // is read.
    EXPECT_NEAR((mid.x - from.x) / (to.x - from.x), 0.875f, 0.06f);
    EXPECT_NEAR((mid.y - from.y) / (to.y - from.y), 0.25f, 0.06f);
    EXPECT_NEAR((mid.z - from.z) / (to.z - from.z), 0.5f, 0.06f);
    // 0.65 s in all, just past the end of the flight; the last run brings it to 1.05 s, by when
    // the trail must be hidden.
    Run(0.35f);
    const glm::vec3 end = fx.GetTransform().Position();
    EXPECT_NEAR(end.x, to.x, 1e-3f);
    EXPECT_NEAR(end.y, to.y, 1e-3f);
    EXPECT_NEAR(end.z, to.z, 1e-3f);
    EXPECT_TRUE(fx.ActiveSelf()) << "it lingers at the gauge";
    Run(0.4f);
    EXPECT_FALSE(fx.ActiveSelf());
}

}  // namespace
}  // namespace game::testing
