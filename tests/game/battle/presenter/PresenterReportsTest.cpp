// The battle's reports to the reference web service on a loopback port, and the end of the
// match when the last other player leaves the channel.
#include "PresenterFixture.h"

#include "game/online/ApiPaths.h"

#include "engine/data/Prefs.h"
#include "services/web/WebService.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <regex>
#include <stdexcept>

#include <unistd.h>

namespace game::testing {
namespace {

// SetUp gives this one value to the service, to the client and to the auth request, so the three
// agree.
constexpr const char* kMagic = "abcdefghijklmnopqrstuvwxyz012345";
// The service opens a new player's account with this much; the money check after a lost match adds
// its coins to it.
constexpr int kStartingMoney = 1000;

// Puts a real web service behind the battle. The battle's own calls go through ApiClient, and the
// tests then read back what the service stored, so a report counts only once it has made the full
// trip.
class PresenterReportsTest : public PresenterFixture {
protected:
    // Steps frames until the task completes, since replies are taken in while frames run. It
    // throws on a timeout because a gtest ASSERT cannot be used in a function that returns a
    // value.
    template <class Task>
    auto Await(const Task& task) {
        if (!StepUntil([&] { return task.IsCompleted(); })) {
            throw std::runtime_error("no reply in time");
        }
        return task.GetResult();
    }

