/*
 * Runs a complete WebService on loopback and checks accounts, purchases, battles, ranking,
 * maintenance and logging through real HTTP replies. The fixture prepares a folder and a config; a
 * test may adjust config_ before it calls StartService, which builds the service from it. SignIn
 * gives a serial id and a token, and the token goes along with the player's later calls. A restart
 * within a test keeps the folder, so stored data carries over.
 */
#include "services/web/WebService.h"

#include "engine/data/Log.h"
#include "engine/net/http/HttpClient.h"
#include "tests/engine/net/http/TestLoop.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <optional>
#include <thread>

namespace services::web {
namespace {

using nlohmann::json;

constexpr const char* kMagic = "abcdefghijklmnopqrstuvwxyz012345";
// Well formed, with 32 lowercase hex digits, but not handed out by the service.
constexpr const char* kUnknownSerial = "0123456789abcdef0123456789abcdef";

// Holds its own copy of a reply, so it outlives the client that fetched it.
struct Reply {
    int status = 0;
    std::string body;
    httplib::Headers headers;
    // Throws when the body is not JSON. An empty body, as a 204 has, is not, so call this only
    // where a body is expected.
    json Json() const { return json::parse(body); }
    // A missing header and an empty one both read as "", so a test that must tell them apart has
    // to look into headers itself.
    std::string Header(const char* name) const {
        auto it = headers.find(name);
        return it == headers.end() ? "" : it->second;
    }
};

class WebServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep folders apart between runs and between tests.
        // Whatever an earlier run with the same name left behind is removed, so each test starts
        // without players.
        folder_ = std::filesystem::temp_directory_path() /
                  ("ringout-web-" + std::to_string(::getpid()) + "-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder_);
        config_ = ServiceConfig::InFolder(folder_);
        config_.magic = kMagic;
        config_.flagCataloguePath = RINGOUT_FLAG_CATALOGUE;
        // The sums below build on these two values: a new player has 1000 coins, and 50000 is the
        // highest score accepted.
        config_.startingMoney = 1000;
        config_.maxScore = 50000;
    }
    void TearDown() override {
        // The service goes first, so that it no longer uses the folder when the files are deleted.
        service_.reset();
        std::filesystem::remove_all(folder_);
    }
    void StartService() {
        // Destroys the old service before the new one is built. The assignment alone would
        // construct the new one first, and for a moment two services would share one database.
        service_.reset();
        service_ = std::make_unique<WebService>(config_);
        service_->Start();
    }

    // Opens a new client for each call. An empty token sends no Authorization header at all, and
    // the form is used only by POST and PUT. When no reply comes, the test is marked as failed and
    // a Reply with status 0 is returned.
    Reply Send(const std::string& method, const std::string& path, const std::string& token = "",
               const std::string& form = "") {
        httplib::Client client("127.0.0.1", service_->Port());
        httplib::Headers headers{{"Cache-Control", "no-cache"}};
        if (!token.empty()) {
            headers.emplace("Authorization", token);
        }
        httplib::Result result{nullptr, httplib::Error::Unknown};
        if (method == "GET") {
            result = client.Get(path, headers);
        } else if (method == "POST") {
            result = client.Post(path, headers, form, "application/x-www-form-urlencoded");
        } else if (method == "PUT") {
            result = client.Put(path, headers, form, "application/x-www-form-urlencoded");
        } else {
            result = client.Delete(path, headers);
        }
        if (!result) {
            ADD_FAILURE() << "no reply to " << method << " " << path;
            return {};
        }
        return Reply{result->status, result->body, result->headers};
    }
    Reply Post(const std::string& path, const std::string& token, const std::string& form) {
        return Send("POST", path, token, form);
    }

    // Signs in and returns {serialId, token}.
    std::pair<std::string, std::string> SignIn(const std::string& serialId = "") {
        // An empty serial id asks for a new player. The id goes into the form without escaping,
        // which is enough for hex digits.
        Reply reply = Post("/players/auth", "", "serialId=" + serialId + "&magic=" + kMagic);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return {reply.Json().value("serialId", ""), reply.Header("Authorization")};
    }
    json Me(const std::string& token) {
        Reply reply = Send("GET", "/players/me", token);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.Json();
    }

