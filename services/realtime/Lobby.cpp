#include "services/realtime/Lobby.h"

#include "services/realtime/ProtocolNames.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace services::realtime {

namespace {

Frame MakeFrame(const Message& message) {
    return std::make_shared<const std::vector<std::uint8_t>>(EncodeFrame(message));
}

KeyValues ToList(const ValueMap& map) {
    return KeyValues(map.begin(), map.end());
}

}  // namespace

bool Lobby::Channel::Has(PlayerId p) const {
    return std::find(members.begin(), members.end(), p) != members.end();
}

Lobby::Lobby(SendFn send) : send_(std::move(send)) {}

void Lobby::Handle(PlayerId sender, const Message& message) {
    std::visit(
        [&](const auto& m) {
            using T = std::remove_cvref_t<decltype(m)>;
            if constexpr (std::is_same_v<T, msg::JoinRandom>) {
                Join(sender, m);
            } else if constexpr (std::is_same_v<T, msg::Leave>) {
                Leave(sender, m.channel, true);
            } else if constexpr (std::is_same_v<T, msg::Close>) {
                Close(sender, m);
            } else if constexpr (std::is_same_v<T, msg::SetChannelData>) {
                SetChannelData(sender, m);
            } else if constexpr (std::is_same_v<T, msg::CreateObject>) {
                CreateObject(sender, m);
            } else if constexpr (std::is_same_v<T, msg::OpenCall>) {
                OpenCall(sender, m);
            } else if constexpr (std::is_same_v<T, msg::Rpc>) {
                Rpc(sender, m);
            } else if constexpr (std::is_same_v<T, msg::SetObjectData>) {
                SetObjectData(sender, m);
            } else {
                Refuse(sender, TypeOf(message), 0, "not a channel request");
            }
        },
        message);
}

void Lobby::Join(PlayerId sender, const msg::JoinRandom& m) {
    if (m.name.empty()) {
        msg::Joined reply;
        reply.message = "channel name is empty";
        SendTo(sender, reply);
        return;
    }
    if (m.leaveCurrent) {
        auto current = memberships_[sender];
        for (auto id : current)
            Leave(sender, id, true);
    }
    Channel* chosen = nullptr;
    for (auto& [id, c] : channels_) {
        if (c.name == m.name && c.buildNumber == m.buildNumber && c.password == m.password &&
            !c.closed && (c.playerLimit == 0 || c.members.size() < c.playerLimit) &&
            !c.Has(sender)) {
            chosen = &c;
            break;
        }
    }
    const bool created = chosen == nullptr;
    if (created) {
        Channel c;
        c.id = nextChannel_++;
        c.name = m.name;
        c.password = m.password;
        c.buildNumber = m.buildNumber;
        c.playerLimit = m.playerLimit;
        c.persistent = m.persistent;
        chosen = &channels_.emplace(c.id, std::move(c)).first->second;
        if (chosen->persistent)
            persistentChanged_ = true;
    }
    Channel& c = *chosen;
    c.members.push_back(sender);
    memberships_[sender].push_back(c.id);

    msg::Joined reply;
    reply.channel = c.id;
    reply.success = true;
    reply.message = created ? "created" : "joined";
    reply.name = c.name;
    reply.host = c.Host();
    reply.closed = c.closed;
    reply.persistent = c.persistent;
    reply.playerLimit = c.playerLimit;
    reply.members = c.members;
    reply.data = ToList(c.data);
    SendTo(sender, reply);
    Broadcast(c, msg::MemberJoined{c.id, sender}, sender);
    ReplayTo(sender, c);
}

void Lobby::ReplayTo(PlayerId to, const Channel& channel) {
    for (const auto& [id, object] : channel.objects) {
        SendTo(to, Creation(channel.id, object));
        for (const auto& call : object.saved) {
            SendTo(to, msg::RpcCall{channel.id, call.sender, object.id, call.callId, call.args});
        }
    }
}

Message Lobby::Creation(ChannelId channel, const Object& object) {
    return msg::ObjectCreated{channel,         object.owner,      object.id,   object.callId,
                              object.resource, object.persistent, object.args, ToList(object.data)};
}