    void SetUp() override {
        PresenterFixture::SetUp();
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("ringout-presenter-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // Prefs must point into the folder before DeleteAll, or the wipe would hit whichever file
        // was set before.
        engine::Prefs::SetPath(folder_ / "prefs.json");
        engine::Prefs::DeleteAll();
        auto config = services::web::ServiceConfig::InFolder(folder_);
        config.magic = kMagic;
        config.flagCataloguePath = RINGOUT_FLAG_CATALOGUE;
        config.startingMoney = kStartingMoney;
        web_ = std::make_unique<services::web::WebService>(config);
        web_->Start();
        // A new client instance, so that no address or login from an earlier test carries over.
        ApiClient::ResetInstance();
        ApiClient::I().Configure({web_->BaseUrl(), kMagic});
        // The title has authenticated before any battle.
        auto auth = Await(ApiClient::I().Request<PlayersAuthResponse>(
            RequestMethod::Post, ApiPaths::PlayersAuth, {{"serialId", ""}, {"magic", kMagic}}));
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with an empty
        // serialId_.
        ASSERT_FALSE(auth.IsError()) << auth.error;
        serialId_ = auth.serialId;
    }
    // The battle goes down first, while the service and the client still exist. The prefs path is
    // let go before the folder it points into is deleted.
    void TearDown() override {
        PresenterFixture::TearDown();
        web_.reset();
        ApiClient::ResetInstance();
        engine::Prefs::SetPath({});
        std::filesystem::remove_all(folder_);
    }

    // Also true at once when nothing was sent, which is why the tests count the requests with Sent
    // as well.
    bool RepliesIn() {
        return StepUntil([] { return ApiClient::I().TicketQueue().empty(); });
    }
    Player Me() {
        auto me = Await(
            ApiClient::I().Request<PlayerMeResponse>(RequestMethod::Get, ApiPaths::PlayersMe));
        EXPECT_FALSE(me.IsError()) << me.error;
        // A failed reply gives a default Player and a recorded failure instead of an access to an
        // empty optional.
        return me.player.value_or(Player{});
    }
    // The best score the service keeps for this player, as the ranking page reads it.
    int BestScore() {
        // Uses a plain HTTP client, so this read adds nothing to the ticket queue or to the log
        // lines that Sent counts.
        httplib::Client http(web_->BaseUrl());
        auto reply = http.Get("/ranking/myscore?serialId=" + serialId_);
        if (!reply || reply->status != 200) {
            ADD_FAILURE() << "no score";
            return -1;
        }
        return nlohmann::json::parse(reply->body).at("score").get<int>();
    }
    std::size_t Sent(const engine::LogCapture& log, const char* path) {
        return log.Count("Sending url : " + web_->BaseUrl() + "/" + path);
    }

    std::filesystem::path folder_;
    std::unique_ptr<services::web::WebService> web_;
    std::string serialId_;
};

TEST_F(PresenterReportsTest, APlayerWithoutANicknameReportsOneGuestNameBattleAfterBattle) {
    GamePlayerStatus::PlayerStatus().AttachingFlag.SetValue(3);
    // The capture must be open before Build, because building the battle already sends
    // players/start.
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_TRUE(RepliesIn());
    EXPECT_EQ(Sent(log, ApiPaths::PlayersStart), 1u);
    const std::string guest = engine::Prefs::GetString(BattlePresenter::kNicknameTmpKey);
    EXPECT_TRUE(std::regex_match(guest, std::regex("Guest_[0-9]{6}"))) << guest;
    Player me = Me();
    EXPECT_EQ(me.nickname, guest);
    EXPECT_EQ(me.attachingFlagId, 3);

    // A later battle sends the stored guest name and makes no new one.
    engine::Prefs::SetString(BattlePresenter::kNicknameTmpKey, "Guest_123456");
    Await(view->presenter->SendBattleStartApiAsync(""));
    EXPECT_EQ(Me().nickname, "Guest_123456");
    EXPECT_EQ(engine::Prefs::GetString(BattlePresenter::kNicknameTmpKey), "Guest_123456");
    EXPECT_FALSE(log.Contains("players/start : responseCode")) << "the service took each";
}

TEST_F(PresenterReportsTest, ALoseThenAnExitReportsTheEndOnceWithTheScore) {
    engine::Prefs::SetString(BattleUnitManager::kNicknameKey, "Hanako");
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_TRUE(RepliesIn());
    EXPECT_EQ(Me().nickname, "Hanako");
    EXPECT_FALSE(engine::Prefs::HasKey(BattlePresenter::kNicknameTmpKey));

    other->playerRank.SetValue(1);
    view->presenter->RewardThrower(*own, *other);
    // The other player holds rank 1, and a down at that rank is worth 320 points.
    ASSERT_EQ(GamePlayerStatus::PlayerStatus().score, 320);
    // Losing and then confirming the exit each lead to the end of the match; only one players/end
    // may come of the two.
    own->onOutStageArea.OnNext(other);
    view->presenter->ExitConfirmedSequence();
    ASSERT_TRUE(RepliesIn());
    // Leaves time for a second report to show up before the count is taken.
    Run(0.5f);
    ASSERT_TRUE(RepliesIn());
    EXPECT_EQ(Sent(log, ApiPaths::PlayersEnd), 1u);
    EXPECT_FALSE(log.Contains("players/end : responseCode")) << "the service took it";
    EXPECT_EQ(BestScore(), 320);
    // 320 points are three full hundreds and a started fourth, so 1000 + 4 = 1004.
    EXPECT_EQ(Me().money, kStartingMoney + 4) << "a coin per started hundred points";
}

TEST_F(PresenterReportsTest, TheLastOtherPlayerLeavingWinsTheMatchAndClosesTheChannel) {
    ASSERT_NO_FATAL_FAILURE(Build());
    const auto channel = static_cast<engine::ChannelId>(Game::channelId);
    // The peer has to be the host at first, or the check below that hosting passed to this client
    // would prove nothing.
    ASSERT_FALSE(Client().IsHosting(channel)) << "the other player opened the channel";
    engine::LogCapture log;
    ASSERT_TRUE(peer_->client.LeaveChannel(peer_->channel));
    ASSERT_TRUE(StepUntil([&] { return view->resultKind != ResultKind::None; }));
    EXPECT_EQ(view->resultKind, ResultKind::Win);
    EXPECT_TRUE(view->presenter->isExiting);
    EXPECT_TRUE(Client().IsHosting(channel));
    // The channel closes some frames after the result, so this is polled and not checked at once.
    EXPECT_TRUE(StepUntil([&] { return Client().GetChannel(channel)->closed; }));
    ASSERT_TRUE(RepliesIn());
    EXPECT_EQ(Sent(log, ApiPaths::PlayersEnd), 1u);
    EXPECT_EQ(Recorded().Events().size(), 0u) << "a win sends no result event";
}

}  // namespace
}  // namespace game::testing
