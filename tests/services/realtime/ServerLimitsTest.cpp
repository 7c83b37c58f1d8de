// The frame cap on what the server builds: a request whose relayed or replayed form would not
// fit one frame is refused and changes nothing, and no one else notices.
#include "services/realtime/Lobby.h"
#include "services/realtime/SaveFile.h"
#include "tests/services/realtime/TestPeer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace services::realtime::test {
namespace {

using namespace std::chrono_literals;

// The message made by `make` with its bytes argument grown so the body is exactly `body` long:
// the largest request a client may send, whose relayed form is a few bytes longer.
Message Filled(std::size_t body, const std::function<Message(Bytes)>& make) {
    const std::size_t base = EncodeBody(make({})).size();
    return make(Bytes(body - base, 7));
}

TEST(ServerLimitsTest, WhatCouldNotBeRelayedOrReplayedIsRefusedAndChangesNothing) {
    SafeLogCapture log;
    RunningServer server;
    TestPeer a(server.Port()), b(server.Port());
    const ChannelId ch = a.Join("Battle2").channel;
    b.Join("Battle2");
    a.Expect<msg::MemberJoined>();
    const auto obj = a.Create(ch, 101, "Prefabs/Chara/Usagi");
    b.Expect<msg::ObjectCreated>();
    const Bytes third(100 * 1024, 1);

    struct Case {
        const char* name;
        std::vector<Message> accepted;  // sent first, each relayed to b
        Message refused;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"create",
         {},
         Filled(kMaxFrameBody,
                [&](Bytes v) {
                    return msg::CreateObject{ch, 7, "R", false, {Value(v)}};
                }),
         "does not fit one message"},
        {"all-target call",
         {},
         Filled(kMaxFrameBody,
                [&](Bytes v) {
                    return msg::Rpc{ch, obj.object, 5, RpcTarget::All, {Value(v)}};
                }),
         "does not fit one message"},
        {"saved call",
         {},
         Filled(kMaxFrameBody,
                [&](Bytes v) {
                    return msg::Rpc{ch, obj.object, 5, RpcTarget::OthersSaved, {Value(v)}};
                }),
         "does not fit one message"},
        {"channel data",
         {},
         Filled(kMaxFrameBody,
                [&](Bytes v) {
                    return msg::SetChannelData{ch, "k", Value(v)};
                }),
         "join reply holds"},
        {"object data",
         {},
         Filled(kMaxFrameBody,
                [&](Bytes v) {
                    return msg::SetObjectData{ch, obj.object, "k", Value(v)};
                }),
         "frame limit"},
        {"channel data adding up",
         {msg::SetChannelData{ch, "a", Value(third)}, msg::SetChannelData{ch, "b", Value(third)}},
         msg::SetChannelData{ch, "c", Value(third)},
         "join reply holds"},
        {"object data adding up",
         {msg::SetObjectData{ch, obj.object, "a", Value(third)},
          msg::SetObjectData{ch, obj.object, "b", Value(third)}},
         msg::SetObjectData{ch, obj.object, "c", Value(third)},
         "frame limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& m : c.accepted)
            a.Send(m);
        for (std::size_t i = 0; i < c.accepted.size(); ++i)
            EXPECT_TRUE(b.Receive());
        a.Send(c.refused);
        auto r = a.Expect<msg::Refused>();
        EXPECT_EQ(r.request, TypeOf(c.refused));
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        // Alive, still serving both, and the refused request reached no one.
        a.Send(msg::Rpc{ch, obj.object, 9, RpcTarget::Others, {Value(1)}});
        EXPECT_EQ(b.Expect<msg::RpcCall>().callId, 9);
    }

    // The stored state, replayed, fits: a late joiner gets the two entries of each kind, and no
    // saved call, since the oversized one was never stored.
    TestPeer late(server.Port());
    auto joined = late.Join("Battle2");
    EXPECT_EQ(joined.data.size(), 2u);
    auto created = late.Expect<msg::ObjectCreated>();
    EXPECT_EQ(created.object, obj.object);
    EXPECT_EQ(created.data.size(), 2u);
    EXPECT_EQ(late.ReceiveAll(), std::vector<Message>{});
    EXPECT_FALSE(log.Contains("dropping player"));
}

TEST(ServerLimitsTest, ASaveFileHoldingMoreThanFitsLoadsWhatFitsAndSaysWhatItDropped) {
    const auto dir = std::filesystem::temp_directory_path() / "ringout-realtime-limits-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const Bytes third(100 * 1024, 1);
    const Bytes whole(kMaxFrameBody, 2);
    SavedChannel hall{"Hall", "", 8, 0, false, {}, {}};
    hall.data = {{"a", Value(third)}, {"b", Value(third)}, {"c", Value(third)}};
    SavedObject board{7, "Prefabs/Board", {Value(1)}, {}, {}, {}};
    board.data = {{"a", Value(third)}, {"b", Value(third)}, {"c", Value(third)}};
    board.savedCalls = {{3, {Value("kept")}}, {4, {Value(whole)}}};
    SavedObject huge{8, "Prefabs/Huge", {Value(whole)}, {}, {}, {}};
    hall.objects = {board, huge};
    ServerOptions options;
    options.saveFile = (dir / "server.dat").string();
    WriteSaveFile(options.saveFile, {hall});

    SafeLogCapture log;
    RunningServer server(options);
    EXPECT_TRUE(log.Contains("dropped 2 data entries, 1 objects and 1 saved calls"));
    TestPeer a(server.Port()), b(server.Port());
    auto joined = a.Join("Hall", 0);
    EXPECT_EQ(joined.data.size(), 2u);
    auto created = a.Expect<msg::ObjectCreated>();
    EXPECT_EQ(created.resource, "Prefabs/Board");
    EXPECT_EQ(created.data.size(), 2u);
    EXPECT_EQ(a.Expect<msg::RpcCall>().args, ValueList{Value("kept")});
    EXPECT_EQ(a.ReceiveAll(), std::vector<Message>{});
    // The next joiner is served the same, and the first is still there.
    EXPECT_EQ(b.Join("Hall", 0).channel, joined.channel);
    EXPECT_EQ(a.Expect<msg::MemberJoined>().player, b.id);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace services::realtime::test
