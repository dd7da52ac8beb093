// One frame of the game with the games service's client busy, beside one without a service:
//   /0  no games service: the game as it always was;
//   /1  the real server (zarvik-server on a free loopback port): an outbox of achievement reports
//       flushing one request after another, and today's board asked for again and again;
//   /2  a server that takes the connections and never answers: every request waits meanwhile.
// The frame is the menu's with the records panel open on today's board, a cheap frame, so that
// whatever the client costs shows. Its clock runs half a minute a frame, so no board is ever
// fresh enough to be kept and every pause before a retry is over at once.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

#include "ServerHarness.h"
#include "platform/LocalGamesService.h"
#include "platform/PrefStore.h"
#include "platform/ScratchDirectory.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "frontend/curl/CurlTransport.h"
#include "platform/headless/FrameDriver.h"
#include "platform/online/GamesServiceClient.h"
#include "scenes/MainScene.h"
#include "ui/RecordsPanel.h"

namespace zarvik {
namespace {

// A peer on a free loopback port that takes every connection and says nothing.
class SilentPeer {
public:
    SilentPeer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 64);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            while (!stop_) {
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c >= 0) held_.push_back(c);
            }
        });
    }
    ~SilentPeer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
        for (int c : held_) ::close(c);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<int> held_;
    std::thread thread_;
};

void BM_FrameWithGamesService(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    ScratchDirectory scratch("service-bench");
    std::unique_ptr<server::test::ServerProcess> server;
    std::unique_ptr<SilentPeer> silent;
    std::string url;
    if (which == 1) {
        server = std::make_unique<server::test::ServerProcess>(std::vector<std::string>{
            "--data-dir", (scratch.path() / "server").string(), "--rate-token", "0", "--rate-address", "0"});
        url = "http://127.0.0.1:" + std::to_string(server->port());
    } else if (which == 2) {
        silent = std::make_unique<SilentPeer>();
        url = "http://127.0.0.1:" + std::to_string(silent->port());
    }
    PrefStore prefs(scratch.path() / "prefs.txt", false);
    prefs.SetInt("TutorialDone", 1);
    prefs.SetInt("Intro", 1);
    LocalGamesService local(scratch.path());
    local.syncToDisk = false;
    Services services(prefs, 7);
    services.dataDir = scratch.path();
    services.syncToDisk = false;
    services.ReportTo(local);
    double now = 0;
    std::unique_ptr<GamesServiceClient> client;
    if (!url.empty()) {
        client = std::make_unique<GamesServiceClient>(
            local, std::make_unique<CurlTransport>(),
            GamesServiceClient::Config{url, scratch.path(), false, [&now] { return now; }}, services);
        services.games = client.get();
        services.online = client.get();
    }
    auto world = std::make_unique<World>(services);
    RegisterScenes(*world);
    world->LoadSceneNow("MainScene");
    FrameDriver driver(*world);
    driver.Frames(60);
    RecordsPanel* panel = RecordsPanel::instance();
    panel->Open();
    int reports = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        // Every few frames (the same pause for every variant): new progress on the same 32 medals
        // (which the local service keeps in every variant, so only the client's part differs),
        // and the board again. A client whose outbox waits is given no more.
        if (++frames % 16 == 0) {
            state.PauseTiming();
            if (!client || client->outbox().entries().size() < 8)
                for (int i = 0; i < 32; ++i, ++reports)
                    services.games->ReportProgress("bench." + std::to_string(i), (reports / 32) % 100 + 1, {});
            if (client) {
                now += 30;
                panel->Show(RecordsPanel::Tab::today);
            }
            state.ResumeTiming();
        }
        driver.Frame();
    }
    state.counters["reportsMade"] = reports;
    if (client) {
        state.counters["requestsInFlight"] = static_cast<double>(client->inFlight());
        state.counters["reportsDelivered"] = reports - static_cast<double>(client->outbox().entries().size());
    }
    world.reset();
}
BENCHMARK(BM_FrameWithGamesService)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
}  // namespace zarvik
