// Dumplings and their stamina change, and the cushion's arc and hits, in an offline battle.
#include "tests/game/battle/FightFixture.h"

#include "game/battle/items/CPlayer.h"

#include <functional>
#include <string>

namespace game::testing {
namespace {

// Runs dumplings, cushions and the room player that places them against pooled objects, with no
// server. The tests take an item from its pool or let a CPlayer place it, step frames, then check
// three things that must agree: the item's active state, the lookup by id and the player's slot.
// An item that goes back to its pool has to leave both the lookup and the slot, or the next one is
// held up.
class FieldItemTest : public FightFixture {
protected:
    void SetUp() override {
        FightFixture::SetUp();
        MakeFightScene();
    }
    // Both dumpling pools hold Kibidango components, so one helper serves the good and the poison
    // kind. The id is set once the object is out of the pool, and GetWithId then finds the item by
    // it. The pool keeps the object; callers only borrow the pointer.
    Kibidango* Place(const char* pool, int id, glm::vec3 at) {
        engine::GameObject* made = pools->GetPooled(pool, at);
        Kibidango* k = made->GetComponent<Kibidango>();
        k->SetId(id);
        return k;
    }
};

TEST_F(FieldItemTest, PickupChangesStaminaAfterAMomentWithItsEmote) {
    // Good dumplings add 0.1 and stop at full: 0.75 becomes 0.85, but 0.95 becomes 1.0 and not
    // 1.05. The poison one takes 0.2 down to 0.14. The face depends on the stamina too, changing
    // from happy to yummy between the 0.75 and 0.8 rows.
    const struct {
        const char* pool;
        float before;
        float after;
        // A pointer to member lets each row name the sprite field it expects, which is read from
        // the live emote further down.
        const std::string Emotion::*face;
    } cases[] = {{"Kibidango", 0.75f, 0.85f, &Emotion::happy},
                 {"Kibidango", 0.8f, 0.9f, &Emotion::yummy},
                 {"Kibidango", 0.95f, 1.0f, &Emotion::yummy},
                 {"Dokudango", 0.2f, 0.14f, &Emotion::failure}};
    int id = 1;
    for (const auto& k : cases) {
        Character2* c = SpawnFighter({2, 0, 0});
        c->movePointValue.SetValue(k.before);
        // No stamina value in the table is negative, so -1 means the callback has not run yet.
        float landed = -1.0f;
        // The callback reads the stamina itself, so this also checks that the change is already
        // applied when the event fires.
        c->onUseKibidango.Subscribe([&](const float&) { landed = c->movePointValue.Value(); });
        Kibidango* item = Place(k.pool, id++, {2, 0, 0});
        Step();
        // Being taken and going back to the pool are separate steps: isActive drops in the pickup
        // frame, while the object itself is only checked to be off about 0.8 s later.
        EXPECT_FALSE(item->isActive);
        Run(0.1f);
        EXPECT_EQ(landed, -1.0f);              // not yet: the change lands 0.2 s later
        c->movePointValue.SetValue(k.before);  // regeneration ran meanwhile
        Run(0.2f);
        // A few physics steps of regeneration may come in before the change.
        EXPECT_NEAR(landed, k.after, 0.003f) << k.pool << " " << k.before;
        Emotion* e = c->EmotionInstance();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->face->sprite, e->*k.face) << k.before;
        Run(0.5f);
        EXPECT_FALSE(item->GetGameObject().ActiveSelf());  // back in its pool
        // The next row spawns its fighter and dumpling on this same spot, where a leftover
        // character could take the item first.
        Remove(c);
    }
}

TEST_F(FieldItemTest, GrapplingCharacterWalksOverADumpling) {
    Character2* a = SpawnFighter({-0.6f, 0, 0});
    Character2* b = SpawnFighter({0.6f, 0, 0});
    // The grapple has to hold before the dumpling is placed midway, 0.6 from each fighter; a free
    // character there could pick it up.
    ASSERT_TRUE(Grapple(*a, *b));
    Kibidango* item = Place("Kibidango", 3, {0, 0, 0});
    Step(3);
    EXPECT_TRUE(item->isActive);
    EXPECT_EQ(Kibidango::GetWithId(3), item);
    EXPECT_EQ(Kibidango::GetWithId(4), nullptr);
}

TEST_F(FieldItemTest, CushionArcAndSamePointDrop) {
    // Halfway along a throw of 10 at 60 degrees the height is 1.732 * 2.5, about 4.33, and at the
    // full distance it is back to zero.
    EXPECT_NEAR(Zabuton::ArcHeight(5.0f, 10.0f, 0.0f, 60.0f), std::tan(glm::radians(60.0f)) * 2.5f,
                1e-4f);
    EXPECT_NEAR(Zabuton::ArcHeight(10.0f, 10.0f, 0.0f, 60.0f), 0.0f, 1e-4f);
    engine::GameObject* made = pools->GetPooled("Zabuton", {1, 0, 1});
    Zabuton* z = made->GetComponent<Zabuton>();
    // Start and target are the same point, so the throw has no length to divide by. The position
    // must stay finite and the cushion must be gone within three frames.
    z->StartThrow({1, 0, 1}, 60.0f, false);
    Step();
    EXPECT_TRUE(engine::IsFinite(made->GetTransform().Position()));
    Step(2);
    EXPECT_FALSE(made->ActiveSelf());
}

TEST_F(FieldItemTest, CushionHitsACharacterOncePerThrowAndDriftsByMirror) {
    Character2* c = SpawnFighter({0, 0, 0});
    CPlayer* player = engine::GameObject::Create("Player")->AddComponent<CPlayer>();
    Step();
    player->ThrowZabuton({-4, 0, 0}, {4, 0, 0}, true, false);
    ASSERT_TRUE(player->zabuton);
    Zabuton* z = player->zabuton.Get();
    int damaged = 0;
    c->stateProperty.Subscribe([&](const CharaState& s) { damaged += s == CharaState::Damage; });
    float maxX = -100.0f;
    // The loop ends when the slot empties; the cap of 90 frames keeps a cushion that never lands
    // from hanging the test.
    for (int i = 0; i < 90 && player->zabuton; ++i) {
        // Keep the character free and under the arc's low start.
        if (c->IsIdling() || c->State() == CharaState::Damage) {
            // The character follows the cushion on the ground even while in Damage, so it stays
            // within reach for the whole flight and a second hit would show in the count.
            c->GetTransform().SetPosition(z->GetTransform().Position() * glm::vec3(1, 0, 1));
        }
        Step();
        // Once the slot is empty the cushion is no longer in flight, so its position must not
        // count toward maxX.
        if (player->zabuton) {
            maxX = std::max(maxX, z->GetTransform().Position().x);
        }
    }
    EXPECT_EQ(damaged, 1);
    EXPECT_FALSE(player->zabuton);  // the slot empties when the cushion lands
    EXPECT_GT(maxX, 4.0f);          // mirrored: drifting toward +x while descending
}

TEST_F(FieldItemTest, TheRoomPlayersSlotsEmptyEachTimeTheirItemGoesBack) {
    CPlayer* player = engine::GameObject::Create("Player")->AddComponent<CPlayer>();
    Step();
    const struct {
        const char* what;
        std::function<void()> place;
        std::function<engine::Component*()> slot;
    } cases[] = {
        {"cushion",
         [&] {
             player->ThrowZabuton({-4, 0, 0}, {4, 0, 0}, false, false);
         },
         [&] { return player->zabuton.Get(); }},
        {"dumpling",
         [&] {
             player->SetKibidango(1, {2, 0, 2}, false);
         },
         [&] { return player->kibidango.Get(); }},
        {"poison dumpling",
         [&] {
             player->SetDokudango(2, {-2, 0, 2}, false);
         },
         [&] { return player->dokudango.Get(); }},
    };
    for (const auto& c : cases) {
        // One round would only show that a slot can be filled; the later rounds show that it can
        // be filled again after emptying.
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(std::string(c.what) + " #" + std::to_string(round));
            c.place();
            engine::Component* item = c.slot();
            ASSERT_NE(item, nullptr);
            // Switching the object off is what returns it here. No frame runs before the next
            // check, so the slot must empty at once.
            item->GetGameObject().SetActive(false);
            EXPECT_EQ(c.slot(), nullptr) << "a slot left full holds back every later one";
        }
    }
}