    std::filesystem::path folder_;
    ServiceConfig config_;
    std::unique_ptr<WebService> service_;
};

TEST_F(WebServiceTest, AnEmptySerialIdMakesANewPlayerAndAKnownOneFindsItAgain) {
    StartService();
    auto [serialId, token] = SignIn();
    EXPECT_EQ(serialId.size(), 32u);
    EXPECT_EQ(token.size(), 64u);
    json me = Me(token);
    EXPECT_EQ(me["player"]["serialId"], serialId);
    EXPECT_EQ(me["player"]["money"], 1000);
    EXPECT_EQ(me["player"]["attachingFlagId"], 1);
    EXPECT_EQ(me["playerFlags"], json::array());

    // Flag 201 costs 300, so 1000 becomes 700. Reading that balance after the second sign-in shows
    // that the same stored player came back, not a new one with 1000.
    ASSERT_EQ(Post("/players/purchase_flag", token, "flagId=201").status, 200);
    auto [again, newToken] = SignIn(serialId);
    EXPECT_EQ(again, serialId);
    EXPECT_NE(newToken, token);
    EXPECT_EQ(Me(newToken)["player"]["money"], 700);
    // The old token was replaced: one token per player, one player per token.
    EXPECT_EQ(Send("GET", "/players/me", token).status, 401);

    auto [other, otherToken] = SignIn();
    EXPECT_NE(other, serialId);
    EXPECT_EQ(Me(otherToken)["player"]["money"], 1000);
}

TEST_F(WebServiceTest, AWellFormedUnknownSerialIdIsAdoptedAndBadOnesAreRefused) {
    StartService();
    auto [serialId, token] = SignIn(kUnknownSerial);
    EXPECT_EQ(serialId, kUnknownSerial);
    EXPECT_EQ(Me(token)["player"]["serialId"], kUnknownSerial);

    struct Case {
        std::string form;
        int status;
    };
    // A wrong magic is 403, while a missing field or a malformed serial id is 400. The magic in
    // the first row differs from kMagic only in its last character.
    const Case refused[] = {
        {std::string("serialId=&magic=") + "abcdefghijklmnopqrstuvwxyz012346", 403},
        {"serialId=", 400},
        {std::string("magic=") + kMagic, 400},
        {std::string("serialId=NOT-A-SERIAL&magic=") + kMagic, 400},
        {std::string("serialId=%27%20OR%201%3D1--&magic=") + kMagic, 400},
    };
    for (const auto& c : refused) {
        Reply reply = Post("/players/auth", "", c.form);
        EXPECT_EQ(reply.status, c.status) << c.form;
        EXPECT_TRUE(reply.Header("Authorization").empty()) << c.form;
        EXPECT_FALSE(reply.Json().value("error", "").empty()) << c.form;
    }
    // A refused sign-in with a new serial id created nobody.
    const std::string fresh = "ffffffffffffffffffffffffffffffff";
    Post("/players/auth", "", "serialId=" + fresh + "&magic=abcdefghijklmnopqrstuvwxyz000000");
    // 404 means that no such player exists; a player who exists but has no score would get rank 0
    // instead.
    EXPECT_EQ(Send("GET", "/ranking/myscore?serialId=" + fresh).status, 404);
}

TEST_F(WebServiceTest, PlayerPathsNeedTheRawTokenOfAPlayer) {
    StartService();
    auto [serialId, token] = SignIn();
    // The token has to come bare and whole. A Bearer prefix, one extra character or the serial id
    // in its place is refused just like a missing header.
    const std::string wrong[] = {"", "Bearer " + token, token + "0", serialId, "x"};
    for (const auto& bad : wrong) {
        EXPECT_EQ(Send("GET", "/players/me", bad).status, 401) << bad;
        EXPECT_EQ(Post("/players/purchase_flag", bad, "flagId=201").status, 401) << bad;
        EXPECT_EQ(Post("/players/start", bad, "nickname=a&flagId=1").status, 401) << bad;
        EXPECT_EQ(Post("/players/end", bad, "score=1").status, 401) << bad;
    }
    // None of the refused purchases of flag 201 may have cost the real player anything.
    EXPECT_EQ(Me(token)["player"]["money"], 1000);
    // The flag list and store addresses are public.
    EXPECT_EQ(Send("GET", "/players/all_flag").status, 200);
    EXPECT_EQ(Send("GET", "/players/store_url").status, 200);
}

TEST_F(WebServiceTest, TheFlagListIsABareArrayOfFlagRecords) {
    StartService();
    json flags = Send("GET", "/players/all_flag").Json();
    ASSERT_TRUE(flags.is_array());
    ASSERT_GE(flags.size(), 4u);
    for (const char* member : {"id", "nameJa", "nameEn", "textureName", "requiredMoney"}) {
        EXPECT_TRUE(flags[0].contains(member)) << member;
    }
    EXPECT_EQ(flags[0]["id"], 1);
}

TEST_F(WebServiceTest, APurchaseNeedsAPaidFlagTheMoneyAndNoCopyYet) {
    StartService();
    auto [serialId, token] = SignIn();
    struct Case {
        const char* form;
        int status;
    };
    // 999 is not in the catalogue, hence 404. Flag 1 is not for sale and 204 costs 1200 against a
    // balance of 1000; both are 409. An id that is missing, empty or not a number is 400.
    const Case refused[] = {
        {"flagId=999", 404}, {"flagId=1", 409}, {"flagId=204", 409},
        {"flagId=abc", 400}, {"flagId=", 400},  {"", 400},
    };
    for (const auto& c : refused) {
        Reply reply = Post("/players/purchase_flag", token, c.form);
        EXPECT_EQ(reply.status, c.status) << c.form;
        EXPECT_FALSE(reply.Json().value("error", "").empty()) << c.form;
    }
    Reply bought = Post("/players/purchase_flag", token, "flagId=202");
    ASSERT_EQ(bought.status, 200);
    // 1000 - 500, the price of flag 202. The reply already carries the new balance and the owned
    // flags.
    EXPECT_EQ(bought.Json()["player"]["money"], 500);
    EXPECT_EQ(bought.Json()["playerFlags"], json::parse(R"([{"flagId":202}])"));
    // The 500 coins left would just pay for flag 202 again, so owning it must be the reason for
    // the refusal.
    EXPECT_EQ(Post("/players/purchase_flag", token, "flagId=202").status, 409);
    EXPECT_EQ(Me(token)["player"]["money"], 500);
}

TEST_F(WebServiceTest, ConcurrentPurchasesNeverSpendMoreThanTheBalance) {
    StartService();
    auto [serialId, token] = SignIn();
    // Prices 300, 500, 800, 1200 against a balance of 1000: at most two fit.
    const int ids[] = {201, 202, 203, 204};
    std::atomic<int> successes = 0;
    std::vector<std::thread> buyers;
    // Sixteen buyers share one token, four for each flag, so purchases of the same flag and of
    // different flags race for one balance.
    for (int i = 0; i < 16; ++i) {
        // i is captured by value; by reference the threads would read the loop's counter while it
        // changes.
        buyers.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", service_->Port());
            auto result = client.Post("/players/purchase_flag", {{"Authorization", token}},
                                      "flagId=" + std::to_string(ids[i % 4]),
                                      "application/x-www-form-urlencoded");
            if (result && result->status == 200) {
                ++successes;
            }
        });
    }
    for (auto& buyer : buyers) {
        buyer.join();
    }
    // Which purchases win differs from run to run, so only what must hold in any order is checked:
    // one owned flag for each success, and coins left plus prices paid equal to 1000. If 201 and
    // 202 win, 200 + 300 + 500 = 1000.
    json me = Me(token);
    int spent = 0;
    for (const auto& owned : me["playerFlags"]) {
        int id = owned["flagId"];
        spent += id == 201 ? 300 : id == 202 ? 500 : id == 203 ? 800 : 1200;
    }
    EXPECT_EQ(static_cast<int>(me["playerFlags"].size()), successes.load());
    EXPECT_GE(successes.load(), 1);
    EXPECT_EQ(me["player"]["money"].get<int>() + spent, 1000);
    EXPECT_GE(me["player"]["money"].get<int>(), 0);
}

