/*
 * Applies player requests to channels held in memory and answers with encoded frames. Handle
 * routes a request by its message type; handlers for an existing channel look it up, check who may
 * act and, where something is stored or sent on, the quota and frame size, then update state and
 * broadcast. Membership is kept twice, in a channel's member list and in memberships_, and Join
 * and Leave update both. Stored bytes are billed through Pay and Refund. Frames for a channel's
 * members go through the SendTo that takes a channel id, which holds them back while that player's
 * replay of the channel runs.
 */
#include "services/realtime/Lobby.h"

#include "services/realtime/ProtocolNames.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace services::realtime {

namespace {

// Measures one key and value for both the byte quota and the frame budgets, so the setters can use
// a single size for the two checks.
std::size_t EntrySize(const std::string& key, const Value& value) {
    return protocol::EncodedSize(key) + protocol::EncodedSize(value);
}

}  // namespace

bool Lobby::Channel::Has(PlayerId p) const {
    return std::find(members.begin(), members.end(), p) != members.end();
}

// At least one home is kept even when homes is 0, because PickHome dereferences the smallest
// element and an empty vector has none.
Lobby::Lobby(Outbox& outbox, Quotas quotas, std::size_t homes)
    : outbox_(outbox), quotas_(quotas), channelsAtHome_(std::max<std::size_t>(homes, 1), 0) {}

// Counts the new channel at the least loaded home straight away, so call it only once the channel
// is certain to open. Ties go to the lowest index: counts of 2, 1, 1 give home 1 and become 2, 2,
// 1.
std::size_t Lobby::PickHome() {
    const auto fewest = std::min_element(channelsAtHome_.begin(), channelsAtHome_.end());
    ++*fewest;
    return static_cast<std::size_t>(fewest - channelsAtHome_.begin());
}

std::optional<std::size_t> Lobby::HomeOf(PlayerId player) const {
    const auto it = memberships_.find(player);
    // An entry may exist and be empty, since Join's leaveCurrent lookup inserts one for a player
    // in no channel, so the size is tested as well.
    if (it == memberships_.end() || it->second.size() != 1)
        return std::nullopt;
    // Leave takes the last member's id out of memberships_ before it erases a channel, so an id
    // still listed there is found in channels_.
    return channels_.at(it->second.front()).home;
}