// A room player has one dumpling of each kind out: a second placed while the first is still
// out (as a peer's owner, short of a clone, places again) sends the first back.
TEST_F(FieldItemTest, ARoomPlayerKeepsOneDumplingOfEachKindOut) {
    CPlayer* player = engine::GameObject::Create("Player")->AddComponent<CPlayer>();
    Step();
    for (const auto& [pool, place] :
         {std::pair<const char*, void (CPlayer::*)(int, glm::vec3, bool)>{"Kibidango",
                                                                          &CPlayer::SetKibidango},
          {"Dokudango", &CPlayer::SetDokudango}}) {
        SCOPED_TRACE(pool);
        (player->*place)(11, {3, 0, 3}, true);
        (player->*place)(12, {-3, 0, 3}, true);
        // Counting active objects in the pool catches a first dumpling that lost its id but still
        // lies on the stage.
        int out = 0;
        for (const auto& object : pools->pools[pool]) {
            out += object && object->ActiveSelf() ? 1 : 0;
        }
        EXPECT_EQ(out, 1);
        EXPECT_EQ(Kibidango::GetWithId(11), nullptr);
        ASSERT_NE(Kibidango::GetWithId(12), nullptr);
        // Ids are looked up across both kinds, so number 12 has to go back before the poison round
        // uses the same ids.
        Kibidango::GetWithId(12)->GetGameObject().SetActive(false);
    }
}

// A room player whose client leaves takes its dumplings off the stage: left there, they would
// hold their clones while the players who come after place their own.
TEST_F(FieldItemTest, ARoomPlayerThatGoesTakesItsDumplingsWithIt) {
    CPlayer* player = engine::GameObject::Create("Player")->AddComponent<CPlayer>();
    Step();
    player->SetKibidango(21, {3, 0, 3}, true);
    player->SetDokudango(22, {-3, 0, 3}, true);
    // Both ids must be found first, or the null results after the player is gone would prove
    // nothing.
    ASSERT_NE(Kibidango::GetWithId(21), nullptr);
    ASSERT_NE(Kibidango::GetWithId(22), nullptr);
    player->GetGameObject().Destroy();
    // Destroy only queues the object, so a frame has to pass before its dumplings can be expected
    // to be gone.
    Step();
    EXPECT_EQ(Kibidango::GetWithId(21), nullptr);
    EXPECT_EQ(Kibidango::GetWithId(22), nullptr);
    for (const char* pool : {"Kibidango", "Dokudango"}) {
        for (const auto& object : pools->pools[pool]) {
            EXPECT_FALSE(object->ActiveSelf()) << pool;
        }
    }
}

}  // namespace
}  // namespace game::testing