void Lobby::Leave(PlayerId sender, ChannelId id, bool reply) {
    auto it = channels_.find(id);
    if (it == channels_.end() || !it->second.Has(sender)) {
        if (reply)
            Refuse(sender, MessageType::Leave, id, "not in that channel");
        return;
    }
    Channel& c = it->second;
    std::erase(c.members, sender);
    auto& mine = memberships_[sender];
    std::erase(mine, id);
    if (mine.empty())
        memberships_.erase(sender);

    std::vector<ObjectId> gone;
    for (auto o = c.objects.begin(); o != c.objects.end();) {
        if (o->second.owner == sender && !o->second.persistent) {
            gone.push_back(o->first);
            o = c.objects.erase(o);
        } else {
            ++o;
        }
    }
    for (auto object : gone)
        Broadcast(c, msg::ObjectDestroyed{id, object});
    Broadcast(c, msg::MemberLeft{id, sender, c.Host()});
    if (reply)
        SendTo(sender, msg::Left{id});
    if (c.members.empty() && !c.persistent)
        channels_.erase(it);
}

void Lobby::RemovePlayer(PlayerId player) {
    auto it = memberships_.find(player);
    if (it == memberships_.end())
        return;
    auto channels = it->second;
    for (auto id : channels)
        Leave(player, id, false);
}

void Lobby::Close(PlayerId sender, const msg::Close& m) {
    Channel* c = MemberChannel(sender, MessageType::Close, m.channel);
    if (!c)
        return;
    if (c->Host() != sender)
        return Refuse(sender, MessageType::Close, m.channel, "only the host may close the channel");
    if (c->closed)
        return;
    c->closed = true;
    if (c->persistent)
        persistentChanged_ = true;
    Broadcast(*c, msg::ChannelClosed{c->id, sender});
}

void Lobby::SetChannelData(PlayerId sender, const msg::SetChannelData& m) {
    Channel* c = MemberChannel(sender, MessageType::SetChannelData, m.channel);
    if (!c)
        return;
    if (c->Host() != sender) {
        return Refuse(sender, MessageType::SetChannelData, m.channel,
                      "only the host may write channel data");
    }
    c->data[m.key] = m.value;
    if (c->persistent)
        persistentChanged_ = true;
    Broadcast(*c, msg::ChannelDataChanged{c->id, sender, m.key, m.value}, sender);
}

void Lobby::CreateObject(PlayerId sender, const msg::CreateObject& m) {
    Channel* c = MemberChannel(sender, MessageType::CreateObject, m.channel);
    if (!c)
        return;
    Object object;
    object.id = nextObject_++;
    object.owner = sender;
    object.callId = m.callId;
    object.resource = m.resource;
    object.persistent = m.persistent;
    object.args = m.args;
    auto& stored = c->objects.emplace(object.id, std::move(object)).first->second;
    if (c->persistent && stored.persistent)
        persistentChanged_ = true;
    Broadcast(*c, Creation(c->id, stored));
}

void Lobby::OpenCall(PlayerId sender, const msg::OpenCall& m) {
    Channel* c = MemberChannel(sender, MessageType::OpenCall, m.channel);
    if (!c)
        return;
    Object* o = FindObject(sender, MessageType::OpenCall, *c, m.object);
    if (!o)
        return;
    if (!MayControl(*c, *o, sender)) {
        return Refuse(sender, MessageType::OpenCall, m.channel,
                      fmt::format("not the owner of object {}", m.object));
    }
    o->openCalls.insert(m.callId);
}

void Lobby::Rpc(PlayerId sender, const msg::Rpc& m) {
    Channel* c = MemberChannel(sender, MessageType::Rpc, m.channel);
    if (!c)
        return;
    Object* o = FindObject(sender, MessageType::Rpc, *c, m.object);
    if (!o)
        return;
    if (!MayControl(*c, *o, sender) && !o->openCalls.contains(m.callId)) {
        return Refuse(
            sender, MessageType::Rpc, m.channel,
            fmt::format("call {} on object {} is not open to non-owners", m.callId, m.object));
    }
    const msg::RpcCall call{c->id, sender, o->id, m.callId, m.args};
    if (m.target == RpcTarget::All) {
        Broadcast(*c, call);
        return;
    }
    Broadcast(*c, call, sender);
    if (m.target == RpcTarget::OthersSaved) {
        std::erase_if(o->saved, [&](const SavedCall& s) { return s.callId == m.callId; });
        o->saved.push_back(SavedCall{sender, m.callId, m.args});
        if (c->persistent && o->persistent)
            persistentChanged_ = true;
    }
}