TEST_F(WebServiceTest, StartKeepsTheAttachedFlagOnlyWhenThePlayerOwnsIt) {
    StartService();
    auto [serialId, token] = SignIn();
    // Flag 2 can be attached without a purchase, unlike 201 below.
    EXPECT_EQ(Post("/players/start", token, "nickname=Usagi&flagId=2").status, 204);
    EXPECT_EQ(Me(token)["player"]["attachingFlagId"], 2);
    EXPECT_EQ(Me(token)["player"]["nickname"], "Usagi");

    // A flag the player does not own refuses the whole call: the nickname stays Usagi as well, so
    // name and flag change together or not at all.
    Reply refused = Post("/players/start", token, "nickname=Other&flagId=201");
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(Me(token)["player"]["attachingFlagId"], 2);
    EXPECT_EQ(Me(token)["player"]["nickname"], "Usagi");

    ASSERT_EQ(Post("/players/purchase_flag", token, "flagId=201").status, 200);
    EXPECT_EQ(Post("/players/start", token, "nickname=%E3%81%86%E3%81%95&flagId=201").status, 204);
    EXPECT_EQ(Me(token)["player"]["attachingFlagId"], 201);
    EXPECT_EQ(Me(token)["player"]["nickname"], "うさ");
    // Flag id 0 is accepted and stored as 1, the flag a new player starts with.
    EXPECT_EQ(Post("/players/start", token, "nickname=x&flagId=0").status, 204);
    EXPECT_EQ(Me(token)["player"]["attachingFlagId"], 1);
}

