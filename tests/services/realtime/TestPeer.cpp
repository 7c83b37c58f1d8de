/*
 * Implements a blocking test client for the realtime protocol, a server that runs on its own
 * thread, and a log collector. Bytes go from the socket through Fill into the frame splitter, and
 * Receive takes whole frames out of it and decodes them. Once Fill meets the end of the stream or
 * a read error it sets closed_, and the socket is not read again. The collector guards its lines
 * with a mutex, because a line may be logged on another thread than the one that searches them.
 */
#include "tests/services/realtime/TestPeer.h"

#include <poll.h>

#include <algorithm>
#include <thread>

namespace services::realtime::test {

using Clock = std::chrono::steady_clock;

// With hello set, the handshake is complete before the constructor returns, so id and token are
// filled in. Without it both stay 0 and the caller decides what the first bytes are. A refused
// connection throws here.
TestPeer::TestPeer(std::uint16_t port, bool hello) : socket_(io_) {
    socket_.connect({asio::ip::make_address("127.0.0.1"), port});
    socket_.set_option(asio::ip::tcp::no_delay(true));
    if (hello) {
        Send(msg::Hello{});
        auto welcome = Expect<msg::Welcome>();
        id = welcome.player;
        token = welcome.udpToken;
    }
}

TestPeer::~TestPeer() {
    asio::error_code ignored;
    socket_.close(ignored);
}

void TestPeer::SendRaw(const std::vector<std::uint8_t>& bytes) {
    // The error is dropped, so writing to a connection the server has already closed does not
    // throw; the loss shows only later, through Receive or WaitClosed.
    asio::error_code ec;
    asio::write(socket_, asio::buffer(bytes), ec);
}

// True means that bytes were added to the splitter, which need not complete a frame. False covers
// a wait that ran out, a failed poll and a closed connection; closed_ is set only for the last.
bool TestPeer::Fill(std::chrono::milliseconds wait) {
    if (closed_)
        return false;
    pollfd fd{socket_.native_handle(), POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(wait.count())) <= 0)
        return false;
    std::array<std::uint8_t, 65536> buffer;
    asio::error_code ec;
    const auto n = socket_.read_some(asio::buffer(buffer), ec);
    if (ec || n == 0) {
        closed_ = true;
        return false;
    }
    splitter_.Append(buffer.data(), n);
    return true;
}

std::optional<Message> TestPeer::Receive(std::chrono::milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    for (;;) {
        // Buffered frames are taken before the clock is checked, so frames that came in one read
        // are handed out one per call, and even a zero wait returns a message that is already
        // here.
        auto next = splitter_.Next();
        if (next.status == FrameSplitter::Status::Frame) {
            auto decoded = DecodeBody(next.body);
            if (!decoded.message)
                throw std::runtime_error("server sent a bad frame: " + decoded.error);
            return decoded.message;
        }
        if (next.status == FrameSplitter::Status::Bad)
            throw std::runtime_error(next.error);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The time left shrinks on each pass, so a frame that trickles in over many reads cannot
        // stretch the wait past the deadline.
        if (left.count() <= 0 || !Fill(left))
            return std::nullopt;
    }
}

std::vector<Message> TestPeer::ReceiveAll(std::chrono::milliseconds quiet) {
    std::vector<Message> out;
    // The quiet time starts anew with each message, so a server that keeps sending keeps this loop
    // going.
    while (auto m = Receive(quiet))
        out.push_back(std::move(*m));
    return out;
}

bool TestPeer::WaitClosed(std::chrono::milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    while (!closed_ && Clock::now() < deadline) {
        // False may mean just an empty 20 ms slice, so the loop goes on and leaves the verdict to
        // closed_.
        if (!Fill(std::chrono::milliseconds(20)))
            continue;
        // Frames that come before the close are thrown away; a later Receive will not see them.
        while (splitter_.Next().status == FrameSplitter::Status::Frame) {
        }
    }
    return closed_;
}

msg::Joined TestPeer::Join(const std::string& name, std::uint16_t limit, std::int32_t build,
                           const std::string& password, bool persistent) {
    Send(msg::JoinRandom{name, persistent, limit, password, false, build});
    return Expect<msg::Joined>();
}

msg::ObjectCreated TestPeer::Create(ChannelId channel, std::int32_t callId,
                                    const std::string& resource, ValueList args, bool persistent) {
    Send(msg::CreateObject{channel, callId, resource, persistent, std::move(args)});
    return Expect<msg::ObjectCreated>();
}

namespace {

ServerOptions OnFreePort(ServerOptions options) {
    // Port 0 lets the system pick an unused port, so servers running side by side do not collide;
    // Start returns the number.
    options.port = 0;
    options.bind = "127.0.0.1";
    return options;
}

}  // namespace

RunningServer::RunningServer(ServerOptions options) : server_(OnFreePort(std::move(options))) {
    port_ = server_.Start();
    server_.RunInThread();
}

// The listener captures this, so it has to be removed before the object goes. id_ is declared
// after mutex_ and lines_, so both exist before the first line can arrive.
SafeLogCapture::SafeLogCapture()
    : id_(engine::Debug::AddListener([this](engine::LogType, const std::string& text) {
          std::lock_guard lock(mutex_);
          lines_.push_back(text);
      })) {}

SafeLogCapture::~SafeLogCapture() {
    engine::Debug::RemoveListener(id_);
}

bool SafeLogCapture::Contains(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_) {
        if (line.find(fragment) != std::string::npos)
            return true;
    }
    return false;
}

std::size_t SafeLogCapture::Count(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const auto& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

bool SafeLogCapture::WaitFor(const std::string& fragment, std::chrono::milliseconds wait) const {
    const auto deadline = Clock::now() + wait;
    while (Clock::now() < deadline) {
        if (Contains(fragment))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look catches a line logged during the final sleep.
    return Contains(fragment);
}

}  // namespace services::realtime::test
