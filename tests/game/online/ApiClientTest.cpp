/*
 * Checks the game's web client over real HTTP: how requests are sent and queued, and how replies
 * become typed records, error texts or faulted tasks. Client() points the single ApiClient
 * instance at a server, Request returns a task, and Await or PumpUntil runs the scheduler until it
 * is done. Tests use either the reference web service, for the agreement between the two sides, or
 * a ScriptedServer whose handler plays the reply a case needs. The client instance and the
 * scheduler outlive a test, so the fixture resets both; a test that redirects the preferences file
 * puts it back itself.
 */
#include "game/online/ApiClient.h"

#include "game/online/ApiPaths.h"
#include "game/online/DialogTexts.h"
#include "game/online/Nickname.h"
#include "game/online/PlayerDataStore.h"
#include "tests/game/online/OnlineTestSupport.h"

#include "engine/async/TaskScheduler.h"
#include "engine/core/Engine.h"
#include "engine/data/Log.h"
#include "engine/data/Prefs.h"
#include "engine/net/http/Url.h"
#include "services/web/WebService.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace game {
namespace {

using testing::Await;
using testing::PumpUntil;
using testing::ScriptedServer;

// Given to both the client and the reference service, since sign-in is refused when the two
// differ.
constexpr const char* kMagic = "abcdefghijklmnopqrstuvwxyz012345";

// Returns an empty folder that the caller has to delete. The process id keeps test programs
// running side by side apart, and remove_all clears what an earlier process with the same id may
// have left.
std::filesystem::path TestFolder(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("ringout-online-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Looks for the text inside single log lines, so a text spread over two lines is not found.
bool AnyLineContains(const engine::LogCapture& log, const std::string& text) {
    for (const auto& line : log.Lines()) {
        if (line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class ApiClientTest : public ::testing::Test {
protected:
    // The instance holds the auth token, the queue and the time-out, which must not pass from one
    // test to the next.
    void SetUp() override { ApiClient::ResetInstance(); }
    void TearDown() override {
        // Pending tasks go before the client does, so that none of them resumes against an
        // instance already replaced.
        engine::TaskScheduler::Reset();
        ApiClient::ResetInstance();
    }
    // Returns the one shared instance, so a second call reconfigures the same client, and the
    // reference is good until ResetInstance.
    static ApiClient& Client(const std::string& baseUrl) {
        ApiClient::I().Configure({baseUrl, kMagic});
        return ApiClient::I();
    }
};

// The reference service on a loopback port, with a fresh database per test.
class ReferenceServiceTest : public ApiClientTest {
protected:
    // Prepares the configuration without starting the service, so that a test can still change
    // config_ before it calls StartService.
    void SetUp() override {
        ApiClientTest::SetUp();
        folder_ = TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        config_ = services::web::ServiceConfig::InFolder(folder_);
        config_.magic = kMagic;
        config_.flagCataloguePath = RINGOUT_FLAG_CATALOGUE;
        config_.startingMoney = 1000;
    }
    void TearDown() override {
        // The client ends first, then the service, and the folder last, when the service no longer
        // has its database open.
        ApiClientTest::TearDown();
        service_.reset();
        std::filesystem::remove_all(folder_);
    }
    // The service is built from config_ here, so changes to config_ belong before this call. The
    // base URL is asked for once the service runs.
    ApiClient& StartService() {
        service_ = std::make_unique<services::web::WebService>(config_);
        service_->Start();
        return Client(service_->BaseUrl());
    }
    // An empty serialId signs in as a new player, and the reply brings the id the service gave.
    // The client keeps the reply's token for later requests.
    PlayersAuthResponse Authenticate(ApiClient& client, const std::string& magic = kMagic) {
        return Await(client.Request<PlayersAuthResponse>(RequestMethod::Post, ApiPaths::PlayersAuth,
                                                         {{"serialId", ""}, {"magic", magic}}));
    }

    std::filesystem::path folder_;
    services::web::ServiceConfig config_;
    std::unique_ptr<services::web::WebService> service_;
};

TEST_F(ReferenceServiceTest, TheTokenOfTheAuthReplyTravelsWithTheNextRequestsAndIsNeverLogged) {
    ApiClient& client = StartService();
    // Started before the sign-in, so the log lines of the reply that carries the token are among
    // those checked below.
    engine::LogCapture log;

    PlayersAuthResponse auth = Authenticate(client);
    ASSERT_FALSE(auth.IsError()) << auth.error;
    ASSERT_FALSE(auth.serialId.empty());
    EXPECT_TRUE(client.HasAuthToken());

    // The service answers players/me only for the token it gave.
    PlayerMeResponse me =
        Await(client.Request<PlayerMeResponse>(RequestMethod::Get, ApiPaths::PlayersMe));
    ASSERT_FALSE(me.IsError()) << me.error;
    ASSERT_TRUE(me.player.has_value());
    EXPECT_EQ(me.player->serialId, auth.serialId);
    EXPECT_EQ(me.player->money, 1000);

    NoContentResponse start = Await(client.Request<NoContentResponse>(
        RequestMethod::Post, ApiPaths::PlayersStart, {{"nickname", "Taro"}, {"flagId", "1"}}));
    EXPECT_FALSE(start.IsError()) << start.error;

    EXPECT_TRUE(AnyLineContains(log, "Sending url : " + service_->BaseUrl() + "/players/me"));
    // The sign-in reply is replaced as a whole, while the body of players/me is logged.
    EXPECT_TRUE(AnyLineContains(log, "responseCode: 200, responseText: [redacted]"));
    EXPECT_TRUE(AnyLineContains(log, "responseCode: 200, responseText: {\"player\""));
    // An empty 204 body is logged as an empty JSON object.
    EXPECT_TRUE(AnyLineContains(log, "responseCode: 204, responseText: {}"));
    EXPECT_FALSE(AnyLineContains(log, auth.token));
    // The players/me reply carries the serialId too and its body is logged, so the id has to be
    // taken out of that text as well.
    EXPECT_FALSE(AnyLineContains(log, auth.serialId));
}

TEST_F(ReferenceServiceTest, RefusalsBecomeErrorRecordsAndTheAuthBodyStaysOutOfThem) {
    ApiClient& client = StartService();
    engine::LogCapture log;

    std::string heard;
    // No sign-in has happened yet, so the request goes out without a token and gets 401.
    PlayerMeResponse me = Await(client.Request<PlayerMeResponse>(
        RequestMethod::Get, ApiPaths::PlayersMe, {}, {}, [&heard](std::exception_ptr error) {
            // The callback receives an exception_ptr, and rethrowing is the way to see its type.
            // An error of another type would leave this handler uncaught.
            try {
                std::rethrow_exception(error);
            } catch (const ApiConnectionError& e) {
                heard = e.what();
            }
        }));
    EXPECT_EQ(me.error,
              "Api connection error : players/me : responseCode : 401 : "
              "{\"error\":\"missing Authorization token\"}");
    // The callback and the returned record carry the same text: path, status and body.
    EXPECT_EQ(heard, me.error);
    EXPECT_FALSE(me.player.has_value());

    // Same length as the right value and different in the first four characters, so it is the
    // content that is refused.
    PlayersAuthResponse auth = Authenticate(client, "ZZZZefghijklmnopqrstuvwxyz012345");
    EXPECT_EQ(auth.error, "Api connection error : players/auth : responseCode : 403 : [redacted]");
    // A refused sign-in leaves the client without a token.
    EXPECT_FALSE(client.HasAuthToken());
    // The default error callback logs the record's text.
    EXPECT_TRUE(AnyLineContains(log, auth.error));
    EXPECT_FALSE(AnyLineContains(log, "not genuine"));
}

// The service answers with a JSON array and no object around it; the client puts its elements into
// the member arr of the response type.
TEST_F(ReferenceServiceTest, TheBareFlagArrayIsReadAsArr) {
    ApiClient& client = StartService();
    AllFlagResponse flags =
        Await(client.Request<AllFlagResponse>(RequestMethod::Get, ApiPaths::PlayersAllFlag));
    ASSERT_FALSE(flags.IsError()) << flags.error;
    ASSERT_GE(flags.arr.size(), 3u);
    EXPECT_EQ(flags.arr[0].id, 1);
    EXPECT_EQ(flags.arr[0].nameEn, "Rising Sun");
    EXPECT_FALSE(flags.arr[0].textureName.empty());
}

TEST_F(ReferenceServiceTest, MaintenanceAndNewVersionComeFromTheHeaders) {
    // Both settings have to be in place before StartService builds the service from them.
    config_.maintenance = true;
    config_.currentVersion = "1.4";
    ApiClient& client = StartService();
    StoreUrlResponse reply =
        Await(client.Request<StoreUrlResponse>(RequestMethod::Get, ApiPaths::PlayersStoreUrl));
    EXPECT_FALSE(reply.IsError()) << reply.error;
    // The header merely signals maintenance; the text comes from the client's own dialog texts.
    EXPECT_EQ(reply.maintenance, DialogTexts::MaintenanceBody());
    EXPECT_TRUE(reply.existsNewVersion);

    // Also on a reply that is an error.
    PlayerMeResponse me = Await(client.Request<PlayerMeResponse>(RequestMethod::Put, "nowhere"));
    EXPECT_TRUE(me.IsError());
    EXPECT_EQ(me.maintenance, DialogTexts::MaintenanceBody());
    EXPECT_TRUE(me.existsNewVersion);
}

TEST_F(ApiClientTest, StatusesFrom200To204SucceedAndOthersGiveTheErrorText) {
    ScriptedServer server([](const httplib::Request& request, httplib::Response& response) {
        // The path chooses the status: "/s/205" without its first three characters is "205".
        response.status = std::stoi(request.path.substr(3));
        // HTTP allows no content in a 204 or 205 reply.
        if (response.status != 204 && response.status != 205) {
            response.set_content(response.status < 300 ? "{\"serialId\":\"s\"}" : "no good",
                                 "text/plain");
        }
    });
    ApiClient& client = Client(server.BaseUrl());
    struct Case {
        int status;
        std::string error;
    };
    // 205 is the boundary case: still a 2xx status, yet reported as an error, with nothing after
    // the last colon because the body is empty.
    const Case cases[] = {
        {200, ""},
        {201, ""},
        {204, ""},
        {205, "Api connection error : s/205 : responseCode : 205 : "},
        {404, "Api connection error : s/404 : responseCode : 404 : no good"},
        {500, "Api connection error : s/500 : responseCode : 500 : no good"},
    };
    for (const Case& c : cases) {
        // The empty error callback replaces the default one, which would log each expected error.
        PlayersAuthResponse reply = Await(client.Request<PlayersAuthResponse>(
            RequestMethod::Get, "s/" + std::to_string(c.status), {}, {}, [](auto) {}));
        EXPECT_EQ(reply.error, c.error) << c.status;
        EXPECT_EQ(reply.IsError(), !c.error.empty()) << c.status;
        // The id can be read from the replies of 200 and 201. A 204 succeeds without a body, so
        // its members keep their defaults.
        EXPECT_EQ(reply.serialId, c.status < 204 ? "s" : "") << c.status;
    }
}

TEST_F(ApiClientTest, NoConnectionGivesStatusZeroAndAnEmptyBody) {
    std::string base;
    {
        // The server ends with this block, which leaves a well-formed address where nobody listens
        // any more.
        ScriptedServer gone([](const httplib::Request&, httplib::Response&) {});
        base = gone.BaseUrl();
    }
    ApiClient& client = Client(base);
    PlayerMeResponse me = Await(client.Request<PlayerMeResponse>(
        RequestMethod::Get, ApiPaths::PlayersMe, {}, {}, [](auto) {}));
    // Status 0 means that no HTTP reply arrived.
    EXPECT_EQ(me.error, "Api connection error : players/me : responseCode : 0 : ");
}

TEST_F(ApiClientTest, ARequestGivesUpAfterItsTimeOut) {
    ScriptedServer server([](const httplib::Request&, httplib::Response& response) {
        // Longer than the one second set below and far shorter than the default of ten, so the new
        // time-out is what ends the request.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        response.status = 204;
    });
    ApiClient& client = Client(server.BaseUrl());
    EXPECT_EQ(client.TimeoutSeconds(), 10);
    client.SetTimeoutSeconds(1);
    NoContentResponse reply =
        Await(client.Request<NoContentResponse>(RequestMethod::Get, "slow", {}, {}, [](auto) {}));
    // A time-out reads the same as a missing connection: status 0 and an empty body.
    EXPECT_EQ(reply.error, "Api connection error : slow : responseCode : 0 : ");
}

// Each reply hands out a new token, so the order of sending shows in the headers: "a" goes without
// one, "b" carries token-1 from a's reply and "c" token-2 from b's. Had "b" been sent before a's
// reply was in, it would have had no token.
TEST_F(ApiClientTest, RequestsIssuedInOneFrameRunOneAtATimeInOrderWithTheLatestToken) {
    int answered = 0;
    std::mutex mutex;
    ScriptedServer server([&](const httplib::Request&, httplib::Response& response) {
        // Keeps each request open long enough for overlapping ones to show in MostAtOnce.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The handler runs on the server's threads, so the counter needs the lock.
        std::lock_guard lock(mutex);
        response.set_header("Authorization", "token-" + std::to_string(++answered));
        response.set_content("{}", "application/json");
    });
    ApiClient& client = Client(server.BaseUrl());

    std::vector<std::string> finished;
    // Makes a success callback that notes its request's name. The name is copied because the
    // callback runs after note has returned.
    auto note = [&finished](const std::string& name) {
        return [&finished, name](const NoContentResponse&) { finished.push_back(name); };
    };
    auto a = client.Request<NoContentResponse>(RequestMethod::Post, "a", {{"k", "v"}}, note("a"));
    auto b = client.Request<NoContentResponse>(RequestMethod::Get, "b", {}, note("b"));
    auto c = client.Request<NoContentResponse>(RequestMethod::Get, "c", {}, note("c"));
    // The request at the front stays in the queue while it runs, so all three are counted.
    EXPECT_EQ(client.TicketQueue().size(), 3u);
    // Waiting for the last one is enough, since the queue finishes the others before it.
    ASSERT_TRUE(PumpUntil([&] { return c.IsCompleted(); }));

    EXPECT_EQ(finished, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(client.TicketQueue().empty());
    EXPECT_EQ(server.MostAtOnce(), 1);
    auto seen = server.SeenRequests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].path, "/a");
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, "k=v");
    EXPECT_FALSE(seen[0].HasHeader("Authorization"));
    EXPECT_EQ(seen[1].Header("Authorization"), "token-1");
    EXPECT_EQ(seen[2].Header("Authorization"), "token-2");
    for (const auto& request : seen) {
        EXPECT_EQ(request.Header("Cache-Control"), "no-cache");
    }
}

// The cases place the client at version 1.3. Parts are compared as numbers, so 1.10 is newer than
// 1.3, and a part the client's version lacks counts as newer, so 1.3.0 is newer than 1.3.
TEST_F(ApiClientTest, CurVersionIsComparedWithTheClientVersion) {
    std::mutex mutex;
    std::optional<std::string> version;
    ScriptedServer server([&](const httplib::Request&, httplib::Response& response) {
        std::lock_guard lock(mutex);
        if (version) {
            response.set_header("CurVersion", *version);
        }
        // The body says true each time, so a false in the result can come from the header alone.
        response.set_content("{\"existsNewVersion\":true}", "application/json");
    });
    ApiClient& client = Client(server.BaseUrl());
    // Sets the header for the next reply and then sends the request. Each task has to be awaited
    // before the next call, because the handler reads the shared value when the request arrives.
    auto ask = [&](std::optional<std::string> v) {
        {
            std::lock_guard lock(mutex);
            version = std::move(v);
        }
        return client.Request<NoContentResponse>(RequestMethod::Get, "v");
    };

    const std::pair<const char*, bool> cases[] = {{"1.3", false},  {"1.3.0", true},
                                                  {"1.3.1", true}, {"1.4", true},
                                                  {"1.10", true},  {"1.2.9", false}};
    for (const auto& [v, newer] : cases) {
        EXPECT_EQ(Await(ask(v)).existsNewVersion, newer) << v;
    }
    // Without a value the body's member stands.
    EXPECT_TRUE(Await(ask("")).existsNewVersion);
    // No header at all, where the check before it sends one with an empty value.
    EXPECT_TRUE(Await(ask(std::nullopt)).existsNewVersion);
}

// A reply that arrives but can't be read faults its task, unlike a refused one, which ends as a
// record with an error text. Three requests are queued, two with bad replies, and the third shows
// that a fault does not block those behind it.
TEST_F(ApiClientTest, AReplyThatCantBeReadFaultsItsRequestAndTheQueueMovesOn) {
    ScriptedServer server([](const httplib::Request& request, httplib::Response& response) {
        if (request.path == "/version") {
            response.set_header("CurVersion", "abc");
            // Sent together with the unreadable version, to show that nothing is kept from a reply
            // that fails.
            response.set_header("Authorization", "from-a-bad-reply");
        }
        const bool badBody = request.path == "/body";
        // Text where the player's money should be a number.
        response.set_content(badBody ? "{\"player\":{\"money\":\"lots\"}}" : "{}",
                             "application/json");
    });
    ApiClient& client = Client(server.BaseUrl());
    int successes = 0;
    auto count = [&successes](const PlayerMeResponse&) { ++successes; };
    auto version = client.Request<PlayerMeResponse>(RequestMethod::Get, "version", {}, count);
    auto body = client.Request<PlayerMeResponse>(RequestMethod::Get, "body", {}, count);
    auto good = client.Request<PlayerMeResponse>(RequestMethod::Get, "good", {}, count);
    ASSERT_TRUE(PumpUntil([&] { return good.IsCompleted(); }));

    EXPECT_EQ(version.Status(), engine::TaskStatus::Faulted);
    // GetResult rethrows the fault to whoever awaits the request.
    EXPECT_THROW(version.GetResult(), ApiReplyError);
    EXPECT_EQ(body.Status(), engine::TaskStatus::Faulted);
    EXPECT_THROW(body.GetResult(), ApiReplyError);
    EXPECT_EQ(good.Status(), engine::TaskStatus::Succeeded);
    // The success callback ran for the good reply and for neither of the faulted ones.
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(client.TicketQueue().empty());
    // The faulted reply's token was not taken.
    EXPECT_FALSE(client.HasAuthToken());
    // The last request seen is "good", sent after both faults and still without a token.
    EXPECT_EQ(server.SeenRequests().back().Header("Authorization"), "");

    // Nobody awaits a forgotten request: its fault goes to the log.
    engine::LogCapture log;
    // Returns no task to wait on, so the end of the request shows in the queue running empty.
    client.RequestAndForget<NoContentResponse>(RequestMethod::Get, "version");
    ASSERT_TRUE(PumpUntil([&] { return client.TicketQueue().empty(); }));
    EXPECT_TRUE(AnyLineContains(log, "CurVersion 'abc' is not a version"));
}

TEST_F(ApiClientTest, BareArraysAndEmptyBodies) {
    ScriptedServer server([](const httplib::Request& request, httplib::Response& response) {
        if (request.path == "/empty") {
            response.status = 204;
        } else if (request.path == "/none") {
            response.set_content("[]", "application/json");
        } else {
            // Any path besides the two above gets this array of one flag.
            response.set_content("[{\"id\":5,\"nameJa\":\"旗\",\"price\":9}]", "application/json");
        }
    });
    ApiClient& client = Client(server.BaseUrl());
    EXPECT_TRUE(Await(client.Request<AllFlagResponse>(RequestMethod::Get, "none")).arr.empty());
    AllFlagResponse one = Await(client.Request<AllFlagResponse>(RequestMethod::Get, "one"));
    ASSERT_EQ(one.arr.size(), 1u);
    EXPECT_EQ(one.arr[0].id, 5);
    EXPECT_EQ(one.arr[0].nameJa, "旗");
    // An empty body is no error: each member simply keeps its default.
    NoContentResponse empty =
        Await(client.Request<NoContentResponse>(RequestMethod::Post, "empty"));
    EXPECT_FALSE(empty.IsError());
    EXPECT_FALSE(empty.existsNewVersion);
}

TEST_F(ApiClientTest, PutSendsTheEncodedPairsAsItsBody) {
    ScriptedServer server(
        [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    ApiClient& client = Client(server.BaseUrl());
    Await(client.Request<NoContentResponse>(RequestMethod::Put, "p",
                                            {{"nick name", "a&b=c"}, {"flagId", "201"}}));
    auto seen = server.SeenRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "PUT");
    // Spaces become %20 and not a plus sign. The & and = inside a value are escaped, so that they
    // can't be taken for the marks between pairs; the pairs keep their given order.
    EXPECT_EQ(seen[0].body, "nick%20name=a%26b%3Dc&flagId=201");
    EXPECT_EQ(seen[0].Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(ApiClientTest, FileModeReadsTheCannedReplyOfAPathWithAGet) {
    auto folder = TestFolder("file-mode");
    // The slash of the path players/all_flag becomes an underscore and .json is added, which gives
    // the name of the file to read.
    std::ofstream(folder / "players_all_flag.json") << "[{\"id\":1},{\"id\":201}]";
    ApiClient& client = Client("file://" + folder.string());
    engine::LogCapture log;
    EXPECT_EQ(client.BuildUrl("players/all_flag"),
              "file://" + (folder / "players_all_flag.json").string());
    // Asked for as a POST with a field, to show that the canned file is read all the same.
    AllFlagResponse flags = Await(client.Request<AllFlagResponse>(
        RequestMethod::Post, ApiPaths::PlayersAllFlag, {{"a", "b"}}));
    EXPECT_EQ(flags.arr.size(), 2u);
    EXPECT_TRUE(AnyLineContains(log, " => Converted : file://"));
    std::filesystem::remove_all(folder);
}

TEST_F(ApiClientTest, TheLoadingIndicatorShowsWhileARequestRuns) {
    ScriptedServer server(
        [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    // Game objects need an engine, which the other tests of the client do without.
    engine::Engine engine;
    engine::GameObject* loader = engine::GameObject::Create("Loader");
    loader->SetActive(false);
    ApiClient& client = Client(server.BaseUrl());
    client.SetLoadingIndicator(loader);

    auto task = client.Request<NoContentResponse>(RequestMethod::Get, "x");
    // Shown by the call itself, before the scheduler has run at all.
    EXPECT_TRUE(loader->ActiveSelf());
    Await(task);
    EXPECT_FALSE(loader->ActiveSelf());

    // The client does not own the indicator. Once the object is destroyed the client reports none,
    // and the request below must run without it.
    engine.DestroyImmediate(*loader);
    EXPECT_EQ(client.LoadingIndicator(), nullptr);
    EXPECT_FALSE(Await(client.Request<NoContentResponse>(RequestMethod::Get, "x")).IsError());
}

TEST_F(ApiClientTest, LongRepliesFailAtTheCapAndLogsAreCut) {
    ScriptedServer server([](const httplib::Request& request, httplib::Response& response) {
        // 2 MiB goes over the client's limit on a reply. 100 KiB is still accepted but is too long
        // to be quoted in full.
        const std::size_t size = request.path == "/huge" ? 2 * 1024 * 1024 : 100 * 1024;
        response.status = request.path == "/huge" ? 200 : 500;
        response.set_content(std::string(size, 'x'), "text/plain");
    });
    ApiClient& client = Client(server.BaseUrl());
    engine::LogCapture log;
    auto huge = Await(client.Request<NoContentResponse>(RequestMethod::Get, "huge", {}, {},
                                                        [](auto) {}));
    // Reported with status 0 although the server answered 200, because the reply was given up
    // before it was complete.
    EXPECT_EQ(huge.error, "Api connection error : huge : responseCode : 0 : ");
    auto long500 = Await(client.Request<NoContentResponse>(RequestMethod::Get, "long", {}, {},
                                                           [](auto) {}));
    EXPECT_TRUE(long500.IsError());
    // The quoted body is cut at 4096 bytes, and 200 more leave room for the text before it and the
    // note of its full size, 100 * 1024 = 102400.
    EXPECT_LT(long500.error.size(), 4096u + 200u);
    EXPECT_NE(long500.error.find("(102400 bytes in all)"), std::string::npos);
    for (const auto& line : log.Lines()) {
        EXPECT_LT(line.text.size(), 4096u + 200u);
    }
    EXPECT_TRUE(AnyLineContains(log, "(102400 bytes in all)"));
    EXPECT_TRUE(AnyLineContains(log, "!! huge failed: reply too large"));
}

TEST_F(ApiClientTest, AMalformedSerialIdRefusalForgetsTheStoredOne) {
    const auto folder = TestFolder("serial-id");
    // Points the preferences at the test's folder, so the serialId stored and removed here does
    // not touch a real file.
    engine::Prefs::SetPath(folder / "prefs.json");
    engine::Prefs::SetString("serialId", "kept-for-ever");
    ScriptedServer server([](const httplib::Request&, httplib::Response& response) {
        response.status = 400;
        // Both requests below get this same reply, so the path alone makes the difference.
        response.set_content(R"({"error":"serialId is not well formed"})", "application/json");
    });
    ApiClient& client = Client(server.BaseUrl());
    // Only the sign-in's refusal speaks of the stored id.
    Await(client.Request<NoContentResponse>(RequestMethod::Get, "ranking/myscore", {}, {},
                                            [](auto) {}));
    EXPECT_EQ(engine::Prefs::GetString("serialId"), "kept-for-ever");
    engine::LogCapture log;
    auto auth = Await(client.Request<PlayersAuthResponse>(
        RequestMethod::Post, ApiPaths::PlayersAuth, {{"serialId", "kept-for-ever"}, {"magic", kMagic}},
        {}, [](auto) {}));
    EXPECT_TRUE(auth.IsError());
    // The refused id is dropped, since sending it again would be refused each time; without it the
    // next sign-in asks for a new one.
    EXPECT_FALSE(engine::Prefs::HasKey("serialId"));
    EXPECT_TRUE(AnyLineContains(log, "the next start registers afresh"));
    // The setting outlives the test and must not go on pointing into the folder deleted next.
    engine::Prefs::SetPath({});
    std::filesystem::remove_all(folder);
}

TEST_F(ApiClientTest, AStartSendsTheNicknameCutToTheServiceLimit) {
    ScriptedServer server([](const httplib::Request&, httplib::Response& response) {
        response.status = 204;
    });
    ApiClient& client = Client(server.BaseUrl());
    // Seven times three characters, one more than the service takes.
    const std::string name = "うさぎうさぎうさぎうさぎうさぎうさぎうさぎ";  // 21 characters
    Await(client.Request<NoContentResponse>(RequestMethod::Post, ApiPaths::PlayersStart,
                                            {{"nickname", name}, {"flagId", "1"}}));
    Await(client.Request<NoContentResponse>(RequestMethod::Post, ApiPaths::PlayersStart,
                                            {{"nickname", "Taro"}, {"flagId", "1"}}));
    auto seen = server.SeenRequests();
    ASSERT_EQ(seen.size(), 2u);
    // Twenty characters of three bytes each.
    EXPECT_EQ(seen[0].body, engine::EncodeForm({{"nickname", name.substr(0, 60)}, {"flagId", "1"}}));
    EXPECT_EQ(seen[1].body, "nickname=Taro&flagId=1");
    // The two bytes at the end are the start of a three-byte character. They count as a third one
    // and are dropped at a limit of 2, while alone they count as one and pass a limit of 1
    // unchanged.
    EXPECT_EQ(FitNickname("ab\xe3\x81", 2), "ab");
    EXPECT_EQ(FitNickname("\xe3\x81", 1), "\xe3\x81");
}

// Two requests are issued, one that the server holds for 1.5 s and one waiting behind it. Both
// must end like a lost connection, with status 0, and the task of each still completes normally
// with its record.
TEST_F(ApiClientTest, CancellingEndsTheRunningAndTheWaitingRequestsAtOnce) {
    ScriptedServer server([](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        response.status = 204;
    });
    ApiClient& client = Client(server.BaseUrl());
    auto running = client.Request<NoContentResponse>(RequestMethod::Get, "slow", {}, {}, [](auto) {});
    auto waiting = client.Request<NoContentResponse>(RequestMethod::Get, "next", {}, {}, [](auto) {});
    // Waits until the server has the first request, so that the cancel meets one that is really
    // under way.
    ASSERT_TRUE(PumpUntil([&] { return !server.SeenRequests().empty(); }));
    const auto cancelled = std::chrono::steady_clock::now();
    client.CancelAll();
    EXPECT_EQ(Await(running).error, "Api connection error : slow : responseCode : 0 : ");
    EXPECT_EQ(Await(waiting).error, "Api connection error : next : responseCode : 0 : ");
    EXPECT_TRUE(client.TicketQueue().empty());
    // Less than the 1.5 s the handler sleeps, so the client can't have waited for the reply.
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::milliseconds(1200));
    // The waiting request ended without ever being sent.
    EXPECT_EQ(server.SeenRequests().size(), 1u);
}

}  // namespace
}  // namespace game