TEST_F(WebServiceTest, MalformedStartsChangeNothing) {
    StartService();
    auto [serialId, token] = SignIn();
    // Sets values that differ from those in the forms below, so that even a partly applied start
    // would show at the end.
    ASSERT_EQ(Post("/players/start", token, "nickname=Kept&flagId=3").status, 204);
    // Besides missing and malformed values, the table holds a field given twice: it is refused,
    // not settled by taking the first or the last.
    const char* forms[] = {
        "flagId=2",
        "nickname=A",
        "nickname=A&flagId=two",
        "nickname=A&flagId=2.0",
        "nickname=&flagId=2",
        "nickname=abcdefghijklmnopqrstu&flagId=2",  // 21 characters
        "nickname=a%0Ab&flagId=2",
        "nickname=%FF%FE&flagId=2",
        "nickname=A&nickname=B&flagId=2",
    };
    for (const char* form : forms) {
        EXPECT_EQ(Post("/players/start", token, form).status, 400) << form;
    }
    json me = Me(token);
    EXPECT_EQ(me["player"]["nickname"], "Kept");
    EXPECT_EQ(me["player"]["attachingFlagId"], 3);
}

TEST_F(WebServiceTest, InputRulesRefuseWithoutChangingAnything) {
    StartService();
    auto [serialId, token] = SignIn();
    ASSERT_EQ(Post("/players/start", token, "nickname=Kept&flagId=3").status, 204);
    struct Case {
        std::string path;
        std::string form;  // the body of a POST
        int status;
    };
    // Carries all that a sign-in needs, but in the query, so that the empty body alone has to
    // cause the refusal.
    const std::string auth = std::string("/players/auth?serialId=&magic=") + kMagic;
    // The rows run in order for one player, and those with 204 do change it. The last of them sets
    // the nickname with a leading U+200B and flag 3, which is what the checks after the loop
    // expect: an invisible character is kept as sent, it just may not be all there is.
    const Case cases[] = {
        // Free flags the client attaches are listed; ones the catalogue lacks are not.
        {"/players/start", "nickname=Bot&flagId=101", 204},
        {"/players/start", "nickname=Kept&flagId=3", 204},
        {"/players/start", "nickname=A&flagId=150", 400},
        {"/players/start", "nickname=A&flagId=4", 400},
        {"/players/start", "nickname=A&flagId=99999", 400},
        // A nickname must show something.
        {"/players/start", "nickname=%E2%80%8B&flagId=2", 400},               // U+200B
        {"/players/start", "nickname=%EF%BB%BF%E2%80%AE&flagId=2", 400},      // U+FEFF U+202E
        {"/players/start", "nickname=%F3%A0%80%81%F3%A0%81%81&flagId=2", 400},  // tags
        {"/players/start", "nickname=+%E3%80%80+&flagId=2", 400},             // spaces only
        {"/players/start", "nickname=%E2%80%8BKept&flagId=3", 204},
        // POST fields come from the body, never the address.
        {auth, "", 400},
        {"/players/start?nickname=A&flagId=2", "", 400},
        {"/players/end?score=100", "", 400},
    };
    for (const auto& c : cases) {
        // The sign-in row goes without a token, as a sign-in normally does; the other rows need
        // one, or they would end in 401.
        Reply reply = Post(c.path, c.path == auth ? "" : token, c.form);
        EXPECT_EQ(reply.status, c.status) << c.path << " " << c.form;
        if (c.status != 204) {
            EXPECT_FALSE(reply.Json().value("error", "").empty()) << c.form;
        }
    }
    json me = Me(token);
    EXPECT_EQ(me["player"]["nickname"], "\u200bKept");
    EXPECT_EQ(me["player"]["attachingFlagId"], 3);
    // Only the one battle the successful starts opened can end.
    EXPECT_EQ(Post("/players/end", token, "score=10").status, 204);
}

