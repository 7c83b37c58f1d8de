// The character's look at the moments that call for it: emotes at their events, sweat drops of
// a tired character, the flag thrown away with its carrier, the own throw's screenshot and the
// body colour by index.
#include "FightFixture.h"

#include "battle/CharaPresentation.h"
#include "battle/Flag.h"
#include "core/ScreenShotUtility.h"
#include "title/online/PlayerDataStore.h"

#include "engine/core/Screen.h"
#include "engine/data/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <filesystem>
#include <functional>

namespace game::testing {
namespace {

// The fixture's members are made public because the triggers in the table below are lambdas that
// work on a PresentationTest from outside, where protected members could not be reached.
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
    // The face is told by the sprite name in the bubble. The character must already have its
    // emotion instance.
    static const std::string& Face(Character2& c) { return c.EmotionInstance()->face->sprite; }
    static bool Shown(Character2& c) { return c.EmotionInstance()->IsShown(); }

    // Sets the move points to 0.2, low enough for the tired face, and hands the character back so
    // that a spawn can be wrapped in the call.
    static Character2* Tired(Character2* c) {
        c->movePointValue.SetValue(0.2f);
        return c;
    }

    int ActiveIn(const std::string& pool) {
        int n = 0;
        for (const auto& object : pools->pools[pool]) {
            n += object && object->ActiveSelf() ? 1 : 0;
        }
        return n;
    }
};

struct EmoteCase {
    const char* event;
    // Makes the event happen and returns the character whose bubble shows it, spawned tired
    // so the tired face is there to come back.
    std::function<Character2*(PresentationTest&)> trigger;
    // Points to the member of Emotion that holds the expected sprite name; it is read from the
    // character's own instance when the check runs.
    std::string Emotion::*face;
    float showsAfter;  // the face is up this long after the trigger
    float hideAfter;   // and hides this long after it shows
    bool tiredReturns;
};

TEST_F(PresentationTest, EachEventShowsItsFaceForItsTimeThenTheTiredFaceWhereItReturns) {
    // One scrum serves two cases: the attacker shows the chance face and the one caught shows the
    // other, so the flag only picks whose bubble to watch.
    auto backAttack = [](PresentationTest& t, bool attacker) {
        Character2* a = t.Tired(t.SpawnFighter({0, 0, 0}));
        Character2* b = t.Tired(t.SpawnFighter({0, 0, 1}));
        // Both look toward z 5, with a at z 0 and b at z 1, so b stands in front of a and faces
        // away from it.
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
             // The case's times count from the landing and not from the throw, so the trigger
             // returns only once the thrown character is down.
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
             flying->thrower = thrower;
             // The flight is staged by hand: thrower and state are set and the collision is
             // reported directly, so the case does not depend on a real throw hitting its mark.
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
        // Each case gets a fresh scene, so no character or running timer from the case before can
        // disturb it.
        MakeFightScene();
        Character2* c = k.trigger(*this);
        ASSERT_TRUE(c && c->EmotionInstance());
        Run(k.showsAfter);
        ASSERT_TRUE(Shown(*c));
        EXPECT_EQ(Face(*c), c->EmotionInstance()->*k.face);
        // The hiding time is bracketed by 0.15 s on either side. For the damage face of 1.2 s, the
        // checks fall at 1.05 s, still up, and at 1.35 s, gone.
        Run(k.hideAfter - 0.15f);
        EXPECT_EQ(Face(*c), c->EmotionInstance()->*k.face) << "still up just before its time";
        // The points must be low again before the event's face ends; a character that had
        // recovered would have no tired face to come back to.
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
    // The limit for tiredness lies between the values used here: 0.29 brings the face and 0.5
    // takes it away, with no frame run in between.
    c->movePointValue.SetValue(0.29f);
    EXPECT_TRUE(c->EmotionInstance()->IsTired());
    Run(1.0f);
    EXPECT_TRUE(c->EmotionInstance()->IsTired()) << "no timer on the tired face";
    c->movePointValue.SetValue(0.5f);
    EXPECT_FALSE(Shown(*c));

    // Recovery hides only the tired face, never another one shown meanwhile.
    c->movePointValue.SetValue(0.2f);
    // The damaged face replaces the tired one while the points are low, so the recovery on the
    // next line meets a face it must leave alone.
    c->Damaged(false);
    c->movePointValue.SetValue(0.5f);
    EXPECT_TRUE(Shown(*c));
    EXPECT_EQ(Face(*c), c->EmotionInstance()->damaged);
}

}  // namespace
}  // namespace game::testing
