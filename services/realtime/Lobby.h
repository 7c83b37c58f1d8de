#pragma once

#include "services/realtime/Outbox.h"
#include "services/realtime/ProtocolNames.h"
#include "services/realtime/Quotas.h"
#include "services/realtime/SaveFile.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace services::realtime {

// Channel names and passwords longer than this are refused: a channel's join reply carries its
// name, and must still fit one frame with the channel's data.
inline constexpr std::size_t kMaxNameBytes = 1024;
// Room kept in a join reply for the member list; channel data may fill the rest of the frame.
inline constexpr std::size_t kMemberReserve = 1024;
// A late joiner's replay is built only while less than this waits in its send queue, so a
// joiner that reads gets all of it however much is stored, and one that doesn't holds little.
inline constexpr std::size_t kReplayWindow = 1024 * 1024;
// More than this waiting for one player (its send queue and the live traffic held behind its
// replays) means it is not reading.
inline constexpr std::size_t kMaxQueuedBytes = 16 * 1024 * 1024;

// The channels of one server and every rule about them: random join, hosting, stored objects
// and saved calls, authority, quotas, the frame cap. It knows nothing of sockets: it hands
// encoded frames to its outbox, always from the thread that calls it.
//
// Every message it builds is checked against the frame cap before anything changes; a request
// whose result could not be sent, or whose stored result could not be replayed, is refused.
class Lobby {
public:
    // `homes`: how many event loops the server has; each channel is given one of them, the one
    // with the fewest channels when it opens.
    Lobby(Outbox& outbox, Quotas quotas, std::size_t homes = 1);

    // A channel-level request from a connected player (joins, leaves, data, objects, calls).
    void Handle(PlayerId sender, const Message& message);
    // The player is gone: leaves every channel it is in, without a reply to it.
    void RemovePlayer(PlayerId player);
    // Continues the player's late-joiner replays while its send queue has room.
    void Pump(PlayerId player);
    bool Replaying(PlayerId player) const { return replays_.contains(player); }
    // The home of the one channel the player is in; nothing when it is in none or in several.
    std::optional<std::size_t> HomeOf(PlayerId player) const;

    std::size_t ChannelCount() const { return channels_.size(); }
    std::vector<SavedChannel> PersistentChannels() const;
    // Loads saved channels, keeping of each what fits the frame cap; logs what it drops.
    void Restore(const std::vector<SavedChannel>& channels);
    // True when persistent state changed since the last call.
    bool TakePersistentChange();

private:
    // Bytes stored on behalf of a player, given back when the thing stored goes.
    struct Charge {
        PlayerId payer = 0;
        std::size_t bytes = 0;
    };
    struct StoredValue {
        Value value;
        Charge charge;
    };
    using StoredMap = std::map<std::string, StoredValue>;
    struct SavedCall {
        PlayerId sender = 0;
        std::int32_t callId = 0;
        ValueList args;
        std::uint64_t sequence = 0;  // order of saving, across the server
        Charge charge;
    };
    struct Object {
        ObjectId id = 0;
        PlayerId owner = 0;
        std::int32_t callId = 0;
        std::string resource;
        bool persistent = false;
        ValueList args;
        StoredMap data;
        std::set<std::int32_t> openCalls;
        std::vector<SavedCall> saved;  // by sequence
        std::size_t createdSize = 0;   // body of its ObjectCreated, data included
        Charge charge;
    };
    struct Channel {
        ChannelId id = 0;
        std::string name;
        std::string password;
        std::int32_t buildNumber = 0;
        std::uint16_t playerLimit = 0;
        bool persistent = false;
        bool closed = false;
        PlayerId opener = 0;
        std::size_t home = 0;
        std::vector<PlayerId> members;  // join order: the front one hosts
        StoredMap data;
        std::size_t dataSize = 4;            // encoded channel data, count included
        std::map<ObjectId, Object> objects;  // ids grow, so this is creation order
        PlayerId Host() const { return members.empty() ? 0 : members.front(); }
        bool Has(PlayerId p) const;
    };
    struct Usage {
        std::size_t objects = 0;
        std::size_t bytes = 0;
        std::size_t persistentChannels = 0;
    };
    // Where a late joiner's replay of one channel stands, and the live traffic held behind it.
    struct Replay {
        ChannelId channel = 0;
        ObjectId next = 0;     // first object not finished yet
        ObjectId current = 0;  // object whose creation went out, 0 before
        std::uint64_t lastCall = 0;
        ObjectId objectLimit = 0;  // objects from this id on were created after the join
        std::uint64_t callLimit = 0;
        std::deque<Frame> held;
        std::size_t heldBytes = 0;
    };

    void Join(PlayerId sender, const msg::JoinRandom& m);
    void Leave(PlayerId sender, ChannelId id, bool reply);
    void Close(PlayerId sender, const msg::Close& m);
    void SetChannelData(PlayerId sender, const msg::SetChannelData& m);
    void CreateObject(PlayerId sender, const msg::CreateObject& m);
    void OpenCall(PlayerId sender, const msg::OpenCall& m);
    void Rpc(PlayerId sender, const msg::Rpc& m);
    void SetObjectData(PlayerId sender, const msg::SetObjectData& m);

    Channel* MemberChannel(PlayerId sender, MessageType request, ChannelId id);
    Object* FindObject(PlayerId sender, MessageType request, Channel& channel, ObjectId id);
    // The creator decides for its object; once it has gone (a persistent object) the host does.
    static bool MayControl(const Channel& channel, const Object& object, PlayerId sender);
    void Refuse(PlayerId to, MessageType request, ChannelId channel, const std::string& reason);
    void JoinFailed(PlayerId to, const std::string& reason);
    // The frame of a message, or nothing (logged) when it would pass the frame cap.
    static std::optional<Frame> Build(const Message& message);
    void SendTo(PlayerId to, ChannelId channel, const Frame& frame);
    void SendTo(PlayerId to, const Message& message);
    void Broadcast(const Channel& channel, const Frame& frame, PlayerId except = 0);
    void Broadcast(const Channel& channel, const Message& message, PlayerId except = 0);
    static Message Creation(ChannelId channel, const Object& object);
    static std::size_t JoinedReserve(const Channel& channel);
    static std::size_t DataBudget(const Channel& channel) {
        return kMaxFrameBody - JoinedReserve(channel);
    }

    // Quotas: each check names what would pass the limit, or gives nothing when it fits.
    std::optional<std::string> CheckBytes(PlayerId player, std::size_t more,
                                          std::size_t less = 0) const;
    void Pay(const Charge& charge);
    void Refund(const Charge& charge);
    void RefundObject(const Object& object);

    void StartReplay(PlayerId to, const Channel& channel);
    // Sends the replay's next message; false once it has nothing more.
    bool StepReplay(PlayerId to, Replay& replay);
    void CancelReplay(PlayerId player, ChannelId channel);
    std::size_t PickHome();

    Outbox& outbox_;
    Quotas quotas_;
    std::map<ChannelId, Channel> channels_;  // creation order, which random join prefers
    std::unordered_map<PlayerId, std::vector<ChannelId>> memberships_;
    std::unordered_map<PlayerId, Usage> usage_;
    std::unordered_map<PlayerId, std::vector<Replay>> replays_;
    std::vector<std::size_t> channelsAtHome_;
    ChannelId nextChannel_ = 1;
    ObjectId nextObject_ = 1;
    std::uint64_t nextCall_ = 1;
    bool persistentChanged_ = false;
};

}  // namespace services::realtime
