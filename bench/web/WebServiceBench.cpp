// Requests per second of "players/me" from 8 client threads, beside the same HTTP server core
// answering a fixed reply without touching a database. Each thread keeps one connection.

#include "services/web/HttpServer.h"
#include "services/web/WebService.h"

#include "engine/data/Log.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <filesystem>
#include <memory>

namespace {

// Used twice, in the service's configuration and in the sign-in form below, so both sides agree on
// the value.
constexpr const char* kMagic = "abcdefghijklmnopqrstuvwxyz012345";
constexpr int kClientThreads = 8;

// Holds a running service on its own scratch folder, with one player already signed in whose token
// the benchmark requests carry.
struct ServiceUnderTest {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "ringout-web-bench";
    std::unique_ptr<services::web::WebService> service;
    std::string token;

    ServiceUnderTest() {
        engine::Debug::SetConsoleEnabled(false);
        // An earlier run that ended before its destructor may have left data behind; removing it
        // makes each run start from an empty folder.
        std::filesystem::remove_all(folder);
        auto config = services::web::ServiceConfig::InFolder(folder);
        config.magic = kMagic;
        config.flagCataloguePath = RINGOUT_FLAG_CATALOGUE;
        config.startingMoney = 5000;
        service = std::make_unique<services::web::WebService>(config);
        service->Start();
        httplib::Client client("127.0.0.1", service->Port());
        auto auth = client.Post("/players/auth", std::string("serialId=&magic=") + kMagic,
                                "application/x-www-form-urlencoded");
        // The token comes back in a response header, not in the body, and is sent unchanged as the
        // request header of the same name.
        token = auth->get_header_value("Authorization");
        client.Post("/players/purchase_flag", {{"Authorization", token}}, "flagId=201",
                    "application/x-www-form-urlencoded");
    }
    ~ServiceUnderTest() {
        // Members are destroyed only after this body, so without the explicit reset the service
        // would still be running on the folder while it is deleted.
        service.reset();
        std::filesystem::remove_all(folder);
    }
};

// The same server core with the same limits answering one fixed reply of the same size.
struct FixedReplyServer {
    // Declared before the server, whose handler reads it through the captured pointer: members go
    // in reverse order, so the text outlives the server.
    std::string body;
    services::web::HttpServer server;
    int port = 0;

    explicit FixedReplyServer(std::string reply)
        : body(std::move(reply)),
          server(Limits(), [this](const services::web::HttpRequest&, services::web::HttpReply& r) {
              r.SetHeader("Cache-Control", "no-store");
              r.SetContent(body, "application/json; charset=utf-8");
          }, [](int status, services::web::HttpReply& r) { r.status = status; }) {
        // Port 0 asks the system for any free port, and the returned number is the one the clients
        // connect to.
        port = server.Listen("127.0.0.1", 0);
    }

    static services::web::HttpServerLimits Limits() {
        services::web::HttpServerLimits limits;
        // Taken from a default configuration, so a changed default thread count reaches this
        // server as well.
        limits.threads = services::web::ServiceConfig{}.threads;
        return limits;
    }
};

// The first caller starts the service. Initialisation of a local static is thread-safe, so client
// threads arriving together share one instance.
ServiceUnderTest& Service() {
    static ServiceUnderTest service;
    return service;
}

// Captures one real reply from the service and replays it. Service() completes inside this
// initialiser, so at exit the fixed server is destroyed first.
FixedReplyServer& Fixed() {
    static FixedReplyServer fixed([] {
        httplib::Client client("127.0.0.1", Service().service->Port());
        return client.Get("/players/me", {{"Authorization", Service().token}})->body;
    }());
    return fixed;
}

// Adds user and kernel time of all threads in the process: 1 s and 500000 us of user time count as
// 1500000.
double ProcessCpuMicroseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto micros = [](const timeval& t) { return t.tv_sec * 1e6 + static_cast<double>(t.tv_usec); };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

void RunClients(benchmark::State& state, int port, const std::string& token) {
    // The whole process's CPU, clients and server, per request: the clients' share is the
    // same for both benchmarks, so the difference is what the server spends beyond a fixed
    // reply. Every thread runs the same number of iterations.
    const double cpuBefore = state.thread_index() == 0 ? ProcessCpuMicroseconds() : 0.0;
    httplib::Client client("127.0.0.1", port);
    // Without keep-alive the cost of connecting would be counted in each request; without no-delay
    // small requests could be held back before sending.
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    httplib::Headers headers{{"Authorization", token}, {"Cache-Control", "no-cache"}};
    for (auto _ : state) {
        auto result = client.Get("/players/me", headers);
        // An empty result means no response arrived at all, so it is tested before the status is
        // read.
        if (!result || result->status != 200) {
            state.SkipWithError("request failed");
            break;
        }
        benchmark::DoNotOptimize(result->body.data());
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0 && state.iterations() > 0) {
        // The iteration count is this thread's own: 1000 iterations on 8 threads make 8000
        // requests.
        const double requests = static_cast<double>(state.iterations()) * state.threads();
        // Counters are summed over threads, so setting this one in a single thread reports it
        // unchanged.
        state.counters["cpu_us_per_request"] = (ProcessCpuMicroseconds() - cpuBefore) / requests;
    }
}

void BM_PlayersMe(benchmark::State& state) {
    RunClients(state, Service().service->Port(), Service().token);
}

void BM_FixedReply(benchmark::State& state) {
    // The fixed server ignores the token; it is sent so that the clients do the same work in both
    // benchmarks.
    RunClients(state, Fixed().port, Service().token);
}

BENCHMARK(BM_PlayersMe)->Threads(kClientThreads)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FixedReply)->Threads(kClientThreads)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
