// The games service's verifier: how many runs one core verifies a second. A run is one of the
// bot's ranked runs (a whole game to its game over, as a player's game records it), replayed with
// the game's own code and checked: in the process (what a core spends on the replay), over
// several launches (what each launch's scene load adds), and in a child process under its limits
// (what the server pays for a run, the process's start included).

#include <benchmark/benchmark.h>

#include <vector>

#include "server/verify/ChildVerifier.h"
#include "server/verify/RunVerifier.h"
#include "server/verify/tool/BotClaim.h"

namespace zarvik::server {
namespace {

// The bot's runs on eight seeds, each played in `launches` launches (closed every 1500 frames).
const std::vector<RunClaim>& Runs(int launches) {
    static std::vector<std::vector<RunClaim>> made(16);
    std::vector<RunClaim>& runs = made.at(static_cast<size_t>(launches));
    if (runs.empty()) {
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            std::vector<BotLaunch> plan(static_cast<size_t>(launches - 1), BotLaunch{1500, ""});
            plan.push_back(BotLaunch{});
            BotClaim::Result r = BotClaim::Play(seed, plan);
            if (r.claim) runs.push_back(std::move(*r.claim));
        }
    }
    return runs;
}

template <typename Verifier>
void Measure(benchmark::State& state, const Verifier& verifier, const std::vector<RunClaim>& runs) {
    if (runs.empty()) {
        state.SkipWithError("the bot's runs did not end");
        return;
    }
    size_t next = 0;
    int64_t frames = 0, cycles = 0;
    for (auto _ : state) {
        const Verdict v = verifier.Verify(runs[next++ % runs.size()]);
        if (!v.verified) {
            state.SkipWithError(("a bot's run did not verify: " + v.reason + " (" + v.detail + ")").c_str());
            return;
        }
        frames += v.frames;
        cycles += v.turnCycles;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["runs/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames/run"] = static_cast<double>(frames) / n;
    state.counters["cycles/run"] = static_cast<double>(cycles) / n;
}

// In the process: the CPU time of one core.
void BM_VerifyRun(benchmark::State& state) {
    Measure(state, RunVerifier(), Runs(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_VerifyRun)->ArgName("launches")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// In a child process each, one at a time: the wall time of the run on one core, the child's
// start and its scratch directory included.
void BM_VerifyRunInChild(benchmark::State& state) {
    ChildVerifier::Limits limits;
    Measure(state, ChildVerifier(ZARVIK_VERIFY_TOOL, limits), Runs(1));
}
BENCHMARK(BM_VerifyRunInChild)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zarvik::server