TEST_F(WebServiceTest, ControlBytesOfARequestAreEscapedInTheLog) {
    config_.logRequests = true;
    // Only the console is switched off; the capture is what the test reads.
    engine::Debug::SetConsoleEnabled(false);
    engine::LogCapture capture;
    StartService();
    // The path decodes to a NUL, a terminal escape sequence and a line feed. Written raw, the line
    // feed would begin a second log line that looks genuine.
    Send("GET", "/players/%00me%1b[2J%0Aforged");
    // The service is gone before the lines are read, so no request is still being logged.
    service_.reset();
    engine::Debug::SetConsoleEnabled(true);
    EXPECT_TRUE(capture.Contains("/players/\\x00me\\x1b[2J\\x0aforged -> 404"));
    for (const auto& line : capture.Lines()) {
        for (char c : line.text) {
            // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20
            // without the cast.
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << line.text;
        }
    }
}

TEST_F(WebServiceTest, EndAcceptsABoundedScoreOncePerStartAndPaysForIt) {
    StartService();
    auto [serialId, token] = SignIn();
    EXPECT_EQ(Post("/players/end", token, "score=100").status, 409);  // no battle yet
    ASSERT_EQ(Post("/players/start", token, "nickname=Kaeru&flagId=1").status, 204);
    // 50001 is one past maxScore. None of these refusals uses up the open battle, since score=250
    // below still ends it.
    for (const char* form : {"score=-1", "score=50001", "score=12.5", "score=", "", "score=1e3"}) {
        EXPECT_EQ(Post("/players/end", token, form).status, 400) << form;
    }
    Reply ended = Post("/players/end", token, "score=250");
    EXPECT_EQ(ended.status, 204);
    EXPECT_TRUE(ended.body.empty());
    // 250 points reach into a third hundred, so 3 coins are paid: 1000 + 3 = 1003.
    EXPECT_EQ(Me(token)["player"]["money"], 1003);  // one coin per started hundred
    // The battle is over, so sending the same score again is refused and pays nothing.
    EXPECT_EQ(Post("/players/end", token, "score=250").status, 409);
    ASSERT_EQ(Post("/players/start", token, "nickname=Kaeru&flagId=1").status, 204);
    EXPECT_EQ(Post("/players/end", token, "score=50000").status, 204);
    // The highest allowed score is itself accepted and pays 50000 / 100 = 500 coins: 1003 + 500 =
    // 1503.
    EXPECT_EQ(Me(token)["player"]["money"], 1503);

    // The player has one entry with the score of a single battle, 50000, and not the sum of 50250.
    json mine = Send("GET", "/ranking/myscore?serialId=" + serialId).Json();
    EXPECT_EQ(mine, json::parse(R"({"rank":1,"nickname":"Kaeru","score":50000})"));
}

