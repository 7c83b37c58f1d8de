// Load generator for the real-time server: many clients in this process, the server in its own
// process (started here unless RINGOUT_BENCH_SERVER names a running one as host:port).
// Every client joins a channel, creates one object and sends all-target calls through it at a
// fixed rate; receivers time each call from its send stamp.
//
// Settings (environment): RINGOUT_BENCH_CHANNELS (64), RINGOUT_BENCH_CLIENTS per channel (16),
// RINGOUT_BENCH_RATE calls per second per client (10), RINGOUT_BENCH_SECONDS (30),
// RINGOUT_BENCH_THREADS client I/O threads (4), RINGOUT_BENCH_SERVER_THREADS the server's
// event loops (1).
#include "protocol/Codec.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <asio.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace {

namespace rt = protocol;
using Clock = std::chrono::steady_clock;
using asio::ip::tcp;

int Setting(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : fallback;
}

// The process that stamps a call also times its arrival, so both readings come from one monotonic
// clock and can be subtracted directly.
std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Latency histogram in 10-microsecond steps up to 1 s; later samples land in the last step.
struct Histogram {
    static constexpr std::size_t kBuckets = 100000;
    std::vector<std::uint64_t> counts = std::vector<std::uint64_t>(kBuckets, 0);
    std::uint64_t total = 0;
    void Add(std::int64_t ns) {
        // A step is 10,000 ns and negative times count as 0: 1,234,567 ns goes to step 123, which
        // covers 1.23 to 1.24 ms.
        auto b = static_cast<std::size_t>(std::max<std::int64_t>(ns, 0) / 10000);
        ++counts[std::min(b, kBuckets - 1)];
        ++total;
    }
    void Merge(const Histogram& o) {
        for (std::size_t i = 0; i < kBuckets; ++i)
            counts[i] += o.counts[i];
        total += o.total;
    }
    double QuantileMs(double q) const {
        // Walks up to the step where the running count first passes q of the total and gives that
        // step's upper edge. With 1000 samples and q at 0.99 that is the step of the 991st; step
        // 123 reads as 1.24 ms.
        const auto target = static_cast<std::uint64_t>(q * static_cast<double>(total));
        std::uint64_t seen = 0;
        for (std::size_t i = 0; i < kBuckets; ++i) {
            seen += counts[i];
            if (seen > target)
                return static_cast<double>(i + 1) * 0.01;
        }
        // An empty histogram ends here, since a count of 0 never exceeds a target of 0.
        return 1000.0;
    }
};

struct Worker;

// One simulated client. Tick feeds Send and Write, while Read feeds OnMessage. Nothing here is
// locked: the main thread sets the client up before the worker's thread starts, and from then on
// its socket, timer and queues are used on that thread alone.
struct BenchClient {
    BenchClient(asio::io_context& io, Worker& w) : socket(io), timer(io), worker(w) {}
    tcp::socket socket;
    asio::steady_timer timer;
    Worker& worker;
    rt::FrameSplitter splitter;
    std::array<std::uint8_t, 65536> buffer{};
    std::deque<std::vector<std::uint8_t>> queue;
    // Owns the frames of the write in flight. The buffers in `gather` point into them, so both
    // must stay untouched until the write completes.
    std::vector<std::vector<std::uint8_t>> writing;
    std::vector<asio::const_buffer> gather;
    rt::PlayerId id = 0;
    rt::ChannelId channel = 0;
    rt::ObjectId object = 0;
    int members = 0;
    std::int32_t sequence = 0;
    bool sending = false;

    // A non-empty `writing` means a write is in flight. The frame then waits in the queue for the
    // completion handler, because two async_write calls on one socket must not overlap.
    void Send(const rt::Message& m) {
        queue.push_back(rt::EncodeFrame(m));
        if (writing.empty())
            Write();
    }
    void Write() {
        writing.clear();
        gather.clear();
        // Joins up to 64 frames into one gathered write; with 100 waiting, 64 go now and 36 from
        // the handler.
        while (!queue.empty() && writing.size() < 64) {
            writing.push_back(std::move(queue.front()));
            queue.pop_front();
        }
        for (auto& f : writing)
            gather.push_back(asio::buffer(f));
        asio::async_write(socket, gather, [this](const asio::error_code& ec, std::size_t) {
            writing.clear();
            if (!ec && !queue.empty())
                Write();
        });
    }
    void Read();
    void OnMessage(const rt::Message& m);
    void Tick(std::chrono::nanoseconds period);
};

