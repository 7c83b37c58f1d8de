// One connection: reading its frames, writing what is queued for it, dropping it.
//
// Writes wait for the end of the event loop's turn: every read that was ready is handled first,
// and then each connection's queue goes out in one gathered write.
#include "services/realtime/ServerImpl.h"

#include <spdlog/spdlog.h>

#include <unistd.h>

namespace services::realtime {

namespace {

// Limits for the time-out a client may ask for with SetTimeout.
constexpr auto kMinTimeout = std::chrono::milliseconds(50);
constexpr auto kMaxTimeout = std::chrono::minutes(10);
// Buffers handed to one sendmsg, as asio does.
constexpr std::size_t kMaxGather = 64;

}  // namespace

// Starts one read; HandleFrames starts the next once the frames are handled, so there is one
// pending at a time and readBuffer is not overwritten while in use. The handler's copy of s keeps
// the session and its buffer alive until the read completes.
void Server::Impl::Read(const std::shared_ptr<Session>& s) {
    s->socket.async_read_some(asio::buffer(s->readBuffer.get(), kReadSize),
                              [this, s](const asio::error_code& ec, std::size_t n) {
                                  if (s->closed)
                                      return;
                                  // A client that quits with messages still unread resets the
                                  // connection: a goodbye too.
                                  if (ec == asio::error::eof)
                                      return Drop(*s, "connection closed", false);
                                  if (ec == asio::error::connection_reset)
                                      return Drop(*s, ec.message(), false);
                                  if (ec)
                                      return Drop(*s, ec.message());
                                  // An exception leaving the handler would come out of
                                  // io_context::run, which serves all of this loop's connections;
                                  // caught here, it costs only this one.
                                  try {
                                      OnRead(s, n);
                                  } catch (const std::exception& e) {
                                      Drop(*s, fmt::format("internal error: {}", e.what()));
                                  }
                              });
}

void Server::Impl::OnRead(const std::shared_ptr<Session>& s, std::size_t n) {
    s->Heard();
    s->splitter.Append(s->readBuffer.get(), n);
    HandleFrames(s);
}

// Runs on the connection's loop. The splitter keeps an incomplete frame until later bytes finish
// it, so one read may yield no frame or several. Every way out but the last leaves without a new
// read: the connection is closed, or its new loop carries on.
void Server::Impl::HandleFrames(const std::shared_ptr<Session>& s) {
    Loop* here = &s->L();
    for (;;) {
        auto next = s->splitter.Next();
        if (next.status == FrameSplitter::Status::NeedMore)
            break;
        if (next.status == FrameSplitter::Status::Bad)
            return Drop(*s, next.error);
        OnFrame(*s, next.body);
        if (s->closed)
            return;
        // OnFrame may have moved the connection through MoveHome. Going on here would have two
        // threads use one session, so the frames still in the splitter are left to the new loop,
        // which also starts the next read.
        if (&s->L() != here) {
            // Moved: the rest is the new loop's to handle, after what it already has queued.
            asio::post(s->L().io, [this, s] {
                try {
                    HandleFrames(s);
                } catch (const std::exception& e) {
                    Drop(*s, fmt::format("internal error: {}", e.what()));
                }
            });
            return;
        }
    }
    Read(s);
}

void Server::Impl::MoveHome(Session& s) {
    // A player without a home loop, or already on it, stays. So does one with a wait for room
    // pending, as that wait belongs to the old loop's socket.
    const auto home = lobby.HomeOf(s.id);
    if (!home || loops[*home].get() == &s.L() || s.waitingWritable)
        return;
    Loop& target = *loops[*home];
    asio::error_code ec;
    // The new socket object needs the protocol (IPv4 or IPv6) along with the descriptor, so it is
    // asked for while the old one still owns it. A failure up to the release leaves the connection
    // where it was.
    const auto protocol = s.socket.local_endpoint(ec).protocol();
    if (ec)
        return;
    // Nothing is pending on the socket here: its read has just completed, and it waits for
    // no room to write.
    tcp::socket moved(target.io);
    const auto fd = s.socket.release(ec);
    if (ec)
        return;
    moved.assign(protocol, fd, ec);
    if (ec) {
        ::close(fd);
        return Drop(s, fmt::format("could not move to another event loop: {}", ec.message()));
    }
    // Write relies on would_block coming back from a full socket; a blocking write would hold up
    // every connection on the loop.
    moved.non_blocking(true, ec);
    s.socket = std::move(moved);
    // Set last: from here on other threads send this connection's work to the new loop, which must
    // find the new socket in place.
    s.loop = &target;
}

// Handles one frame on the connection's loop. Until a Hello with the right version arrives,
// anything else drops the client; after it, a second Hello does.
void Server::Impl::OnFrame(Session& s, std::span<const std::uint8_t> body) {
    ++framesIn;
    auto decoded = DecodeBody(body);
    if (!decoded.message)
        return Drop(s, decoded.error);
    const Message& message = *decoded.message;
    const MessageType type = TypeOf(message);
    if (!s.hello) {
        const auto* hello = std::get_if<msg::Hello>(&message);
        if (!hello)
            return Drop(s, fmt::format("{} before Hello", NameOf(type)));
        if (hello->version != kProtocolVersion) {
            SendTo(s, msg::Error{fmt::format("protocol version {} is not supported (server: {})",
                                             hello->version, kProtocolVersion)});
            // The error goes out before the connection closes, not at the end of the turn.
            Write(s.shared_from_this());
            return Drop(s, fmt::format("protocol version {}", hello->version));
        }
        // OnDatagram accepts the player's datagrams only once this is set; Welcome gives the
        // client the id and token they must carry.
        s.hello = true;
        SendTo(s, msg::Welcome{s.id, s.token});
        spdlog::info("realtime: player #{} connected from {}", s.id, s.remote);
        return;
    }
    switch (type) {
        case MessageType::Hello:
            return Drop(s, "second Hello");
        case MessageType::SetTimeout: {
            auto ms = std::chrono::milliseconds(std::get<msg::SetTimeout>(message).milliseconds);
            // The clamp keeps the stored value above 0, which TimeoutOf reads as "use the
            // server's": a request for 0 or 10 ms becomes 50, and one for an hour becomes 600000.
            s.timeoutMs =
                std::clamp<std::chrono::milliseconds>(ms, kMinTimeout, kMaxTimeout).count();
            return;
        }
        case MessageType::Ping:
            return SendTo(s, msg::Pong{std::get<msg::Ping>(message).sequence});
        case MessageType::JoinRandom:
        case MessageType::Leave:
        case MessageType::Close:
        case MessageType::SetChannelData:
        case MessageType::CreateObject:
        case MessageType::OpenCall:
        case MessageType::Rpc:
        case MessageType::SetObjectData: {
            // Held over the lobby's work and the move. The lobby's sends come back through Send,
            // which relies on this lock for its look-up in sessions.
            std::lock_guard lock(mutex);
            lobby.Handle(s.id, message);
            channelCount = lobby.ChannelCount();
            if (type == MessageType::JoinRandom) {
                // An earlier join's replay may still be running, so a join only ever sets the
                // flag; Write clears it when the lobby has no more to replay.
                s.mayReplay = s.mayReplay || lobby.Replaying(s.id);
                // With one loop there is nowhere to go. Messages the join has just queued may be
                // marked on the old loop; Flush there passes the session on to the new one.
                if (loops.size() > 1 && !stopped)
                    MoveHome(s);
            }
            return;
        }
        default:
            return Drop(s, fmt::format("unexpected {} from a client", NameOf(type)));
    }
}

void Server::Impl::SendTo(Session& s, const Message& message) {
    Enqueue(s, std::make_shared<const std::vector<std::uint8_t>>(EncodeFrame(message)));
}

// A player already dropped is no longer in sessions, and the frame is silently left out.
void Server::Impl::Send(PlayerId to, const Frame& frame) {
    auto it = sessions.find(to);
    if (it != sessions.end())
        Enqueue(*it->second, frame);
}

std::size_t Server::Impl::Queued(PlayerId to) const {
    auto it = sessions.find(to);
    return it == sessions.end() ? 0 : it->second->queuedBytes.load();
}

// Called by the lobby under `mutex`, which Drop takes itself, so the drop is posted and not made
// here.
void Server::Impl::Overflow(PlayerId to) {
    auto it = sessions.find(to);
    if (it != sessions.end())
        DropSoon(it->second, "send queue overflow (client not reading)");
}

void Server::Impl::Enqueue(Session& s, const Frame& frame) {
    if (s.closed)
        return;
    bool schedule = false;
    {
        // Queue, byte count and dirty flag change together, so Flush cannot clear the flag between
        // the append and the test. Of three frames queued in one turn only the first finds dirty
        // false and schedules; the other two ride along in the same flush.
        std::lock_guard lock(s.queueMutex);
        s.queue.push_back(frame);
        s.queuedBytes += frame->size();
        schedule = !std::exchange(s.dirty, true);
    }
    if (s.queuedBytes > kMaxQueuedBytes) {
        // The lobby may be in the middle of its loops over members: the drop waits for them.
        return DropSoon(s.shared_from_this(), "send queue overflow (client not reading)");
    }
    if (!schedule)
        return;
    Schedule(s.shared_from_this());
}

// Puts the session on its loop's dirty list and posts one Flush for the whole list. The list and
// flushPosted have no lock, so only the loop's own thread touches them; other threads post the
// marking there.
void Server::Impl::Schedule(const std::shared_ptr<Session>& s) {
    Loop& loop = s->L();
    auto mark = [this, s, &loop] {
        loop.dirty.push_back(s);
        if (!std::exchange(loop.flushPosted, true))
            asio::post(loop.io, [this, &loop] { Flush(loop); });
    };
    if (loop.RunsHere())
        mark();
    else
        asio::post(loop.io, std::move(mark));
}

void Server::Impl::Flush(Loop& loop) {
    // Reset and swap come before the writing: a session marked dirty during it goes on the other
    // list and gets a new flush, and the list being walked does not change.
    loop.flushPosted = false;
    std::swap(loop.flushing, loop.dirty);
    for (auto& s : loop.flushing) {
        if (&s->L() != &loop) {
            Schedule(s);  // it moved since it was marked: its new loop writes it
            continue;
        }
        {
            std::lock_guard lock(s->queueMutex);
            // Cleared before Write, not after: a frame queued once Write has looked at the queue
            // then schedules another flush instead of being left behind.
            s->dirty = false;
        }
        // While it waits for room, WaitWritable's handler does the writing and takes the new
        // frames along.
        if (!s->closed && !s->waitingWritable)
            Write(s);
    }
    loop.flushing.clear();
}

void Server::Impl::Write(const std::shared_ptr<Session>& s) {
    auto& gather = s->L().gather;
    std::size_t frames = 0;
    for (;;) {
        gather.clear();
        std::size_t offered = 0;
        {
            // Frames are only appended meanwhile, which leaves the ones gathered in place.
            std::lock_guard lock(s->queueMutex);
            for (auto it = s->queue.begin(); it != s->queue.end() && gather.size() < kMaxGather;
                 ++it) {
                // Only the front frame can be partly sent, so only the first buffer skips bytes.
                const std::size_t skip = gather.empty() ? s->frontSent : 0;
                gather.push_back(asio::buffer(**it) + skip);
                offered += (*it)->size() - skip;
            }
        }
        if (gather.empty())
            break;
        asio::error_code ec;
        std::size_t written = s->socket.write_some(gather, ec);
        if (ec == asio::error::would_block || ec == asio::error::try_again) {
            // Counts as nothing written, which is less than offered, so the code below waits for
            // room.
            written = 0;
        } else if (ec) {
            const bool gone = ec == asio::error::connection_reset || ec == asio::error::broken_pipe;
            return Drop(*s, ec.message(), !gone);
        }
        {
            std::lock_guard lock(s->queueMutex);
            // Takes the written bytes off the front. With frames of 100 and 50 bytes and frontSent
            // 30, 120 bytes are offered; if 80 are written, 70 finish the first frame and the
            // other 10 become the new frontSent. queuedBytes counts a frame whole until its last
            // byte is out.
            for (std::size_t left = written; left > 0;) {
                const std::size_t rest = s->queue.front()->size() - s->frontSent;
                if (left < rest) {
                    s->frontSent += left;
                    break;
                }
                left -= rest;
                s->queuedBytes -= s->queue.front()->size();
                s->queue.pop_front();
                s->frontSent = 0;
                ++frames;
            }
        }
        // A short write means a full socket buffer. If all was taken, the loop goes round for
        // frames beyond the first kMaxGather: 150 go out as 64, 64 and 22.
        if (written < offered) {
            WaitWritable(s);
            break;
        }
    }
    framesOut += frames;
    // Frames have left the queue, so the lobby may go on with the replay. What it sends is queued
    // through Enqueue and written by a later flush.
    if (frames > 0 && s->mayReplay) {
        try {
            std::lock_guard lock(mutex);
            lobby.Pump(s->id);
            s->mayReplay = lobby.Replaying(s->id);
        } catch (const std::exception& e) {
            // Unwinding has released `mutex` by now, so Drop can take it.
            return Drop(*s, fmt::format("internal error: {}", e.what()));
        }
    }
}

void Server::Impl::WaitWritable(const std::shared_ptr<Session>& s) {
    s->waitingWritable = true;
    s->socket.async_wait(tcp::socket::wait_write, [this, s](const asio::error_code& ec) {
        // Cleared before Write, which sets it again if the socket fills up once more.
        s->waitingWritable = false;
        if (s->closed)
            return;
        if (ec)
            return Drop(*s, ec.message());
        Write(s);
    });
}

void Server::Impl::DropSoon(const std::shared_ptr<Session>& s, std::string reason) {
    Loop& loop = s->L();
    asio::post(loop.io, [this, s, &loop, reason = std::move(reason)] {
        // The session may move before the posted work runs; it is then passed on until it runs on
        // the loop that owns the socket.
        if (&s->L() == &loop)
            Drop(*s, reason);
        else
            DropSoon(s, reason);
    });
}

void Server::Impl::Drop(Session& s, const std::string& reason, bool fault) {
    // Several causes may ask for the same drop; the first one closes, logs and counts, and the
    // others return here.
    if (s.closed.exchange(true))
        return;
    if (fault) {
        ++dropped;
        spdlog::warn("realtime: dropping player #{} ({}): {}", s.id, s.remote, reason);
    } else {
        spdlog::info("realtime: player #{} ({}) disconnected: {}", s.id, s.remote, reason);
    }
    asio::error_code ignored;
    s.socket.shutdown(tcp::socket::shutdown_both, ignored);
    // Closing completes a pending read or wait with an error; their handlers see closed and stop.
    s.socket.close(ignored);
    auto keep = s.shared_from_this();  // s lives until this function returns
    std::lock_guard lock(mutex);
    // Gone from sessions before RemovePlayer, so whatever the lobby still sends to this id is
    // ignored by Send.
    sessions.erase(s.id);
    // An address with no connections left loses its entry, so the map does not grow with every
    // address ever seen.
    if (auto it = perAddress.find(s.address); it != perAddress.end() && --it->second == 0)
        perAddress.erase(it);
    peerCount = sessions.size();
    lobby.RemovePlayer(s.id);
    channelCount = lobby.ChannelCount();
}

}  // namespace services::realtime
