// Starting a match from the title on a real server on loopback: the start button, its
// 12-second watch, the local host mode, leftover connections and the headless auto-join loop.
// Watches run on game time, so the long waits are stepped frames, not real seconds.
#include "TitleFixture.h"

#include "engine/async/LifetimeCancellation.h"
#include "engine/net/realtime/RealtimeClient.h"

namespace game::testing {
namespace {

// Exercises the way from the title to a battle channel against a working game server, the client's
// own local server, one that stays silent, a closed port, or no connection. The web service is
// started for every test; the game server is each test's own choice and has to be set up before
// the start button is used. Waits that depend on the network go through StepUntilNetwork, while
// Run steps a fixed stretch of game time to just before or just after a limit. Progress is read
// from the active scene, the client's state and counted log lines.
class MatchmakingTest : public TitleFixture {
protected:
    void SetUp() override {
        TitleFixture::SetUp();
        StartWeb();
    }

    // Clicks at once and hands the result back, so that an ASSERT at the call stops the test
    // itself.
    bool ClickStart() { return View()->startButton->Click(); }
    // Real time for the network to move, game time at the same pace as real time.
    bool StepUntilNetwork(const std::function<bool()>& done) { return StepUntil(done, 8s, 10ms); }
};

TEST_F(MatchmakingTest, TheStartButtonJoinsARandomBattleChannelAndTheBattleLoads) {
    StartRealtime();
    // Another player waits in a battle channel of this build; one of another build stays apart.
    engine::RealtimeClient peer;
    // Zero means no channel. A refused join sets it back to zero, so the wait below cannot pass on
    // a failure.
    engine::ChannelId peerChannel = 0;
    engine::RealtimeListener listener;
    listener.onJoin = [&](engine::ChannelId id, bool ok, const std::string&) {
        peerChannel = ok ? id : 0;
    };
    peer.AddListener(listener);
    peer.Connect("127.0.0.1", *GameServerSettings::Current().port);
    ASSERT_TRUE(StepUntil([&] { return peer.IsConnected(); }));
    engine::JoinOptions join;
    // Name and build have to match what the title asks for, or its random join would not land in
    // this channel.
    join.name = "Battle2";
    join.playerLimit = 16;
    join.buildNumber = 8;
    peer.JoinRandomChannel(join);
    // The peer must be inside before the title looks for a channel; otherwise there might be none
    // to find and the ids could differ.
    ASSERT_TRUE(StepUntil([&] { return peerChannel != 0; }));

    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    ASSERT_TRUE(ClickArrow(false)) << "one step left of the first choice: usagi in colour 3";
    engine::LogCapture log;
    ASSERT_TRUE(ClickStart());
    EXPECT_FALSE(View()->startButton->interactable);
    EXPECT_FALSE(View()->inputField->interactable);
    // Read right after the click: the choice is stored for the next scene before the connection is
    // even tried.
    EXPECT_EQ(SceneManager::GetSceneArgs<std::string>("prefabName"), "Usagi");
    EXPECT_EQ(SceneManager::GetSceneArgs<int>("materialIndex"), 3);
    // Stops just short of the one-second delay, so an attempt made too early is caught.
    Run(0.9);
    EXPECT_EQ(CountLines(log, "== ConnectAndJoinChannel"), 0u) << "a second passes first";
    ASSERT_TRUE(StepUntilNetwork([&] { return InScene("Battle2"); }));
    // Waited for separately, because the battle scene is loaded before the join is confirmed.
    ASSERT_TRUE(StepUntilNetwork([&] { return Game::channelId != 0; }));
    const auto channel = static_cast<engine::ChannelId>(Game::channelId);
    EXPECT_EQ(channel, peerChannel) << "same name and build: the same channel";
    const engine::RealtimeChannel* joined = Client().GetChannel(channel);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->name, "Battle2");
    EXPECT_EQ(joined->playerLimit, 16);
    EXPECT_FALSE(joined->persistent);
    EXPECT_TRUE(Client().IsUdpRunning());
    // No such line means that the title's own receiver was no longer the one listening when the
    // join arrived.
    EXPECT_EQ(CountLines(log, "== Joined channel (start2) #"), 0u)
        << "the battle scene's receiver hears the join";
    EXPECT_FALSE(DialogShown());
    // Closes the peer while its listener still exists; the listener is declared later and so is
    // destroyed first.
    peer.Disconnect();
}

TEST_F(MatchmakingTest, InTheLocalHostModeTheClientRunsItsOwnServerOnLoopback) {
    // Has to be set before the title opens: the server is expected to run as soon as startup is
    // done, ahead of any click.
    Game::useLocalServer = true;
    // By socket convention, port 0 asks the system for a free port, so the test depends on no
    // fixed one.
    GameServerSettings::Current().localServerPort = 0;
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    EXPECT_TRUE(LocalGameServer::IsRunning());
    EXPECT_EQ(Client().DefaultListenerInterface(), engine::ListenerInterface::Loopback);
    ASSERT_TRUE(ClickStart());
    // No separate game server was started, so a channel can only come from the client's own.
    ASSERT_TRUE(StepUntilNetwork([&] { return InScene("Battle2") && Game::channelId != 0; }));
    EXPECT_FALSE(Client().IsUdpRunning()) << "no UDP to a server in this process";
}

TEST_F(MatchmakingTest, AskedToHostOthersTheLocalServerListensOnTheChosenFamily) {
    // The interface is chosen when the receiver is made; no server is started here.
    const struct {
        // Decides first: while it is false, the family has no effect, as the first row shows with
        // family 1 and loopback.
        bool all;
        // 0 selects IPv4 and 1 selects IPv6.
        int family;
        engine::ListenerInterface expected;
    } cases[] = {{false, 1, engine::ListenerInterface::Loopback},
                 {true, 0, engine::ListenerInterface::AnyIPv4},
                 {true, 1, engine::ListenerInterface::AnyIPv6}};
    for (const auto& c : cases) {
        GameServerSettings::Current().localServerOnAllInterfaces = c.all;
        ASSERT_TRUE(OpenTitleAndWaitForStartup());
        Receiver()->addressFamily = c.family;
        // The receiver already woke when the scene opened, before the family was set, so it is
        // woken again by hand to make the choice anew.
        Receiver()->Awake();
        EXPECT_EQ(Client().DefaultListenerInterface(), c.expected);
    }
    // The last row leaves the client on AnyIPv6; this puts loopback back.
    Client().SetDefaultListenerInterface(engine::ListenerInterface::Loopback);
}

TEST_F(MatchmakingTest, ASilentServerShowsTheTimeoutDialogAfterTwelveSeconds) {
    SilentServer silent;
    UseGameServer(silent.Port());
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    ASSERT_TRUE(ClickStart());
    // 11.5 s and then 1.0 s more put the checks on either side of the 12-second limit.
    Run(11.5);
    EXPECT_FALSE(DialogShown());
    EXPECT_FALSE(View()->startButton->interactable);
    Run(1.0);
    ASSERT_TRUE(DialogShown());
    EXPECT_EQ(DialogText("Label caption"), DialogTexts::NetworkErrorTitle());
    EXPECT_EQ(DialogText("Label body"), DialogTexts::TimeoutErrorBody());
    EXPECT_TRUE(View()->startButton->interactable) << "usable again behind the dialog";
    EXPECT_TRUE(View()->inputField->interactable);
    // After a timeout the OK button quits; after a failed connect, in the next test, it reloads
    // the title instead.
    ClickDialogOk();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(MatchmakingTest, AFailedConnectShowsTheConnectionErrorAndItsOkReloadsTheTitle) {
    UseGameServer(SilentServer::ClosedPort());
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    engine::LogCapture log;
    ASSERT_TRUE(ClickStart());
    // Taken so that the dialog can be shown to come from the failed connect, and not from the
    // 12-second watch.
    const double clickedAt = engine::Time::UnscaledTimeSinceStart();
    ASSERT_TRUE(StepUntilNetwork([&] { return DialogShown(); }));
    EXPECT_LT(engine::Time::UnscaledTimeSinceStart() - clickedAt, 12.0);
    EXPECT_EQ(DialogText("Label body"), DialogTexts::NetworkErrorBody());
    EXPECT_TRUE(log.Contains("== OnError : "));
    EXPECT_EQ(CountLines(log, "== joining a random channel"), 0u) << "no join without a connection";
    ClickDialogOk();
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    // The capture began after the first title had started, so a count of one is the reloaded
    // title's receiver.
    ASSERT_TRUE(StepUntil([&] {
        return CountLines(log, "== EventReceiver.Start.") == 1 && InScene("Start2");
    })) << "the title opens afresh";
    EXPECT_TRUE(StepUntil([&] { return StartupDone(); }));
}

TEST_F(MatchmakingTest, OfflineTheStartButtonLoadsTheBattleWithTheChoiceAndNoConnection) {
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    // Switched off after startup, so the title opens normally and the start button is what meets
    // the offline state.
    Game::isOnline = false;
    ASSERT_TRUE(ClickArrow(true));
    ASSERT_TRUE(ClickArrow(true)) << "two steps right of the first choice: kaeru in colour 2";
    ASSERT_TRUE(ClickStart());
    // The battle is held back for about a second here too, just as when online.
    Run(0.9);
    EXPECT_EQ(engine.ActiveScene().Name(), "Start2");
    ASSERT_TRUE(StepUntil([&] { return InScene("Battle2"); }));
    EXPECT_EQ(SceneManager::GetSceneArgs<std::string>("prefabName"), "Kaeru");
    EXPECT_EQ(SceneManager::GetSceneArgs<int>("materialIndex"), 2);
    EXPECT_FALSE(Client().IsConnected());
}

TEST_F(MatchmakingTest, AConnectionLeftFromABattleIsClosedBeforeTheStartButtonWorks) {
    StartRealtime();
    // Connects before the title is opened, the way a finished battle might leave the client.
    Client().Connect("127.0.0.1", *GameServerSettings::Current().port);
    ASSERT_TRUE(StepUntil([] { return Client().IsConnected(); }));
    // Does not wait for startup, which ends only after the old connection is closed; the state in
    // between would be missed.
    ASSERT_TRUE(OpenTitle());
    EXPECT_TRUE(StepUntil([&] { return Receiver()->IsDisconnecting(); }));
    ASSERT_TRUE(StepUntilNetwork([&] { return StartupDone(); }));
    EXPECT_FALSE(Client().IsConnected());
    EXPECT_FALSE(Receiver()->IsDisconnecting());
}

TEST_F(MatchmakingTest, TheWaitForADisconnectNoticeThatNeverComesEndsAfterFiveSeconds) {
    StartRealtime();
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    Client().Connect("127.0.0.1", *GameServerSettings::Current().port);
    ASSERT_TRUE(StepUntil([] { return Client().IsConnected(); }));
    // An error closes the connection; a new attempt in the same frame drops the old
    // connection's notice, so the disconnect is never confirmed.
    Receiver()->OnError("the link broke");
    Client().Connect("127.0.0.1", SilentServer::ClosedPort());
    engine::LogCapture log;
    // Once the second attempt has failed too, nothing is left that could still deliver the notice.
    ASSERT_TRUE(StepUntil([&] { return log.Contains("Connection refused"); }));
    ASSERT_TRUE(Receiver()->IsDisconnecting());
    // The wait is tied to the receiver's lifetime, so destroying the receiver cancels it.
    auto waiting =
        Receiver()->WaitWhileDisconnecting(engine::CancelOnDestroy(Receiver()->GetLifetime()));
    // Checks at 4.5 s and 5.5 s enclose the five-second limit.
    Run(4.5);
    EXPECT_FALSE(waiting.IsCompleted());
    Run(1.0);
    EXPECT_TRUE(waiting.IsCompleted());
    // Giving up also clears the state, so that later steps are not held back.
    EXPECT_FALSE(Receiver()->IsDisconnecting());
    EXPECT_TRUE(log.Contains("no disconnect notice within 5 s"));
}

// Repeats the matchmaking set-up with the application marked as headless. That happens before a
// test opens its title, so the title joins by itself with no click.
class AutoJoinTest : public MatchmakingTest {
protected:
    void SetUp() override {
        MatchmakingTest::SetUp();
        engine::Application::SetHeadless(true);
    }
};

TEST_F(AutoJoinTest, AHeadlessTitleJoinsABattleByItselfWithARandomChoice) {
    StartRealtime();
    engine::LogCapture log;
    ASSERT_TRUE(OpenTitle());
    // Ends 0.2 s before the three seconds are over.
    Run(2.8);
    EXPECT_EQ(CountLines(log, "== ConnectAndJoinChannel"), 0u) << "three seconds pass first";
    ASSERT_TRUE(StepUntilNetwork([&] { return InScene("Battle2") && Game::channelId != 0; }));
    const auto prefab = SceneManager::GetSceneArgs<std::string>("prefabName");
    EXPECT_TRUE(prefab == "Usagi" || prefab == "Kaeru") << prefab;
    // The choice is random, so the checks accept a range: colours 0 to 3, and flags 101 to 105,
    // which the shop counts as owned without a purchase.
    const int material = SceneManager::GetSceneArgs<int>("materialIndex");
    EXPECT_GE(material, 0);
    EXPECT_LE(material, 3);
    const int flag = GamePlayerStatus::PlayerStatus().AttachingFlag.Value();
    EXPECT_GE(flag, 101);
    EXPECT_LE(flag, 105);
}

TEST_F(AutoJoinTest, SilenceNeverStopsTheLoop) {
    SilentServer silent;
    UseGameServer(silent.Port());
    engine::LogCapture log;
    ASSERT_TRUE(OpenTitle());
    // The first attempt comes at 3 s. The steps below then reach 15.1, 27.1 and 39.1 s, each just
    // past another 12 s of silence.
    Run(3.1);
    EXPECT_EQ(CountLines(log, "== ConnectAndJoinChannel"), 1u);
    // Every 12 s of silence brings one more attempt, not only the first.
    for (std::size_t attempts = 2; attempts <= 4; ++attempts) {
        Run(12.0);
        EXPECT_EQ(CountLines(log, "== ConnectAndJoinChannel"), attempts);
    }
    // Four attempts but three timeouts: the fourth is still waiting.
    EXPECT_EQ(CountLines(log, "The stream timed out."), 3u);
}

TEST_F(AutoJoinTest, FailuresRetrySixSecondsLaterAtMostOncePerFiveSeconds) {
    UseGameServer(SilentServer::ClosedPort());
    engine::LogCapture log;
    ASSERT_TRUE(OpenTitle());
    Run(3.0);
    ASSERT_TRUE(StepUntilNetwork([&] { return log.Contains("== OnError : "); }));
    const double failedAt = engine::Time::UnscaledTimeSinceStart();
    // Half a second short of the six, so a retry that comes too soon is caught.
    Run(5.5);
    EXPECT_EQ(CountLines(log, "retry connect and join channel."), 0u);
    ASSERT_TRUE(StepUntilNetwork([&] { return log.Contains("retry connect and join channel."); }));
    EXPECT_GE(engine::Time::UnscaledTimeSinceStart() - failedAt, 6.0);
    // Each retry fails again and is retried again: the loop goes on.
    ASSERT_TRUE(
        StepUntilNetwork([&] { return CountLines(log, "retry connect and join channel.") >= 2; }));
    // With nobody there to press OK, the headless title has to carry on without a dialog.
    EXPECT_FALSE(DialogShown());
}

}  // namespace
}  // namespace game::testing