// One I/O thread with its clients. The counters are atomic because the main thread polls them
// during the run; the histogram is plain and may be read only after the thread is joined.
struct Worker {
    asio::io_context io;
    std::vector<std::unique_ptr<BenchClient>> clients;
    Histogram latency;
    std::atomic<std::uint64_t> received{0}, sent{0}, joined{0}, ready{0}, errors{0};
    std::atomic<bool> stop{false};
    std::thread thread;
};

void BenchClient::Read() {
    socket.async_read_some(asio::buffer(buffer), [this](const asio::error_code& ec, std::size_t n) {
        // Once `stop` is set, failing reads are part of the teardown and don't count as errors.
        if (ec) {
            if (!worker.stop)
                ++worker.errors;
            return;
        }
        splitter.Append(buffer.data(), n);
        // A read may bring several frames or only part of one, so whole frames are drained and the
        // rest waits in the splitter for more bytes.
        for (;;) {
            auto next = splitter.Next();
            if (next.status != rt::FrameSplitter::Status::Frame)
                break;
            auto d = rt::DecodeBody(next.body);
            if (d.message)
                OnMessage(*d.message);
        }
        Read();
    });
}

void BenchClient::OnMessage(const rt::Message& m) {
    if (auto* w = std::get_if<rt::msg::Welcome>(&m)) {
        id = w->player;
    } else if (auto* j = std::get_if<rt::msg::Joined>(&m)) {
        channel = j->channel;
        ++worker.joined;
    } else if (auto* c = std::get_if<rt::msg::ObjectCreated>(&m)) {
        // Everyone's objects in the channel can be announced here; only the client's own, known by
        // the id from Welcome, makes it ready to send.
        if (c->sender == id) {
            object = c->object;
            ++worker.ready;
        }
    } else if (auto* call = std::get_if<rt::msg::RpcCall>(&m)) {
        // The arguments follow the order Tick gives them: sender, sequence, stamp. The copy is
        // bounded by both sizes, so a short stamp leaves the remaining bytes 0.
        const auto& stamp = call->args.at(2).AsBytes();
        std::int64_t ns = 0;
        std::memcpy(&ns, stamp.data(), std::min(stamp.size(), sizeof ns));
        worker.latency.Add(NowNs() - ns);
        ++worker.received;
    } else if (std::holds_alternative<rt::msg::Refused>(m) ||
               std::holds_alternative<rt::msg::Error>(m)) {
        ++worker.errors;
    }
}

void BenchClient::Tick(std::chrono::nanoseconds period) {
    if (worker.stop)
        return;
    // The stamp keeps the machine's own byte order, which is enough as this same process reads it
    // back.
    rt::Bytes stamp(8);
    const auto ns = NowNs();
    std::memcpy(stamp.data(), &ns, 8);
    Send(rt::msg::Rpc{channel,
                      object,
                      51,
                      rt::RpcTarget::All,
                      {rt::Value(static_cast<std::int32_t>(id)), rt::Value(sequence++),
                       rt::Value(std::move(stamp))}});
    ++worker.sent;
    // Counts from the planned time, not from now, so delays don't add up: with a 100 ms period, a
    // tick that runs 3 ms late is followed by one 97 ms later.
    timer.expires_at(timer.expiry() + period);
    timer.async_wait([this, period](const asio::error_code& ec) {
        if (!ec)
            Tick(period);
    });
}

// The server under load, either started here or already running. A pid of 0 means there is no
// process to measure, and the CPU and memory figures then read 0.
struct ServerProcess {
    pid_t pid = 0;
    std::uint16_t port = 0;
    std::string host = "127.0.0.1";

