// The stage ellipse, who is judged for a ring-out and when, who is credited, and the rank
// ladder of a bout's winner.
#include "tests/game/battle/FightFixture.h"

#include "game/battle/match/StageArea.h"

namespace game::testing {
namespace {

class RingOutTest : public FightFixture {
protected:
    void SetUp() override {
        FightFixture::SetUp();
        MakeFightScene();
        // Half-axes of 5 along x and 3 along z; the positions in the tests below are chosen around
        // these two numbers.
        area.radius = {5.0f, 3.0f};
    }
    void Judge(bool online) {
        area.CheckRingOut([this] { return units->Units(); }, units->own, online);
    }
    StageArea area;
};

TEST_F(RingOutTest, EllipseCountsItsEdgeInsideAndIgnoresHeight) {
    // (4, 0, 2) is within both radii taken alone but out of the ellipse: 16/25 + 4/9 is about
    // 1.08, over 1. (5, 0, 0) gives exactly 1 and still counts as inside.
    const struct {
        glm::vec3 p;
        bool out;
    } cases[] = {{{5, 0, 0}, false},    {{5.01f, 0, 0}, true}, {{0, 7, 2.9f}, false},
                 {{0, 0, 3.01f}, true}, {{-5, 0, 0}, false},   {{4, 0, 2}, true}};
    for (const auto& k : cases) {
        EXPECT_EQ(area.IsOutOfStageArea(k.p), k.out) << k.p.x << "," << k.p.y << "," << k.p.z;
    }
    StageArea moved = area;
    // The offset's second number shifts z, not height: the centre becomes (10, -2) on the ground.
    // (15, 0, -2) is then on the edge, and (5, 0, 0) is out with 1 + 4/9.
    moved.offset = {10.0f, -2.0f};
    EXPECT_FALSE(moved.IsOutOfStageArea({15, 0, -2}));
    EXPECT_TRUE(moved.IsOutOfStageArea({5, 0, 0}));
}

TEST_F(RingOutTest, UnitOutsideBeforeActivationLosesOnlyAfterIt) {
    Character2* c = Spawn("Kaeru", {4.5f, 0, 0});
    // Judge looks only at this list, so without the entry the second call would have nobody to
    // declare out.
    units->units.push_back(c);
    Step();
    c->GetTransform().SetPosition({6, 0, 0});
    // At x = 6 the character is beyond the radius of 5 but not yet active, so it is passed over.
    // It stays there, and the next call after SetIdleState catches it.
    Judge(false);
    EXPECT_TRUE(c->isInit());
    c->SetIdleState();
    Judge(false);
    EXPECT_TRUE(c->IsLose());
}

TEST_F(RingOutTest, OnlineOnlyTheOwnCharacterIsJudged) {
    Character2* own = SpawnFighter({0, 0, 0}, true);
    Character2* remote = SpawnFighter({1, 0, 0});
    own->GetTransform().SetPosition({6, 0, 0});
    // Both stand equally far out, which leaves ownership as the one difference between them in the
    // online call.
    remote->GetTransform().SetPosition({-6, 0, 0});
    Judge(true);
    EXPECT_TRUE(own->IsLose());
    EXPECT_FALSE(remote->IsLose());
    Judge(false);
    EXPECT_TRUE(remote->IsLose());
}

TEST_F(RingOutTest, DefeaterIsTheHeldPartnerTheThrowerOrNobody) {
    Character2* a = SpawnFighter({-0.6f, 0, 0});
    Character2* b = SpawnFighter({0.6f, 0, 0});
    Character2* free = SpawnFighter({3, 0, 0});
    ASSERT_TRUE(Grapple(*a, *b));
    EXPECT_EQ(a->GetDefeater(), b);
    EXPECT_EQ(b->GetDefeater(), a);
    EXPECT_EQ(free->GetDefeater(), nullptr);
    free->SetThrower(a);
    EXPECT_EQ(free->GetDefeater(), a);
    // A thrower gone from the match before its throw lands credits nobody.
    Character2* gone = SpawnFighter({-3, 0, 0});
    Character2* flying = SpawnFighter({0, 0, 3});
    flying->SetThrower(gone);
    gone->GetGameObject().Destroy();
    // The frame lets the destruction take effect; the thrower recorded in `flying` must then read
    // as null, and Lose must cope with having no defeater.
    Step();
    EXPECT_EQ(flying->GetDefeater(), nullptr);
    flying->Lose(false);
    EXPECT_TRUE(flying->IsLose());

    Character2* credited = nullptr;
    a->onOutStageArea.Subscribe([&](Character2* const& d) { credited = d; });
    // The partner is credited even though the scrum is left within the same call, so the defeater
    // has to be determined before the hold is dropped.
    a->Lose(false);
    EXPECT_EQ(credited, b);
    EXPECT_FALSE(a->IsScrumming());
    Step();
    EXPECT_FALSE(b->IsScrumming());  // the partner is released
}

// Rank 1 is the top and 16 the bottom. A winner at 5 goes to 4: the one at 4 drops to 5, those
// level at 5 drop to 6, and the one at 6 keeps its rank. At either end the ranks stay within 1 to
// 16.
TEST_F(RingOutTest, WinnerRisesOneRankAndThosePassedFall) {
    const struct {
        int winner;
        std::vector<int> others;
        int winnerAfter;
        std::vector<int> othersAfter;
    } cases[] = {
        {5, {4, 5, 5, 6}, 4, {5, 6, 6, 6}},
        {1, {1, 2, 16}, 1, {1, 2, 16}},
        {16, {15, 16, 16}, 15, {16, 16, 16}},
    };
    for (const auto& k : cases) {
        std::vector<Character2*> all;
        Character2* w = Spawn("Kaeru", {0, 0, 0});
        w->playerRank.SetValue(k.winner);
        all.push_back(w);
        for (int r : k.others) {
            Character2* o = Spawn("Kaeru", {0, 0, 0});
            o->playerRank.SetValue(r);
            all.push_back(o);
        }
        StageArea::UpdatePlayerRank(all, w);
        EXPECT_EQ(w->playerRank.Value(), k.winnerAfter);
        for (std::size_t i = 0; i < k.others.size(); ++i) {
            // Index 0 of `all` is the winner, hence the shift by one.
            EXPECT_EQ(all[i + 1]->playerRank.Value(), k.othersAfter[i]) << k.winner << " " << i;
        }
        for (Character2* c : all) {
            c->GetGameObject().Destroy();
        }
        Step();
    }
    StageArea::UpdatePlayerRank({}, nullptr);  // no winner, no change
}

}  // namespace
}  // namespace game::testing