void Lobby::Handle(PlayerId sender, const Message& message) {
    // The branch is picked at compile time for each message type. A type without a branch of its
    // own is refused with channel 0, so a new request needs one here.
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

// A failed join is answered with a Joined carrying the reason, not with the Refused that the other
// requests get.
void Lobby::JoinFailed(PlayerId to, const std::string& reason) {
    spdlog::warn("realtime: refused JoinRandom from player #{}: {}", to, reason);
    msg::Joined reply;
    reply.message = reason;
    SendTo(to, reply);
}

// Joins the oldest channel that fits, or opens one. The order matters: checks on the request come
// first, then the current channels are left, then the search runs on what remains, and ids, homes
// and usage are spent only once the reply is known to fit.
void Lobby::Join(PlayerId sender, const msg::JoinRandom& m) {
    if (m.name.empty())
        return JoinFailed(sender, "channel name is empty");
    if (m.name.size() > kMaxNameBytes || m.password.size() > kMaxNameBytes) {
        return JoinFailed(
            sender, fmt::format("channel name or password is longer than {} bytes", kMaxNameBytes));
    }
    // With leaving set, the sender is counted as already gone, so its own channel can match: limit
    // 4 with four members including the sender gives 3 < 4. Without it, a channel the sender is in
    // never matches. The limit tested is the channel's own; the one in the request is used only
    // when a channel is opened.
    auto matches = [&](const Channel& c, bool leaving) {
        const bool mine = c.Has(sender);
        const std::size_t members = c.members.size() - (mine && leaving ? 1 : 0);
        return c.name == m.name && c.buildNumber == m.buildNumber && c.password == m.password &&
               !c.closed && (c.playerLimit == 0 || members < c.playerLimit) && (!mine || leaving);
    };
    const auto usage = usage_.find(sender);
    const bool persistentQuotaReached =
        usage != usage_.end() &&
        usage->second.persistentChannels >= quotas_.persistentChannelsPerClient;
    // The quota matters only if a channel would have to be opened, so a persistent request still
    // succeeds when an existing channel matches. Testing this before leaving lets a refused player
    // keep its current channels.
    if (m.persistent && persistentQuotaReached &&
        std::none_of(channels_.begin(), channels_.end(),
                     [&](const auto& entry) { return matches(entry.second, m.leaveCurrent); })) {
        return JoinFailed(sender, fmt::format("quota: a client may open at most {} persistent "
                                              "channels",
                                              quotas_.persistentChannelsPerClient));
    }
    if (m.leaveCurrent) {
        // Must be a copy: Leave erases ids from this very list, and erases the map entry once it
        // is empty.
        auto current = memberships_[sender];
        for (auto id : current)
            Leave(sender, id, true);
    }
    Channel* chosen = nullptr;
    // The map is ordered by id and ids grow, so the first match is the oldest channel.
    for (auto& [id, c] : channels_) {
        if (matches(c, false)) {
            chosen = &c;
            break;
        }
    }
    const bool created = chosen == nullptr;
    // Asked again because leaving may have removed the channel that matched above, when the sender
    // was the last member of a channel that is not persistent.
    if (created && m.persistent && persistentQuotaReached) {
        return JoinFailed(sender, fmt::format("quota: a client may open at most {} persistent "
                                              "channels",
                                              quotas_.persistentChannelsPerClient));
    }
    Channel fresh;
    if (created) {
        // The id is only borrowed here; nextChannel_ moves on after the reply has been built, so a
        // failed join uses up no id.
        fresh.id = nextChannel_;
        fresh.name = m.name;
        fresh.password = m.password;
        fresh.buildNumber = m.buildNumber;
        fresh.playerLimit = m.playerLimit;
        fresh.persistent = m.persistent;
        fresh.opener = sender;
        chosen = &fresh;
    }
    // The reply is built, and checked against the frame cap, before the join changes anything.
    msg::Joined reply;
    reply.channel = chosen->id;
    reply.success = true;
    reply.message = created ? "created" : "joined";
    reply.name = chosen->name;
    // The reply describes the channel as it will be after the join: in an empty one the sender
    // becomes the front member and so the host, and its id is appended last, as the push_back
    // below does.
    reply.host = chosen->members.empty() ? sender : chosen->Host();
    reply.closed = chosen->closed;
    reply.persistent = chosen->persistent;
    reply.playerLimit = chosen->playerLimit;
    reply.members = chosen->members;
    reply.members.push_back(sender);
    for (const auto& [key, stored] : chosen->data)
        reply.data.emplace_back(key, stored.value);
    auto frame = Build(reply);
    if (!frame)
        return JoinFailed(sender, "the channel's state does not fit one message");

    if (created) {
        ++nextChannel_;
        fresh.home = PickHome();
        // chosen pointed at the local fresh, which is moved from here, so it must be pointed at
        // the stored channel before further use.
        chosen = &channels_.emplace(fresh.id, std::move(fresh)).first->second;
        if (chosen->persistent) {
            persistentChanged_ = true;
            ++usage_[sender].persistentChannels;
        }
        spdlog::info("realtime: player #{} opened channel #{} '{}'{}", sender, chosen->id,
                     chosen->name, chosen->persistent ? " (persistent)" : "");
    }
    Channel& c = *chosen;
    c.members.push_back(sender);
    memberships_[sender].push_back(c.id);
    spdlog::info("realtime: player #{} joined channel #{} '{}' ({} members)", sender, c.id, c.name,
                 c.members.size());
    // The reply has to go out before StartReplay. Once a replay is registered, this SendTo would
    // hold the frame, and the joiner would receive objects of a channel it has not yet been told
    // it joined.
    SendTo(sender, c.id, *frame);
    Broadcast(c, msg::MemberJoined{c.id, sender}, sender);
    StartReplay(sender, c);
}

Message Lobby::Creation(ChannelId channel, const Object& object) {
    KeyValues data;
    for (const auto& [key, stored] : object.data)
        data.emplace_back(key, stored.value);
    return msg::ObjectCreated{channel,         object.owner,      object.id,   object.callId,
                              object.resource, object.persistent, object.args, std::move(data)};
}

// Upper estimate of a join reply without its data, which DataBudget subtracts from the frame
// limit. "created" is counted because it is longer than "joined". The fixed fields add up to 18
// bytes; a limit of 8 players adds 32 for ids, while no limit, or one above 1024, adds 4096.
std::size_t Lobby::JoinedReserve(const Channel& channel) {
    const std::size_t members = std::min<std::size_t>(
        channel.playerLimit == 0 ? kMemberReserve : channel.playerLimit, kMemberReserve);
    // type, channel, success, "created", name, host, closed, persistent, limit, members
    return 1 + 4 + 1 + protocol::EncodedSize(std::string("created")) +
           protocol::EncodedSize(channel.name) + 4 + 1 + 1 + 2 + 4 + 4 * members;
}

// Takes the sender out of the channel along with its non-persistent objects. With reply false
// nothing is sent to the sender, not even a refusal, which is what RemovePlayer needs for a player
// that is gone.
void Lobby::Leave(PlayerId sender, ChannelId id, bool reply) {
    auto it = channels_.find(id);
    if (it == channels_.end() || !it->second.Has(sender)) {
        if (reply)
            Refuse(sender, MessageType::Leave, id, "not in that channel");
        return;
    }
    // Drops the unfinished replay with its held frames; otherwise Pump would go on sending this
    // channel's objects to a player no longer in it.
    CancelReplay(sender, id);
    Channel& c = it->second;
    std::erase(c.members, sender);
    auto& mine = memberships_[sender];
    std::erase(mine, id);
    if (mine.empty())
        memberships_.erase(sender);

    std::vector<ObjectId> gone;
    // Persistent objects stay and keep their owner id, which is how MayControl later sees that the
    // owner is absent and lets the host decide. Ids are collected first and announced after the
    // loop.
    for (auto o = c.objects.begin(); o != c.objects.end();) {
        if (o->second.owner == sender && !o->second.persistent) {
            RefundObject(o->second);
            gone.push_back(o->first);
            o = c.objects.erase(o);
        } else {
            ++o;
        }
    }
    spdlog::info("realtime: player #{} left channel #{} '{}' ({} members)", sender, id, c.name,
                 c.members.size());
    for (auto object : gone)
        Broadcast(c, msg::ObjectDestroyed{id, object});
    // The sender is already off the list, so it gets none of these broadcasts, and Host() names
    // the new host: if the front of 3, 7, 9 leaves, the members are told 7.
    Broadcast(c, msg::MemberLeft{id, sender, c.Host()});
    if (reply)
        SendTo(sender, msg::Left{id});
    if (c.members.empty() && !c.persistent) {
        spdlog::info("realtime: channel #{} '{}' removed: its last member left", id, c.name);
        for (const auto& [oid, o] : c.objects)
            RefundObject(o);
        // Gives the place back to PickHome's count. It has to come before the erase, after which c
        // refers to nothing.
        --channelsAtHome_[c.home];
        channels_.erase(it);
    }
}

// Leave runs for each channel first because it still refunds against usage_. Refunds that name
// this player after its usage entry is erased find nothing and do nothing.
void Lobby::RemovePlayer(PlayerId player) {
    if (auto it = memberships_.find(player); it != memberships_.end()) {
        // Copied because Leave shrinks this list and finally erases its entry, which would
        // invalidate a loop over the original.
        auto channels = it->second;
        for (auto id : channels)
            Leave(player, id, false);
    }
    replays_.erase(player);
    usage_.erase(player);
}

void Lobby::Close(PlayerId sender, const msg::Close& m) {
    Channel* c = MemberChannel(sender, MessageType::Close, m.channel);
    if (!c)
        return;
    if (c->Host() != sender)
        return Refuse(sender, MessageType::Close, m.channel, "only the host may close the channel");
    // Closing twice is accepted silently, so the members hear of it once.
    if (c->closed)
        return;
    // Only the search in Join reads this flag; present members stay and can go on using the
    // channel.
    c->closed = true;
    if (c->persistent)
        persistentChanged_ = true;
    spdlog::info("realtime: channel #{} '{}' closed to new joiners by player #{}", c->id, c->name,
                 sender);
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
    const auto old = c->data.find(m.key);
    const std::size_t size = EntrySize(m.key, m.value);
    const std::size_t oldSize = old == c->data.end() ? 0 : EntrySize(m.key, old->second.value);
    // dataSize already includes the old entry, so that is taken out before the new one is added:
    // 100 stored, 30 replaced by 50, gives 120. Keeping the sum within the budget leaves room for
    // the data in a later join reply.
    if (c->dataSize - oldSize + size > DataBudget(*c)) {
        return Refuse(sender, MessageType::SetChannelData, m.channel,
                      fmt::format("channel data would take {} bytes; the join reply holds {}",
                                  c->dataSize - oldSize + size, DataBudget(*c)));
    }
    // The old bytes count in the sender's favour only if the sender paid for them. Overwriting
    // another player's value refunds that player, and the sender needs room for the full new size.
    const std::size_t refunded =
        old != c->data.end() && old->second.charge.payer == sender ? old->second.charge.bytes : 0;
    if (auto over = CheckBytes(sender, size, refunded))
        return Refuse(sender, MessageType::SetChannelData, m.channel, *over);
    auto frame = Build(msg::ChannelDataChanged{c->id, sender, m.key, m.value});
    if (!frame) {
        return Refuse(sender, MessageType::SetChannelData, m.channel,
                      "the change does not fit one message");
    }
    // The refund must come before the assignment below, which overwrites the old charge and with
    // it the record of who paid.
    if (old != c->data.end())
        Refund(old->second.charge);
    const Charge charge{sender, size};
    Pay(charge);
    c->data[m.key] = StoredValue{m.value, charge};
    c->dataSize = c->dataSize - oldSize + size;
    if (c->persistent)
        persistentChanged_ = true;
    Broadcast(*c, *frame, sender);
}

void Lobby::CreateObject(PlayerId sender, const msg::CreateObject& m) {
    Channel* c = MemberChannel(sender, MessageType::CreateObject, m.channel);
    if (!c)
        return;
    if (auto usage = usage_.find(sender);
        usage != usage_.end() && usage->second.objects >= quotas_.objectsPerClient) {
        return Refuse(
            sender, MessageType::CreateObject, m.channel,
            fmt::format("quota: a client may have at most {} objects", quotas_.objectsPerClient));
    }
    // Only the resource and arguments are billed here; SetObjectData bills each data entry
    // separately, to whoever writes it.
    const std::size_t size = protocol::EncodedSize(m.resource) + protocol::EncodedSize(m.args);
    if (auto over = CheckBytes(sender, size))
        return Refuse(sender, MessageType::CreateObject, m.channel, *over);
    Object object;
    object.id = nextObject_;
    object.owner = sender;
    object.callId = m.callId;
    object.resource = m.resource;
    object.persistent = m.persistent;
    object.args = m.args;
    // Built with the same function the replay uses, so an object that passes here can also be sent
    // to later joiners.
    auto frame = Build(Creation(c->id, object));
    if (!frame) {
        return Refuse(sender, MessageType::CreateObject, m.channel,
                      "the object's creation does not fit one message");
    }
    ++nextObject_;
    // Starts the running size that SetObjectData adjusts, so it need not encode the whole object
    // again for each change.
    object.createdSize = (*frame)->size() - kFrameHeader;
    object.charge = Charge{sender, size};
    Pay(object.charge);
    ++usage_[sender].objects;
    auto& stored = c->objects.emplace(object.id, std::move(object)).first->second;
    if (c->persistent && stored.persistent)
        persistentChanged_ = true;
    // The creator gets this frame too, as it carries the id the server gave the object.
    Broadcast(*c, *frame);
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
    // Lets members that do not control the object make this call through Rpc. The ids form a set,
    // so opening one twice changes nothing.
    o->openCalls.insert(m.callId);
}

void Lobby::Rpc(PlayerId sender, const msg::Rpc& m) {
    Channel* c = MemberChannel(sender, MessageType::Rpc, m.channel);
    if (!c)
        return;
    Object* o = FindObject(sender, MessageType::Rpc, *c, m.object);
    if (!o)
        return;
    // A sender that controls the object may make any call on it; others are limited to the ids
    // opened with OpenCall.
    if (!MayControl(*c, *o, sender) && !o->openCalls.contains(m.callId)) {
        return Refuse(
            sender, MessageType::Rpc, m.channel,
            fmt::format("call {} on object {} is not open to non-owners", m.callId, m.object));
    }
    auto frame = Build(msg::RpcCall{c->id, sender, o->id, m.callId, m.args});
    if (!frame)
        return Refuse(sender, MessageType::Rpc, m.channel, "the call does not fit one message");
    if (m.target == RpcTarget::All)
        return Broadcast(*c, *frame);
    if (m.target == RpcTarget::OthersSaved) {
        const std::size_t size = 4 + protocol::EncodedSize(m.args);
        // An object keeps one saved call per call id, whoever sent it, so a newer call replaces
        // the older one.
        const auto old = std::find_if(o->saved.begin(), o->saved.end(),
                                      [&](const SavedCall& s) { return s.callId == m.callId; });
        const std::size_t refunded =
            old != o->saved.end() && old->charge.payer == sender ? old->charge.bytes : 0;
        if (auto over = CheckBytes(sender, size, refunded))
            return Refuse(sender, MessageType::Rpc, m.channel, *over);
        if (old != o->saved.end()) {
            Refund(old->charge);
            o->saved.erase(old);
        }
        // Appending with a fresh sequence keeps saved sorted, which the binary search in
        // StepReplay relies on. With call 7 at 3 and call 8 at 5, saving 7 again at 9 leaves 5, 9.
        // A joiner whose callLimit is 9 then skips it in the replay and gets it from its held live
        // frames.
        o->saved.push_back(SavedCall{sender, m.callId, m.args, nextCall_++, Charge{sender, size}});
        Pay(o->saved.back().charge);
        if (c->persistent && o->persistent)
            persistentChanged_ = true;
    }
    Broadcast(*c, *frame, sender);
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
    const auto old = o->data.find(m.key);
    const std::size_t size = EntrySize(m.key, m.value);
    const std::size_t oldSize = old == o->data.end() ? 0 : EntrySize(m.key, old->second.value);
    // Size of the object's ObjectCreated body after the change. Refusing anything above the frame
    // limit keeps the object sendable to late joiners, even though this single change might fit a
    // frame by itself.
    const std::size_t created = o->createdSize - oldSize + size;
    if (created > kMaxFrameBody) {
        return Refuse(sender, MessageType::SetObjectData, m.channel,
                      fmt::format("object {} with this data would take {} bytes to send; the "
                                  "frame limit is {}",
                                  o->id, created, kMaxFrameBody));
    }
    // As with channel data, only bytes the sender itself paid for are set against the new size.
    const std::size_t refunded =
        old != o->data.end() && old->second.charge.payer == sender ? old->second.charge.bytes : 0;
    if (auto over = CheckBytes(sender, size, refunded))
        return Refuse(sender, MessageType::SetObjectData, m.channel, *over);
    auto frame = Build(msg::ObjectDataChanged{c->id, sender, o->id, m.key, m.value});
    if (!frame) {
        return Refuse(sender, MessageType::SetObjectData, m.channel,
                      "the change does not fit one message");
    }
    if (old != o->data.end())
        Refund(old->second.charge);
    const Charge charge{sender, size};
    Pay(charge);
    o->data[m.key] = StoredValue{m.value, charge};
    o->createdSize = created;
    if (c->persistent && o->persistent)
        persistentChanged_ = true;
    Broadcast(*c, *frame, sender);
}

// Gives the same refusal for an unknown channel and for one the sender is not in. On null the
// refusal has already been sent, so callers just return.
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

// The host's authority depends on who is present: if owner 5 leaves and host 2 remains, 2 controls
// the object, and it loses that as soon as 5 is a member again.
bool Lobby::MayControl(const Channel& channel, const Object& object, PlayerId sender) {
    if (object.owner == sender)
        return true;
    return !channel.Has(object.owner) && channel.Host() == sender;
}

// Tests the total as it would stand after less is given back and more is added: 900 used, 200 back
// and 250 more make 950, which fits a limit of 1000. The min keeps the unsigned subtraction from
// wrapping. Nothing is booked here; callers do that with Refund and Pay.
std::optional<std::string> Lobby::CheckBytes(PlayerId player, std::size_t more,
                                             std::size_t less) const {
    const auto it = usage_.find(player);
    const std::size_t used = it == usage_.end() ? 0 : it->second.bytes;
    if (used - std::min(used, less) + more <= quotas_.storedBytesPerClient)
        return std::nullopt;
    return fmt::format("quota: a client may store at most {} bytes ({} stored, {} more asked)",
                       quotas_.storedBytesPerClient, used, more);
}

// A charge whose payer is 0, the default, is billed to nobody and creates no usage entry.
void Lobby::Pay(const Charge& charge) {
    if (charge.payer != 0)
        usage_[charge.payer].bytes += charge.bytes;
}

void Lobby::Refund(const Charge& charge) {
    auto it = usage_.find(charge.payer);
    if (it != usage_.end())
        it->second.bytes -= std::min(it->second.bytes, charge.bytes);
}

// Returns each part to its own payer, since data and saved calls may have been paid for by others
// than the owner. The object itself is left unchanged, so call this once, just before it is
// dropped.
void Lobby::RefundObject(const Object& object) {
    Refund(object.charge);
    for (const auto& [key, stored] : object.data)
        Refund(stored.charge);
    for (const auto& call : object.saved)
        Refund(call.charge);
    if (auto it = usage_.find(object.owner); it != usage_.end() && it->second.objects > 0)
        --it->second.objects;
}

// Sent directly to the outbox, so a refusal may reach a player ahead of channel frames still held
// behind its replay.
void Lobby::Refuse(PlayerId to, MessageType request, ChannelId channel, const std::string& reason) {
    spdlog::warn("realtime: refused {} from player #{}: {}", NameOf(request), to, reason);
    SendTo(to, msg::Refused{request, channel, reason});
}

// The bytes become a shared constant buffer, so a broadcast encodes its message once however many
// members it has.
std::optional<Frame> Lobby::Build(const Message& message) {
    auto bytes = protocol::TryEncodeFrame(message);
    if (!bytes) {
        spdlog::warn("realtime: not sending {}: it exceeds the {}-byte frame limit",
                     NameOf(TypeOf(message)), kMaxFrameBody);
        return std::nullopt;
    }
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
}

void Lobby::SendTo(PlayerId to, const Message& message) {
    if (auto frame = Build(message))
        outbox_.Send(to, *frame);
}

void Lobby::Broadcast(const Channel& channel, const Message& message, PlayerId except) {
    if (auto frame = Build(message))
        Broadcast(channel, *frame, except);
}

// Walks the live member list, so nothing called from here may add or remove a member of this
// channel before the loop ends. With except left at 0, no member with a nonzero id is skipped.
void Lobby::Broadcast(const Channel& channel, const Frame& frame, PlayerId except) {
    for (auto member : channel.members) {
        if (member != except)
            SendTo(member, channel.id, frame);
    }
}

// Reading clears the flag, so a caller that gets true must act on it: the same change is not
// reported again.
bool Lobby::TakePersistentChange() {
    return std::exchange(persistentChanged_, false);
}

}  // namespace services::realtime
