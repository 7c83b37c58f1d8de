// Pairing scrum requests: the request window, placing the pair, clearing pending requests,
// start effects, and a pool with no free scrum.
#include "tests/game/battle/GrappleFixture.h"

namespace game::testing {
namespace {

class ScrumArbitrationTest : public GrappleFixture {};

TEST_F(ScrumArbitrationTest, TheAnswerWithinTheWindowStartsOneScrumMidwayBetweenTheSentPoints) {
    MakeGrappleScene();
    Character2* a = SpawnActive({-3, 0, 0});
    Character2* b = SpawnActive({3, 0, 0});
    // The sent points differ from where the characters stand, at x = -3 and 3, so the checks can
    // tell which of the two the pairing used.
    const glm::vec3 pa{-1.0f, 0.0f, 0.0f};
    const glm::vec3 pb{1.0f, 0.0f, 2.0f};
    a->RequestScrum(pa, *b, false);
    ASSERT_EQ(Arbitration().scrumRequestList.size(), 1u);
    // This reference points into the request list, so it must not be used after the answer below,
    // which empties the list.
    const ScrumRequestSet& set = Arbitration().scrumRequestList.front();
    EXPECT_EQ(set.chara1.Get(), a);
    EXPECT_EQ(set.chara2.Get(), b);
    EXPECT_EQ(set.chara1Pos, pa);
    // B has not answered yet, so its current position stands in; the point B sends with its own
    // request replaces it.
    EXPECT_EQ(set.chara2Pos, b->GetTransform().Position());

    // One second is still inside the window, while the next test shows that 1.3 s is not.
    Run(1.0f);
    ASSERT_EQ(ScrummingCount(), 0);
    b->RequestScrum(pb, *a, false);

    ASSERT_EQ(ScrummingCount(), 1);
    Scrum* scrum = a->currentScrum.Value().Get();
    ASSERT_NE(scrum, nullptr);
    EXPECT_EQ(b->currentScrum.Value().Get(), scrum);
    // The midpoint is (0, 0, 1), and each member is put half a unit from it toward its own sent
    // point: A at about (-0.35, 0, 0.65) and B at (0.35, 0, 1.35), one unit apart.
    const glm::vec3 m = 0.5f * (pa + pb);
    const glm::vec3 at = scrum->GetTransform().Position();
    EXPECT_NEAR(at.x, m.x, 1e-4f);
    EXPECT_NEAR(at.z, m.z, 1e-4f);
    const glm::vec3 expectA = m + 0.5f * glm::normalize(pa - m);
    const glm::vec3 expectB = m + 0.5f * glm::normalize(pb - m);
    EXPECT_NEAR(glm::distance(a->GetTransform().Position(), expectA), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(b->GetTransform().Position(), expectB), 0.0f, 1e-4f);
    EXPECT_EQ(a->HoldingObject(), b);
    EXPECT_EQ(b->HoldingObject(), a);
    EXPECT_TRUE(Arbitration().scrumRequestList.empty());
}

TEST_F(ScrumArbitrationTest, LateAnswersAndRepeatsStartNoScrum) {
    const struct {
        const char* what;
        bool repeatAt1s;  // A asks again 1.0 s after its first request
        float answerAfter;
    } cases[] = {
        {"an answer 1.3 s later", false, 1.3f},
        {"a repeat does not extend the window", true, 1.3f},
    };
    for (const auto& k : cases) {
        // Each row ends with B's request still pending, so the next one needs a new scene to start
        // from an empty list.
        MakeGrappleScene();
        Character2* a = SpawnActive({-3, 0, 0});
        Character2* b = SpawnActive({3, 0, 0});
        a->RequestScrum({-1, 0, 0}, *b, false);
        if (k.repeatAt1s) {
            Run(1.0f);
            a->RequestScrum({-1, 0, 0}, *b, false);
            EXPECT_EQ(Arbitration().scrumRequestList.size(), 1u) << k.what;
            // The answer comes 1.3 s after the first request but only 0.3 s after the repeat. If
            // the repeat renewed the window, the request would still be pending and the answer
            // would start a scrum.
            Run(k.answerAfter - 1.0f);
        } else {
            Run(k.answerAfter);
        }
        EXPECT_TRUE(Arbitration().scrumRequestList.empty()) << k.what;
        // With A's request expired, this is no answer but a new request, which is why B is now the
        // first character of the set.
        b->RequestScrum({1, 0, 0}, *a, false);
        EXPECT_EQ(ScrummingCount(), 0) << k.what;
        EXPECT_FALSE(a->IsScrumming()) << k.what;
        ASSERT_EQ(Arbitration().scrumRequestList.size(), 1u) << k.what;
        EXPECT_EQ(Arbitration().scrumRequestList.front().chara1.Get(), b) << k.what << ": B first";
    }
}

TEST_F(ScrumArbitrationTest, APairingClearsEveryPendingRequestOfEitherMember) {
    MakeGrappleScene();
    Character2* a = SpawnActive({-3, 0, 0});
    Character2* b = SpawnActive({3, 0, 0});
    Character2* c = SpawnActive({0, 0, 3});
    Character2* d = SpawnActive({0, 0, -3});
    // The first three requests form a chain, A to B, C to A and D to C, in which no two answer
    // each other. B's request to A completes a pair, and C's goes too because it names A.
    a->RequestScrum({-1, 0, 0}, *b, false);
    c->RequestScrum({0, 0, 1}, *a, false);
    d->RequestScrum({0, 0, -1}, *c, false);
    b->RequestScrum({1, 0, 0}, *a, false);
    EXPECT_TRUE(a->IsScrumming());
    EXPECT_FALSE(c->IsScrumming());
    ASSERT_EQ(Arbitration().scrumRequestList.size(), 1u) << "only D's request for C is left";
    EXPECT_EQ(Arbitration().scrumRequestList.front().chara1.Get(), d);
}

TEST_F(ScrumArbitrationTest, StartEffectsShowOnlyWhenTheOwnCharacterGrapples) {
    MakeGrappleScene();
    Character2* own = SpawnActive({-3, 0, 0}, true);
    Character2* a = SpawnActive({3, 0, 0});
    Character2* b = SpawnActive({0, 0, 3});
    Character2* c = SpawnActive({0, 0, -3});
    Pair(*a, *b);
    EXPECT_EQ(fx->TakenCount(Scrum::kSmokePool), 1);
    EXPECT_EQ(fx->TakenCount(Scrum::kFocusPool), 0);
    // The own character is passed second here, so the check for it has to cover both members and
    // not just the first.
    Pair(*c, *own);
    EXPECT_EQ(fx->TakenCount(Scrum::kFocusPool), 1);
    EXPECT_EQ(fx->TakenCount(Scrum::kStartSplashPool), 1);
    EXPECT_EQ(fx->TakenCount(Scrum::kGiongoPool), 1);
    const glm::vec3 at = own->currentScrum.Value()->GetTransform().Position();
    EXPECT_NEAR(fx->pools[Scrum::kStartSplashPool][0]->GetTransform().Position().x, at.x, 1e-4f);
    EXPECT_NEAR(fx->pools[Scrum::kFocusPool][0]->GetTransform().Position().x, at.x, 1e-4f);
}

TEST_F(ScrumArbitrationTest, WithNoFreeScrumThePairingLogsAndLeavesBothFree) {
    // A pool of one scrum, which the first pair uses up, so that the second pairing finds none.
    MakeGrappleScene(1);
    Character2* a = SpawnActive({-3, 0, 0});
    Character2* b = SpawnActive({3, 0, 0});
    Character2* c = SpawnActive({0, 0, 3});
    Character2* d = SpawnActive({0, 0, -3});
    ASSERT_NE(Pair(*a, *b), nullptr);
    engine::LogCapture log;
    EXPECT_EQ(Pair(*c, *d), nullptr);
    EXPECT_TRUE(log.Contains("!! StartScrumBetween: no free scrum"));
    // The pairing has to find a scrum before it touches either character. If it attached them or
    // switched off agent and collider first, the failure would leave both stuck.
    for (Character2* x : {c, d}) {
        EXPECT_FALSE(x->IsScrumming());
        EXPECT_FALSE(x->IsHolding());
        EXPECT_EQ(x->GetTransform().Parent(), nullptr);
        EXPECT_TRUE(x->navMeshAgent->Enabled());
        EXPECT_TRUE(x->collider->Enabled());
    }
    // A few more frames show that the failed pairing is not retried; the one scrum counted is that
    // of A and B.
    Step(3);
    EXPECT_EQ(ScrummingCount(), 1);
}

}  // namespace
}  // namespace game::testing