TEST_F(WebServiceTest, RankingListsBestScoresWithSharedRanks) {
    StartService();
    // Signs in a new player for each call and plays one battle. The start has to come first, since
    // an end without an open battle is refused and would leave no score.
    auto play = [&](const char* name, int score) {
        auto [serialId, token] = SignIn();
        Post("/players/start", token, std::string("nickname=") + name + "&flagId=1");
        Post("/players/end", token, "score=" + std::to_string(score));
        return serialId;
    };
    play("A", 300);
    std::string b = play("B", 900);
    play("C", 300);
    auto [idle, idleToken] = SignIn();
    json top = Send("GET", "/ranking/top100?lang=2").Json()["ranking"];
    // Four players signed in, but the idle one has no score and is left out.
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0], json::parse(R"({"rank":1,"nickname":"B","score":900})"));
    // A and C tie at 300 behind B's 900, so both have rank 2. Only the ranks are compared, which
    // leaves the order within a tie open.
    EXPECT_EQ(top[1]["rank"], 2);
    EXPECT_EQ(top[2]["rank"], 2);
    // A known player without a score gets rank 0, not an error. The serial id is taken from a POST
    // form here and from a GET query elsewhere.
    EXPECT_EQ(Post("/ranking/myscore", "", "serialId=" + idle).Json()["rank"], 0);
    EXPECT_EQ(Send("GET", "/ranking/myscore").status, 400);
    EXPECT_EQ(Send("GET", "/ranking/myscore?serialId=nope").status, 400);
}

TEST_F(WebServiceTest, ServiceHeadersComeWithEveryReply) {
    config_.currentVersion = "1.4";
    StartService();
    Reply ok = Send("GET", "/players/all_flag");
    Reply refused = Send("GET", "/players/me", "bad");
    // A refusal has to carry the same service headers as a success.
    for (const Reply* reply : {&ok, &refused}) {
        EXPECT_EQ(reply->Header("CurVersion"), "1.4");
        EXPECT_EQ(reply->Header("Cache-Control"), "no-store");
        EXPECT_TRUE(reply->Header("InMaintenance").empty());
        // Header returns a single match, so only the count can show a header that was sent twice.
        EXPECT_EQ(reply->headers.count("CurVersion"), 1u);
    }
}

TEST_F(WebServiceTest, MaintenanceAnswersSuccessWithTheHeaderAndChangesNothing) {
    StartService();
    auto [serialId, token] = SignIn();
    // Maintenance is set through the config, so it takes a new service; the folder stays, and with
    // it the player.
    service_.reset();
    config_.maintenance = true;
    StartService();
    Reply auth = Post("/players/auth", "", std::string("serialId=&magic=") + kMagic);
    EXPECT_EQ(auth.status, 200);
    EXPECT_EQ(auth.Header("InMaintenance"), "1");
    // The sign-in gets 200 but no token, so the status alone does not tell a client that it is
    // signed in.
    EXPECT_TRUE(auth.Header("Authorization").empty());
    for (const char* path : {"/players/me", "/players/all_flag"}) {
        Reply reply = Send("GET", path, token);
        EXPECT_EQ(reply.status, 200) << path;
        EXPECT_EQ(reply.Header("InMaintenance"), "1") << path;
        EXPECT_EQ(reply.body, "{}") << path;
    }
    EXPECT_EQ(Post("/players/purchase_flag", token, "flagId=201").status, 200);

    service_.reset();
    config_.maintenance = false;
    StartService();
    // The token from before both restarts still works, so tokens are stored with the players and
    // not just held in memory.
    EXPECT_EQ(Me(token)["player"]["money"], 1000);  // the data survived and nothing was bought
}

