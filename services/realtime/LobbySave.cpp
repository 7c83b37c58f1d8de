// Persistent channels to and from the save file. A file may hold more than a channel can send
// again (written by an older server, or by hand): what would not fit the frame cap is left out
// on loading, and named in the log.
#include "services/realtime/Lobby.h"

#include <spdlog/spdlog.h>

namespace services::realtime {

namespace {

// Encoded bytes of key and value together. Restore charges this figure against both the channel's
// data budget and an object's creation frame.
std::size_t EntrySize(const std::string& key, const Value& value) {
    return protocol::EncodedSize(key) + protocol::EncodedSize(value);
}

}  // namespace

// Copies the state into plain structs and leaves the lobby as it was. Channel and object ids are
// not carried over, since Restore hands out new ones.
std::vector<SavedChannel> Lobby::PersistentChannels() const {
    std::vector<SavedChannel> out;
    for (const auto& [id, c] : channels_) {
        if (!c.persistent)
            continue;
        // Positional initialisation: the order must match the fields of SavedChannel. The two
        // empty braces are data and objects, filled below.
        SavedChannel saved{c.name, c.password, c.buildNumber, c.playerLimit, c.closed, {}, {}};
        for (const auto& [key, stored] : c.data)
            saved.data[key] = stored.value;
        for (const auto& [oid, o] : c.objects) {
            if (!o.persistent)
                continue;
            SavedObject so{
                o.callId, o.resource, o.args, {}, {o.openCalls.begin(), o.openCalls.end()}, {}};
            for (const auto& [key, stored] : o.data)
                so.data[key] = stored.value;
            // Only the call id and arguments are kept, in their stored order, which the save has
            // to preserve.
            for (const auto& call : o.saved)
                so.savedCalls.emplace_back(call.callId, call.args);
            saved.objects.push_back(std::move(so));
        }
        out.push_back(std::move(saved));
    }
    return out;
}

// Adds to the lobby without clearing it. Two saved channels with the same name both come back, as
// each gets its own id.
void Lobby::Restore(const std::vector<SavedChannel>& saved) {
    for (const auto& s : saved) {
        if (s.name.empty() || s.name.size() > kMaxNameBytes || s.password.size() > kMaxNameBytes) {
            spdlog::warn(
                "realtime: save file: dropped a channel whose name or password is empty "
                "or longer than {} bytes",
                kMaxNameBytes);
            continue;
        }
        Channel c;
        c.id = nextChannel_++;
        c.name = s.name;
        c.password = s.password;
        c.buildNumber = s.buildNumber;
        c.playerLimit = s.playerLimit;
        c.persistent = true;
        c.closed = s.closed;
        c.home = PickHome();
        std::size_t droppedData = 0, droppedObjects = 0, droppedCalls = 0;
        for (const auto& [key, value] : s.data) {
            const auto size = EntrySize(key, value);
            // Entries are judged one at a time: one that is too large is skipped, and a smaller
            // one after it may still fit.
            if (c.dataSize + size > DataBudget(c)) {
                ++droppedData;
                continue;
            }
            c.data[key] = StoredValue{value, {}};
            c.dataSize += size;
        }
        for (const auto& so : s.objects) {
            Object o;
            // The id is only borrowed here. The counter moves on once the creation is known to
            // encode, so a dropped object uses up no id.
            o.id = nextObject_;
            o.callId = so.callId;
            o.resource = so.resource;
            o.persistent = true;
            o.args = so.args;
            // Tried while the object has no data yet, so this tests the bare creation. Its body
            // size is then the base to which each data entry is added.
            auto frame = protocol::TryEncodeFrame(Creation(c.id, o));
            if (!frame) {
                ++droppedObjects;
                continue;
            }
            ++nextObject_;
            o.createdSize = frame->size() - kFrameHeader;
            for (const auto& [key, value] : so.data) {
                const auto size = EntrySize(key, value);
                // With 10 bytes left in the body, a 12-byte entry is dropped and an 8-byte one
                // after it is kept.
                if (o.createdSize + size > kMaxFrameBody) {
                    ++droppedData;
                    continue;
                }
                o.data[key] = StoredValue{value, {}};
                o.createdSize += size;
            }
            o.openCalls.insert(so.openCalls.begin(), so.openCalls.end());
            for (const auto& [callId, args] : so.savedCalls) {
                if (!protocol::TryEncodeFrame(msg::RpcCall{c.id, 0, o.id, callId, args})) {
                    ++droppedCalls;
                    continue;
                }
                // Numbers are given in file order and only to calls that are kept, so the calls
                // stay in sequence.
                o.saved.push_back({0, callId, args, nextCall_++, {}});
            }
            c.objects.emplace(o.id, std::move(o));
        }
        // Must come before the move below, which would leave c.name unusable for the log line.
        if (droppedData + droppedObjects + droppedCalls > 0) {
            spdlog::warn(
                "realtime: save file: channel '{}' keeps what fits the {}-byte frame "
                "limit; dropped {} data entries, {} objects and {} saved calls",
                c.name, kMaxFrameBody, droppedData, droppedObjects, droppedCalls);
        }
        channels_.emplace(c.id, std::move(c));
    }
}

}  // namespace services::realtime
