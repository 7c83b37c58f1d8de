// What the player's cushion button and taps on the stage do: the button's frame throttle, taps
// that land outside the ring, the tap sound and its early stop.
#include "PresenterFixture.h"

#include "game/battle/grapple/Scrum.h"
#include "game/battle/items/Zabuton.h"

#include "engine/base/Time.h"

namespace game::testing {
namespace {

class PresenterInputTest : public PresenterFixture {
protected:
    glm::vec2 ScreenOf(glm::vec3 world) {
        const glm::vec3 p = engine::Camera::Main()->WorldToScreenPoint(world);
        EXPECT_TRUE(p.x > 0 && p.x < 720 && p.y > 0 && p.y < 1280) << "off screen: " << p.x;
        return {p.x, p.y};
    }
    static engine::AudioSource* PlayingTapSound() {
        for (engine::AudioSource* s : SoundManager::SeSources()) {
            if (s && s->IsPlaying() && s->clip && s->clip->Name() == BattlePresenter::kTapSound) {
                return s;
            }
        }
        return nullptr;
    }
    // The move a tap sends to the other clients; waits a little for it when `expected`.
    bool SentMove(std::size_t before, bool expected) {
        if (expected) {
            return Deliver([&] { return Heard(CharaRpc::SetNextMovePosition) > before; });
        }
        Deliver([] { return false; }, 100ms);
        return Heard(CharaRpc::SetNextMovePosition) > before;
    }
};

TEST_F(PresenterInputTest, CushionClicksWithinFifteenFramesThrowOne) {
    ASSERT_NO_FATAL_FAILURE(Build());
    engine::NetworkObject copy = PeerCopyOf(RoomProtocol::kMakeCPlayerCall);
    ASSERT_TRUE(copy.IsAlive());
    int cushions = 0;
    copy.OnRpc(CPlayer::kThrowZabutonCall,
               [&cushions](const engine::RpcInfo&, const RealtimeValues&) { ++cushions; });
    CPlayer& player = *Units().ownPlayer;
    // The room player holds back a cushion while its last one flies: take that one back as
    // soon as it is out, so that only the button decides. The network is served between
    // frames, so no frame passes while waiting.
    auto landCushion = [&] {
        ASSERT_TRUE(Deliver([&] { return static_cast<bool>(player.zabuton); }));
        player.zabuton->GetGameObject().SetActive(false);
        ASSERT_FALSE(player.zabuton);
    };
    auto stepTo = [&](int frame) {
        while (engine::Time::FrameCount() < frame) {
            Step();
        }
    };

    const int first = engine::Time::FrameCount();
    ASSERT_TRUE(view->zabutonButton->Click());
    ASSERT_TRUE(Deliver([&] { return cushions == 1; }));
    ASSERT_NO_FATAL_FAILURE(landCushion());
    for (int offset : {1, 15}) {
        SCOPED_TRACE(offset);
        stepTo(first + offset);
        ASSERT_EQ(engine::Time::FrameCount(), first + offset);
        ASSERT_TRUE(view->zabutonButton->Click());
        Deliver([] { return false; }, 100ms);
        EXPECT_EQ(cushions, 1);
    }
    stepTo(first + 16);
    ASSERT_TRUE(view->zabutonButton->Click());
    EXPECT_TRUE(Deliver([&] { return cushions == 2; }));
    ASSERT_NO_FATAL_FAILURE(landCushion());
}

TEST_F(PresenterInputTest, TapsOutsideTheRingMoveOnlyAScrummingCharacter) {
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_TRUE(Units().IsOutOfStageArea({0, 0, 8}));
    ASSERT_FALSE(Units().IsOutOfStageArea({2, 0, 0}));
    Scrum* scrum = engine::GameObject::Create("Scrum")->AddComponent<Scrum>();
    scrum->members = {engine::Ref<Character2>(own), engine::Ref<Character2>(other)};
    const struct {
        const char* what;
        glm::vec3 at;
        bool scrumming;
        bool moves;
    } cases[] = {
        {"inside the ring", {2, 0, 0}, false, true},
        {"outside the ring, free", {0, 0, 8}, false, false},
        {"outside the ring, in a scrum", {0, 0, 8}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        own->currentScrum.SetValue(c.scrumming ? engine::Ref<Scrum>(scrum) : engine::Ref<Scrum>());
        ASSERT_TRUE(own->IsGrounded() && own->IsMovable());
        const std::size_t moves = Heard(CharaRpc::SetNextMovePosition);
        driver.Tap(ScreenOf(c.at));
        EXPECT_NE(PlayingTapSound(), nullptr) << "every accepted press sounds";
        EXPECT_EQ(SentMove(moves, c.moves), c.moves);
        const std::vector<engine::GameObject*> fx = InUse(BattlePresenter::kTapFxPool);
        ASSERT_EQ(fx.size(), c.moves ? 1u : 0u);
        if (c.moves) {
            const glm::vec3 shown = fx.front()->GetTransform().Position();
            EXPECT_NEAR(shown.x, c.at.x, 0.05f);
            EXPECT_NEAR(shown.z, c.at.z, 0.05f);
            fx.front()->SetActive(false);
        }
        Run(0.3f);
    }
    own->currentScrum.SetValue(engine::Ref<Scrum>());
}

// The ring-out check and the taps' test read one ellipse, as the scene has it at that frame.
TEST_F(PresenterInputTest, TheRingOutCheckReadsTheStageEllipseTheTapsRead) {
    ASSERT_NO_FATAL_FAILURE(Build());
    const glm::vec3 at = own->GetTransform().Position();
    ASSERT_FALSE(Units().IsOutOfStageArea(at));
    Run(0.2f);
    ASSERT_FALSE(own->IsLose());
    Units().stageAreaOffset = {at.x + 20.0f, at.z};
    EXPECT_TRUE(Units().IsOutOfStageArea(at));
    Run(0.1f);
    EXPECT_TRUE(own->IsLose());
}

TEST_F(PresenterInputTest, TheTapSoundStopsEarlyAndATapWithoutASourceStopsNothing) {
    ASSERT_NO_FATAL_FAILURE(Build());
    const glm::vec2 at = ScreenOf({1, 0, 1});
    ASSERT_TRUE(own->IsGrounded() && own->IsMovable());
    driver.Tap(at);
    Run(0.1f);
    engine::AudioSource* tap = PlayingTapSound();
    ASSERT_NE(tap, nullptr);
    Run(0.1f);
    EXPECT_FALSE(tap->IsPlaying()) << "stopped a fifth of a second in, before the clip ends";

    // Every effect source busy: the tap gets none, still walks, and its stop hits nobody.
    for (int i = 0; i < SoundManager::kEffectSources; ++i) {
        ASSERT_NE(sound->PlaySE("sfx_cheer"), nullptr);
    }
    engine::LogCapture log;
    const std::size_t moves = Heard(CharaRpc::SetNextMovePosition);
    driver.Tap(ScreenOf({-1, 0, 1}));
    EXPECT_TRUE(log.Contains("Not available an audio resource in ready."));
    EXPECT_TRUE(SentMove(moves, true));
    Run(0.3f);
    for (engine::AudioSource* s : SoundManager::SeSources()) {
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_EQ(s->clip->Name(), "sfx_cheer");
    }
}

}  // namespace
}  // namespace game::testing