TEST_F(WebServiceTest, UnreadableRequestsGetAClearJsonError) {
    // Small enough for the 4096 digits in the last row to exceed it.
    config_.maxBodyBytes = 1024;
    StartService();
    auto [serialId, token] = SignIn();
    struct Case {
        const char* method;
        std::string path;
        std::string form;
        int status;
    };
    // Unknown paths give 404 and known ones with the wrong method 405. /players/me/../auth must
    // not be folded into /players/auth: a GET of that path would give 405, not 404.
    const Case cases[] = {
        {"GET", "/players/unknown", "", 404},
        {"GET", "/", "", 404},
        {"GET", "/players/me/../auth", "", 404},
        {"POST", "/players/me", "", 405},
        {"GET", "/players/auth", "", 405},
        {"PUT", "/players/start", "nickname=a&flagId=1", 405},
        {"DELETE", "/players/me", "", 405},
        {"POST", "/players/end", "score=" + std::string(4096, '1'), 413},
    };
    for (const auto& c : cases) {
        // The token is valid, so a 401 cannot hide the status under test.
        Reply reply = Send(c.method, c.path, token, c.form);
        EXPECT_EQ(reply.status, c.status) << c.method << " " << c.path;
        EXPECT_FALSE(json::parse(reply.body).value("error", "").empty()) << c.path;
    }
    EXPECT_EQ(Me(token)["player"]["money"], 1000);
}

TEST_F(WebServiceTest, LogsNeverCarryTokensOrSerialIds) {
    config_.logRequests = true;
    engine::Debug::SetConsoleEnabled(false);
    engine::LogCapture capture;
    StartService();
    auto [serialId, token] = SignIn();
    Me(token);
    // The serial id stands in the query here, so logging the full address would give it away.
    Send("GET", "/ranking/myscore?serialId=" + serialId);
    service_.reset();
    engine::Debug::SetConsoleEnabled(true);
    // Shows that requests were logged at all; the two checks after it would also pass on an empty
    // log.
    EXPECT_TRUE(capture.Contains("/players/me"));
    EXPECT_FALSE(capture.Contains(token));
    EXPECT_FALSE(capture.Contains(serialId));
}

TEST_F(WebServiceTest, BrokenSetupsFailAtConstructionWithAReason) {
    // Each copy spoils one setting of a config that otherwise works, so the exception has one
    // cause. A bad value gives invalid_argument, a missing file runtime_error.
    ServiceConfig noMagic = config_;
    noMagic.magic.clear();
    EXPECT_THROW(WebService{noMagic}, std::invalid_argument);
    ServiceConfig noCatalogue = config_;
    noCatalogue.flagCataloguePath = folder_ / "missing.json";
    EXPECT_THROW(WebService{noCatalogue}, std::runtime_error);

    StartService();
    ServiceConfig taken = config_;
    taken.port = service_->Port();
    // With a database of its own, the second service shares only the port with the first. Its
    // construction succeeds, and the clash appears in Start.
    taken.databasePath = folder_ / "second.sqlite3";
    WebService second(taken);
    EXPECT_THROW(second.Start(), std::runtime_error);
}

TEST_F(WebServiceTest, TheEngineClientSignsInAndCarriesTheTokenBack) {
    StartService();
    engine::HttpClient client;
    std::optional<engine::HttpResponse> auth;
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.url = service_->BaseUrl() + "/players/auth";
    request.form = {{"serialId", ""}, {"magic", kMagic}};
    // The callback writes to auth by reference, so the test waits in DrainUntil until the reply is
    // there, before it reads auth or leaves the scope.
    client.Send(request, [&](engine::HttpResponse reply) { auth = std::move(reply); });
    ASSERT_TRUE(engine::testing::DrainUntil([&] { return auth.has_value(); }));
    ASSERT_EQ(auth->status, 200);

    std::optional<engine::HttpResponse> me;
    // Clears the method and the form of the sign-in; left as a POST, the request for /players/me
    // would get 405.
    request = {};
    request.url = service_->BaseUrl() + "/players/me";
    // The token goes back exactly as the sign-in header gave it, without a prefix.
    request.headers = {{"Authorization", auth->Header("Authorization")},
                       {"Cache-Control", "no-cache"}};
    client.Send(request, [&](engine::HttpResponse reply) { me = std::move(reply); });
    ASSERT_TRUE(engine::testing::DrainUntil([&] { return me.has_value(); }));
    EXPECT_EQ(me->status, 200);
    EXPECT_EQ(json::parse(me->body)["player"]["serialId"], json::parse(auth->body)["serialId"]);
}

}  // namespace
}  // namespace services::web
