// The capture mode's start screen on its shipped scene: the address it connects to, its
// button, the headless start and the way back when the last channel is left.
#include "NetworkFixture.h"

#include "game/legacy/screen/StartViewOld.h"

#include "engine/data/Log.h"

namespace game::testing {
namespace {

// NetworkFixture supplies the engine, the port of the local server, the client and the stepping
// calls. What a test adds is the start scene, taken from Load(), and the address to connect to.
class StartViewTest : public NetworkFixture {
protected:
    // AddressOverride is static, so without this reset the address one test sets would still win
    // in the next.
    void TearDown() override {
        NetworkFixture::TearDown();
        StartViewOld::AddressOverride().reset();
    }

    // The checks are EXPECTs because gtest's ASSERT macros need a function returning void. The
    // view belongs to the loaded scene, so the reference ends when that scene is replaced.
    StartViewOld& Load() {
        EXPECT_TRUE(engine.LoadSceneNow("Start"));
        StartViewOld* view = engine.FindFirstObjectOfType<StartViewOld>();
        EXPECT_NE(view, nullptr);
        return *view;
    }
    std::string Local() const { return "127.0.0.1:" + std::to_string(port_); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
};

TEST_F(StartViewTest, AnAddressWithoutAPortConnectsToTheServicesPort) {
    struct Case {
        std::string ip;
        const char* line;
    };
    StartViewOld& view = Load();
    // A bare host gets port 5127, a given port is kept, and the brackets around an IPv6 address
    // are stripped before it is used.
    for (const Case& k : {Case{"host.invalid", "== connecting to host.invalid port 5127"},
                          Case{"host.invalid:6000", "== connecting to host.invalid port 6000"},
                          Case{"[::1]:6001", "== connecting to ::1 port 6001"}}) {
        engine::LogCapture log;
        view.ip = k.ip;
        view.ConnectOrJoin();
        EXPECT_TRUE(log.Contains(k.line)) << k.ip;
        // ConnectOrJoin on a connected client joins instead of connecting, so each case starts
        // from a disconnected one.
        Client().Disconnect();
    }
    StartViewOld::AddressOverride() = "host.invalid:7000";
    EXPECT_EQ(view.Address(), "host.invalid:7000") << "the command line's address wins";
    engine::LogCapture log;
    view.ip = "host.invalid:x";
    // The override has to go first; while it stands, the malformed ip would not be looked at.
    StartViewOld::AddressOverride().reset();
    view.ConnectOrJoin();
    EXPECT_TRUE(log.Contains("not a host with an optional port"));
}

TEST_F(StartViewTest, TheButtonTakesOneClickIn60FramesConnectingFirstThenJoining) {
    StartViewOld& view = Load();
    // A channel whose scene does not ship keeps this screen up after the join.
    view.battleSceneName = "NoSuchScene";
    StartViewOld::AddressOverride() = Local();
    Frames(2);
    EXPECT_EQ(view.ipText->text, Local()) << "the address is shown";
    engine::LogCapture log;
    ASSERT_TRUE(view.gameStartButton->Click());
    Frames(1);
    EXPECT_EQ(view.gameStartLabel->text, "接続中...");
    // With the frame above this makes 30 frames since the first click, so the next click falls
    // inside the 60 and must do nothing.
    Frames(29);
    view.gameStartButton->Click();
    ASSERT_TRUE(StepUntil([&] { return Client().ChannelCount() == 1; }));
    EXPECT_EQ(log.Count("== connecting to 127.0.0.1 port " + std::to_string(port_)), 1u);
    EXPECT_TRUE(log.Contains("Connected: true connected (Player ID #"));
    EXPECT_FALSE(log.Contains("== joining a random channel"));
    // At least 30 + 40 = 70 frames have now passed since the first click, however few StepUntil
    // needed, so the third click counts.
    Frames(40);
    view.gameStartButton->Click();
    Frames(1);
    EXPECT_EQ(log.Count("== joining a random channel of NoSuchScene"), 1u)
        << "60 frames on, connected: a second join";
}

TEST_F(StartViewTest, AHeadlessRunConnectsWithoutAClickAndShowsNoAddress) {
    engine::Application::SetHeadless(true);
    StartViewOld::AddressOverride() = Local();
    engine::LogCapture log;
    StartViewOld& view = Load();
    // Set before the first frame is stepped, so the join that follows the automatic connect
    // already uses it.
    view.battleSceneName = "NoSuchScene";
    ASSERT_TRUE(StepUntil([&] { return Client().ChannelCount() == 1; }));
    EXPECT_EQ(view.ipText->text, "");
    EXPECT_TRUE(log.Contains("== connecting to 127.0.0.1"));
}

TEST_F(StartViewTest, LeavingTheLastChannelLoadsTheStartSceneAgainAndLeavingOneOfTwoDoesNot) {
    StartViewOld& first = Load();
    first.battleSceneName = "NoSuchScene";
    StartViewOld::AddressOverride() = Local();
    first.ConnectOrJoin();
    ASSERT_TRUE(StepUntil([&] { return Client().ChannelCount() == 1; }));
    engine::JoinOptions other;
    other.name = "AnotherChannel";
    // Keeps the first channel, so that the client ends up in two at once.
    other.leaveCurrent = false;
    Client().JoinRandomChannel(other);
    ASSERT_TRUE(StepUntil([&] { return Client().ChannelCount() == 2; }));
    // The Ref turns false once the screen is destroyed, which the plain reference could not show.
    engine::Ref<StartViewOld> screen(&first);
    std::vector<engine::ChannelId> ids;
    for (engine::ChannelId id = 1; id < 10 && ids.size() < 2; ++id) {
        if (Client().IsInChannel(id)) {
            ids.push_back(id);
        }
    }
    ASSERT_EQ(ids.size(), 2u);
    engine::LogCapture log;
    Client().LeaveChannel(ids[0]);
    ASSERT_TRUE(StepUntil([&] { return log.Contains("Left channel #" + std::to_string(ids[0])); }));
    // Gives a wrongly started reload a few frames to show itself before the screen is checked.
    Frames(3);
    EXPECT_TRUE(screen) << "still in a channel: the same screen";
    Client().LeaveChannel(ids[1]);
    ASSERT_TRUE(StepUntil([&] { return !screen; }));
    EXPECT_EQ(engine.ActiveScene().Name(), "Start");
    EXPECT_NE(engine.FindFirstObjectOfType<StartViewOld>(), nullptr) << "a fresh screen";
}

}  // namespace
}  // namespace game::testing
