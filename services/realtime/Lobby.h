#pragma once

#include "services/realtime/ProtocolNames.h"
#include "services/realtime/SaveFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace services::realtime {

using Frame = std::shared_ptr<const std::vector<std::uint8_t>>;

// The channels of one server and every rule about them: random join, hosting, stored objects
// and saved calls, authority. It knows nothing of sockets: it hands encoded frames to `send`,
// always from the thread that calls it, so the order of the calls is the order on the wire.
class Lobby {
public:
    using SendFn = std::function<void(PlayerId, const Frame&)>;

    explicit Lobby(SendFn send);

    // A channel-level request from a connected player (joins, leaves, data, objects, calls).
    void Handle(PlayerId sender, const Message& message);
    // The player is gone: leaves every channel it is in, without a reply to it.
    void RemovePlayer(PlayerId player);

    std::size_t ChannelCount() const { return channels_.size(); }
    std::vector<SavedChannel> PersistentChannels() const;
    void Restore(const std::vector<SavedChannel>& channels);
    // True when persistent state changed since the last call.
    bool TakePersistentChange();

private:
    struct SavedCall {
        PlayerId sender = 0;
        std::int32_t callId = 0;
        ValueList args;
    };
    struct Object {
        ObjectId id = 0;
        PlayerId owner = 0;
        std::int32_t callId = 0;
        std::string resource;
        bool persistent = false;
        ValueList args;
        ValueMap data;
        std::set<std::int32_t> openCalls;
        std::vector<SavedCall> saved;
    };
    struct Channel {
        ChannelId id = 0;
        std::string name;
        std::string password;
        std::int32_t buildNumber = 0;
        std::uint16_t playerLimit = 0;
        bool persistent = false;
        bool closed = false;
        std::vector<PlayerId> members;  // join order: the front one hosts
        ValueMap data;
        std::map<ObjectId, Object> objects;  // ids grow, so this is creation order
        PlayerId Host() const { return members.empty() ? 0 : members.front(); }
        bool Has(PlayerId p) const;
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
    void SendTo(PlayerId to, const Message& message);
    void Broadcast(const Channel& channel, const Message& message, PlayerId except = 0);
    void ReplayTo(PlayerId to, const Channel& channel);
    static Message Creation(ChannelId channel, const Object& object);

    SendFn send_;
    std::map<ChannelId, Channel> channels_;  // creation order, which random join prefers
    std::unordered_map<PlayerId, std::vector<ChannelId>> memberships_;
    ChannelId nextChannel_ = 1;
    ObjectId nextObject_ = 1;
    bool persistentChanged_ = false;
};

}  // namespace services::realtime