void Lobby::SetObjectData(PlayerId sender, const msg::SetObjectData& m) {
    Channel* c = MemberChannel(sender, MessageType::SetObjectData, m.channel);
    if (!c)
        return;
    Object* o = FindObject(sender, MessageType::SetObjectData, *c, m.object);
    if (!o)
        return;
    if (!MayControl(*c, *o, sender)) {
        return Refuse(sender, MessageType::SetObjectData, m.channel,
                      fmt::format("not the owner of object {}", m.object));
    }
    o->data[m.key] = m.value;
    if (c->persistent && o->persistent)
        persistentChanged_ = true;
    Broadcast(*c, msg::ObjectDataChanged{c->id, sender, o->id, m.key, m.value}, sender);
}

Lobby::Channel* Lobby::MemberChannel(PlayerId sender, MessageType request, ChannelId id) {
    auto it = channels_.find(id);
    if (it == channels_.end() || !it->second.Has(sender)) {
        Refuse(sender, request, id, fmt::format("not in channel {}", id));
        return nullptr;
    }
    return &it->second;
}

Lobby::Object* Lobby::FindObject(PlayerId sender, MessageType request, Channel& channel,
                                 ObjectId id) {
    auto it = channel.objects.find(id);
    if (it == channel.objects.end()) {
        Refuse(sender, request, channel.id,
               fmt::format("no object {} in channel {}", id, channel.id));
        return nullptr;
    }
    return &it->second;
}

bool Lobby::MayControl(const Channel& channel, const Object& object, PlayerId sender) {
    if (object.owner == sender)
        return true;
    return !channel.Has(object.owner) && channel.Host() == sender;
}

void Lobby::Refuse(PlayerId to, MessageType request, ChannelId channel, const std::string& reason) {
    spdlog::warn("realtime: refused {} from player #{}: {}", NameOf(request), to,
                              reason);
    SendTo(to, msg::Refused{request, channel, reason});
}

void Lobby::SendTo(PlayerId to, const Message& message) {
    send_(to, MakeFrame(message));
}

void Lobby::Broadcast(const Channel& channel, const Message& message, PlayerId except) {
    const Frame frame = MakeFrame(message);
    for (auto member : channel.members) {
        if (member != except)
            send_(member, frame);
    }
}

std::vector<SavedChannel> Lobby::PersistentChannels() const {
    std::vector<SavedChannel> out;
    for (const auto& [id, c] : channels_) {
        if (!c.persistent)
            continue;
        SavedChannel saved{c.name, c.password, c.buildNumber, c.playerLimit, c.closed, c.data, {}};
        for (const auto& [oid, o] : c.objects) {
            if (!o.persistent)
                continue;
            SavedObject so{
                o.callId, o.resource, o.args, o.data, {o.openCalls.begin(), o.openCalls.end()}, {}};
            for (const auto& call : o.saved)
                so.savedCalls.emplace_back(call.callId, call.args);
            saved.objects.push_back(std::move(so));
        }
        out.push_back(std::move(saved));
    }
    return out;
}

void Lobby::Restore(const std::vector<SavedChannel>& saved) {
    for (const auto& s : saved) {
        Channel c;
        c.id = nextChannel_++;
        c.name = s.name;
        c.password = s.password;
        c.buildNumber = s.buildNumber;
        c.playerLimit = s.playerLimit;
        c.persistent = true;
        c.closed = s.closed;
        c.data = s.data;
        for (const auto& so : s.objects) {
            Object o;
            o.id = nextObject_++;
            o.callId = so.callId;
            o.resource = so.resource;
            o.persistent = true;
            o.args = so.args;
            o.data = so.data;
            o.openCalls.insert(so.openCalls.begin(), so.openCalls.end());
            for (const auto& [callId, args] : so.savedCalls)
                o.saved.push_back({0, callId, args});
            c.objects.emplace(o.id, std::move(o));
        }
        channels_.emplace(c.id, std::move(c));
    }
}

bool Lobby::TakePersistentChange() {
    return std::exchange(persistentChanged_, false);
}

}  // namespace services::realtime
