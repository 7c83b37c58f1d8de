// A late joiner's replay: the channel's stored objects, their data and saved calls, built one
// message at a time while the joiner's send queue has room. Live traffic of the channel that
// reaches the joiner meanwhile waits behind the replay, so the joiner sees the stored state
// first and then everything that happened since its join, in order.
//
// The replay reads the channel as it is when each message is built: an object removed before
// its turn is skipped (its ObjectDestroyed, held, finds nothing and is ignored), and an
// object's data is its latest (the held changes that follow set the same values again).
// Objects created and calls saved after the join are left to the held live messages.
#include "services/realtime/Lobby.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace services::realtime {

void Lobby::StartReplay(PlayerId to, const Channel& channel) {
    if (channel.objects.empty())
        return;
    Replay replay;
    replay.channel = channel.id;
    replay.objectLimit = nextObject_;
    replay.callLimit = nextCall_;
    replays_[to].push_back(std::move(replay));
    Pump(to);
}

void Lobby::Pump(PlayerId player) {
    auto it = replays_.find(player);
    if (it == replays_.end())
        return;
    auto& replays = it->second;
    for (std::size_t i = 0; i < replays.size();) {
        Replay& replay = replays[i];
        bool more = true;
        while (outbox_.Queued(player) < kReplayWindow && (more = StepReplay(player, replay))) {
        }
        if (more) {
            ++i;
            continue;
        }
        auto held = std::move(replay.held);
        replays.erase(replays.begin() + static_cast<std::ptrdiff_t>(i));
        for (const auto& frame : held)
            outbox_.Send(player, frame);
    }
    if (replays.empty())
        replays_.erase(it);
}

bool Lobby::StepReplay(PlayerId to, Replay& replay) {
    const auto channel = channels_.find(replay.channel);
    if (channel == channels_.end())
        return false;
    const auto& objects = channel->second.objects;
    const auto it = objects.lower_bound(replay.next);
    if (it == objects.end() || it->first >= replay.objectLimit)
        return false;
    const Object& object = it->second;
    if (object.id != replay.current) {
        replay.current = object.id;
        replay.lastCall = 0;
        if (auto frame = Build(Creation(replay.channel, object)))
            outbox_.Send(to, *frame);
        return true;
    }
    const auto call =
        std::upper_bound(object.saved.begin(), object.saved.end(), replay.lastCall,
                         [](std::uint64_t last, const SavedCall& c) { return last < c.sequence; });
    if (call != object.saved.end() && call->sequence < replay.callLimit) {
        replay.lastCall = call->sequence;
        if (auto frame = Build(
                msg::RpcCall{replay.channel, call->sender, object.id, call->callId, call->args}))
            outbox_.Send(to, *frame);
        return true;
    }
    replay.next = object.id + 1;
    return true;
}

void Lobby::CancelReplay(PlayerId player, ChannelId channel) {
    auto it = replays_.find(player);
    if (it == replays_.end())
        return;
    std::erase_if(it->second, [&](const Replay& r) { return r.channel == channel; });
    if (it->second.empty())
        replays_.erase(it);
}

void Lobby::SendTo(PlayerId to, ChannelId channel, const Frame& frame) {
    if (!replays_.empty()) {
        if (auto it = replays_.find(to); it != replays_.end()) {
            auto replay = std::find_if(it->second.begin(), it->second.end(),
                                       [&](const Replay& r) { return r.channel == channel; });
            if (replay != it->second.end()) {
                replay->held.push_back(frame);
                replay->heldBytes += frame->size();
                if (replay->heldBytes + outbox_.Queued(to) > kMaxQueuedBytes)
                    outbox_.Overflow(to);
                return;
            }
        }
    }
    outbox_.Send(to, frame);
}

}  // namespace services::realtime