    void Start(int clients) {
        if (const char* existing = std::getenv("RINGOUT_BENCH_SERVER")) {
            std::string s = existing;
            const auto colon = s.rfind(':');
            host = s.substr(0, colon);
            port = static_cast<std::uint16_t>(std::stoi(s.substr(colon + 1)));
            // Optional: gives the CPU and memory readings a process to look at when the server was
            // started elsewhere.
            const char* pidText = std::getenv("RINGOUT_BENCH_SERVER_PID");
            pid = pidText ? std::atoi(pidText) : 0;
            return;
        }
        // The server binary is expected in the same directory as this benchmark's own executable.
        const auto exe =
            std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ringout-realtime";
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe failed");
        pid = fork();
        if (pid == 0) {
            // The child's standard output becomes the pipe, over which the parent reads the line
            // with the chosen port.
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            // Every client comes from loopback: the per-address cap must let them all in.
            const std::string cap = std::to_string(clients);
            const std::string loops = std::to_string(Setting("RINGOUT_BENCH_SERVER_THREADS", 1));
            execl(exe.c_str(), exe.c_str(), "--port", "0", "--bind", "127.0.0.1",
                  "--max-connections-per-address", cap.c_str(), "--threads", loops.c_str(),
                  nullptr);
            // Reached only if execl fails. _exit leaves without running the exit handlers or
            // flushing the output buffers copied from the parent.
            _exit(127);
        }
        // The parent must drop its write end, or the read below would never see end of file if the
        // child died without a port line.
        close(fds[1]);
        FILE* out = fdopen(fds[0], "r");
        unsigned p = 0;
        if (std::fscanf(out, "port %u", &p) != 1)
            throw std::runtime_error("server did not report a port");
        std::fclose(out);
        port = static_cast<std::uint16_t>(p);
    }
    void Stop() {
        // Only a server started here is ended; waitpid then reaps it so that no zombie stays
        // behind.
        if (pid > 0 && !std::getenv("RINGOUT_BENCH_SERVER")) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    // User plus system CPU time of the server in seconds.
    double CpuSeconds() const {
        if (pid <= 0)
            return 0;
        std::ifstream f(fmt::format("/proc/{}/stat", pid));
        std::string line;
        std::getline(f, line);
        // The process name stands in parentheses and may itself hold spaces or parentheses, so
        // counting starts after the last one, at field 3. Fields 14 and 15 are user and system
        // time.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14)
                utime = std::stoull(field);
            if (i == 15)
                stime = std::stoull(field);
        }
        // The times are in clock ticks: 250 ticks at 100 per second make 2.5 s.
        return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    double MemoryMb(const char* key) const {
        if (pid <= 0)
            return 0;
        std::ifstream f(fmt::format("/proc/{}/status", pid));
        std::string line;
        while (std::getline(f, line)) {
            // The key includes its colon, as in "VmRSS:". The value is in kB, so 51200 gives 50.
            if (line.rfind(key, 0) == 0)
                return std::stod(line.substr(std::strlen(key) + 1)) / 1024.0;
        }
        return 0;
    }
};

template <class F>
bool WaitFor(F done, std::chrono::seconds limit) {
    // The condition is tested before the deadline, so one that already holds returns at once
    // without sleeping.
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void BM_RelayLoad(benchmark::State& state) {
    const int channels = Setting("RINGOUT_BENCH_CHANNELS", 64);
    const int perChannel = Setting("RINGOUT_BENCH_CLIENTS", 16);
    const int rate = Setting("RINGOUT_BENCH_RATE", 10);
    const int seconds = Setting("RINGOUT_BENCH_SECONDS", 30);
    const int threads = Setting("RINGOUT_BENCH_THREADS", 4);
    const int total = channels * perChannel;

    for (auto _ : state) {
        ServerProcess server;
        server.Start(total);
        std::vector<std::unique_ptr<Worker>> workers;
        for (int t = 0; t < threads; ++t)
            workers.push_back(std::make_unique<Worker>());
        // make_address parses a numeric IP address and does no name lookup.
        const tcp::endpoint endpoint(asio::ip::make_address(server.host), server.port);
        for (int i = 0; i < total; ++i) {
            // Clients are dealt out in turn: with 4 threads, client 5 goes to worker 1.
            auto& w = *workers[static_cast<std::size_t>(i % threads)];
            auto c = std::make_unique<BenchClient>(w.io, w);
            c->socket.connect(endpoint);
            c->socket.set_option(tcp::no_delay(true));
            c->members = perChannel;
            // No I/O thread runs yet, so no handler can fire. Hello starts the first write and the
            // join request waits in the queue behind it.
            c->Send(rt::msg::Hello{});
            // Clients of one channel name join together; a full channel sends the next ones on.
            c->Send(rt::msg::JoinRandom{fmt::format("bench-{}", i / perChannel), false,
                                        static_cast<std::uint16_t>(perChannel), "", false, 8});
            c->Read();
            w.clients.push_back(std::move(c));
        }
        for (auto& w : workers)
            w->thread = std::thread([&w = *w] {
                // The guard keeps run() from returning while a worker has nothing to do; the
                // teardown therefore has to stop the context explicitly.
                auto guard = asio::make_work_guard(w.io);
                w.io.run();
            });
        // Takes a pointer to one of the atomic counters and adds it up over the workers.
        auto sum = [&](auto member) {
            std::uint64_t n = 0;
            for (auto& w : workers)
                n += ((*w).*member).load();
            return n;
        };
        if (!WaitFor([&] { return sum(&Worker::joined) == static_cast<std::uint64_t>(total); },
                     std::chrono::seconds(30))) {
            state.SkipWithError("clients did not all join");
        }
        for (auto& w : workers) {
            // The clients now belong to running threads, so work on them is posted. This must
            // follow the wait for joins, which fills in the channel used here.
            asio::post(w->io, [&w = *w] {
                for (auto& c : w.clients)
                    c->Send(rt::msg::CreateObject{c->channel, 102, "Bench", false, {}});
            });
        }
        WaitFor([&] { return sum(&Worker::ready) == static_cast<std::uint64_t>(total); },
                std::chrono::seconds(30));

        // Read after joining and object creation, so the cost of setting up stays out of the CPU
        // figure.
        const double cpuBefore = server.CpuSeconds();
        const auto start = Clock::now();
        const auto period = std::chrono::nanoseconds(1'000'000'000 / rate);
        // The fixed seed repeats the same draws each run. Random phases within one period spread
        // the clients out, which would otherwise all send in bursts.
        std::mt19937 random(7);
        for (auto& w : workers) {
            for (auto& c : w->clients) {
                const auto phase =
                    std::chrono::nanoseconds(random() % static_cast<unsigned>(period.count()));
                asio::post(w->io, [c = c.get(), phase, period] {
                    // Also sets the expiry from which Tick counts its later periods.
                    c->timer.expires_after(phase);
                    c->timer.async_wait([c, period](const asio::error_code& ec) {
                        if (!ec)
                            c->Tick(period);
                    });
                });
            }
        }
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        for (auto& w : workers)
            w->stop = true;
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = server.CpuSeconds() - cpuBefore;
        const std::uint64_t sent = sum(&Worker::sent);
        // A call to all targets comes back to its sender too: in a channel of 16, 1000 calls make
        // 16,000 receipts.
        const std::uint64_t expected = sent * static_cast<std::uint64_t>(perChannel);
        // Calls still under way get up to five seconds to arrive; what is missing after that
        // counts as lost.
        WaitFor([&] { return sum(&Worker::received) >= expected; }, std::chrono::seconds(5));
        const std::uint64_t received = sum(&Worker::received);
        // Must be read before Stop, while the process still has its /proc entry.
        const double rssMb = server.MemoryMb("VmRSS:"), peakMb = server.MemoryMb("VmHWM:");
        for (auto& w : workers) {
            // Sockets and timers are closed on the thread that uses them. Stopping the context
            // ends run() despite the guard, so the join can finish.
            asio::post(w->io, [&w = *w] {
                for (auto& c : w.clients) {
                    asio::error_code ignored;
                    c->timer.cancel();
                    c->socket.close(ignored);
                }
                w.io.stop();
            });
            w->thread.join();
        }
        Histogram all;
        for (auto& w : workers)
            all.Merge(w->latency);
        server.Stop();

        state.counters["clients"] = total;
        state.counters["calls_sent"] = static_cast<double>(sent);
        state.counters["relayed_per_s"] = static_cast<double>(received) / elapsed;
        // The values are unsigned, so the comparison keeps a surplus of receipts from wrapping to
        // a huge number.
        state.counters["lost"] = static_cast<double>(expected > received ? expected - received : 0);
        state.counters["errors"] = static_cast<double>(sum(&Worker::errors));
        // 100 stands for one fully used core; a server with several event loops can go above it.
        state.counters["server_cpu_pct"] = 100.0 * cpu / elapsed;
        state.counters["server_rss_mb"] = rssMb;
        state.counters["server_peak_mb"] = peakMb;
        state.counters["p50_ms"] = all.QuantileMs(0.50);
        state.counters["p99_ms"] = all.QuantileMs(0.99);
        state.counters["p999_ms"] = all.QuantileMs(0.999);
    }
}

// One iteration is a whole load run. Real time is reported because the main thread mostly sleeps
// and its CPU time would say little.
BENCHMARK(BM_RelayLoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
