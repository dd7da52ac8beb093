// The figures of the README's table, each beside its reference, in one run of the benchmarks
// (five rounds each, medians reported; run the program on one core: taskset -c N):
//   - a saved board written and read in memory, against .NET's BinaryFormatter on Mono doing the
//     same work on the same bytes in the same run (the C# checker of tests/interop);
//   - bot games, `zarvik --bot --games 20 --seed 1 --headless`, the game in its scratch
//     directory in memory, the same with `--data-dir` on a disk, and on that disk again while
//     four writers keep it busy (each writing 16 MB files and flushing them to the disk, as
//     builds and linkers do), against the quiet disk's figure of the same run.
// The bot games run the game program itself, exactly as the command line does; their reference
// is a stored figure, with the command that made it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "savefile/NrbfReader.h"
#include "savefile/NrbfWriter.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 5;

// The bot games before the frame loop passed idle objects by: the game built at commit 324c5c7,
// on the machine these figures were first taken on (shared, other builds running), five rounds
// on one core, median; DIR an empty directory on ext4:
//   taskset -c 3 zarvik --bot --games 20 --seed 1 --headless
//   taskset -c 3 zarvik --bot --games 20 --seed 1 --headless --data-dir DIR
constexpr double kBotGamesReference = 3180;
constexpr double kBotGamesOnDiskReference = 1380;
// BinaryFormatter's figure where Mono or the checker is missing, from the same machine:
//   mono build/release/tests/interop/SaveChecker.exe bench midgame-slots-1-3-null.zvk 2000 5
constexpr double kBinaryFormatterReferenceUs = 510;

struct Run {
    int status = -1;
    std::string output;
};

// `command` is built here from paths of the build and the benchmark's own directories.
Run RunCommand(const std::string& command) {
    Run run;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    run.status = pclose(pipe);
    return run;
}

// The number after `key` in the output, if any.
std::optional<double> NumberAfter(const std::string& text, const std::string& key) {
    const size_t at = text.find(key);
    if (at == std::string::npos) return std::nullopt;
    const char* start = text.c_str() + at + key.size();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start) return std::nullopt;
    return value;
}

std::vector<uint8_t> MidgameBytes() {
    std::ifstream in(std::string(ZARVIK_TEST_DATA) + "/saves/midgame-slots-1-3-null.zvk", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// BinaryFormatter's read and write of the same bytes, timed by the C# checker under Mono: the
// median of its rounds. Measured once per run.
struct Reference {
    double us = kBinaryFormatterReferenceUs;
    bool measured = false;
};

const Reference& BinaryFormatter(const std::vector<uint8_t>& bytes) {
    static const Reference reference = [&] {
        Reference r;
#if defined(ZARVIK_MONO) && defined(ZARVIK_SAVE_CHECKER)
        const fs::path file = fs::temp_directory_path() / ("zarvik-bench-" + std::to_string(getpid()) + ".zvk");
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const Run run = RunCommand(std::string(ZARVIK_MONO) + " " + ZARVIK_SAVE_CHECKER + " bench " + file.string() +
                                   " 2000 " + std::to_string(kRounds));
        fs::remove(file);
        // Its last line: "X us per read+write round trip (median)".
        const size_t figure = run.output.rfind(" us per read+write round trip");
        if (run.status == 0 && figure != std::string::npos) {
            const size_t line = run.output.rfind('\n', figure);
            const char* begin = run.output.c_str() + (line == std::string::npos ? 0 : line + 1);
            char* end = nullptr;
            const double us = std::strtod(begin, &end);
            if (end != begin && us > 0) {
                r.us = us;
                r.measured = true;
            }
        }
#else
        (void)bytes;
#endif
        return r;
    }();
    return reference;
}

void SavedBoardWriteAndReadAgainstBinaryFormatter(benchmark::State& state) {
    const std::vector<uint8_t> bytes = MidgameBytes();
    if (!zarvik::NrbfReader::Read(bytes)) {
        state.SkipWithError("the midgame board does not read");
        return;
    }
    const Reference& reference = BinaryFormatter(bytes);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto result = zarvik::NrbfReader::Read(bytes);
        auto again = zarvik::NrbfWriter::Write(*result.board, result.libraryName);
        benchmark::DoNotOptimize(again.data());
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    state.counters["us"] = us;
    state.counters["binaryFormatterUs"] = reference.us;
    state.counters["timesFaster"] = reference.us / us;
    state.SetLabel(reference.measured ? "BinaryFormatter on Mono, this run" : "BinaryFormatter: stored figure");
}
BENCHMARK(SavedBoardWriteAndReadAgainstBinaryFormatter)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRounds)
    ->ReportAggregatesOnly(true);

const char* FileSystemName(const fs::path& dir) {
    struct statfs s {};
    if (statfs(dir.c_str(), &s) != 0) return "unknown file system";
    switch (static_cast<unsigned long>(s.f_type)) {
        case 0xEF53:
            return "ext4";
        case 0x01021994:
            return "tmpfs";
        case 0x58465342:
            return "xfs";
        case 0x9123683E:
            return "btrfs";
        default:
            return "another file system";
    }
}

// One round of the bot's 20 games; `dataDir` empty: the game's own scratch directory in memory.
void BotGames(benchmark::State& state, const fs::path& dataDir, double reference) {
    double figure = 0;
    for (auto _ : state) {
        std::string command = std::string(ZARVIK_APP) + " --bot --games 20 --seed 1 --headless";
        fs::path round;
        if (!dataDir.empty()) {
            round = dataDir / ("round-" + std::to_string(getpid()));
            fs::remove_all(round);
            fs::create_directories(round);
            command += " --data-dir " + round.string();
        }
        const Run run = RunCommand(command);
        if (!round.empty()) fs::remove_all(round);
        const auto value = NumberAfter(run.output, "\"simulatedSecondsPerWallSecond\":");
        if (run.status != 0 || !value) {
            state.SkipWithError("the bot games did not run");
            return;
        }
        figure = *value;
    }
    state.counters["simulatedSecondsPerWallSecond"] = figure;
    state.counters["reference"] = reference;
    state.counters["timesReference"] = figure / reference;
}

void BotGamesInMemory(benchmark::State& state) {
    BotGames(state, {}, kBotGamesReference);
    state.SetLabel("scratch directory in memory; reference: 324c5c7");
}
BENCHMARK(BotGamesInMemory)->Iterations(1)->Repetitions(kRounds)->ReportAggregatesOnly(true)->Unit(benchmark::kSecond);

// On a disk: ZARVIK_BENCH_DISK_DIR, else the build tree.
fs::path DiskDir() {
    const char* chosen = std::getenv("ZARVIK_BENCH_DISK_DIR");
    const fs::path dir = chosen && *chosen ? fs::path(chosen) : fs::path(ZARVIK_BENCH_DISK_DIR);
    std::error_code error;
    fs::create_directories(dir, error);
    return dir;
}

// The quiet disk's rounds of this run, for the busy disk's figure.
std::vector<double> quietDiskRounds;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BotGamesOnDisk(benchmark::State& state) {
    const fs::path dir = DiskDir();
    BotGames(state, dir, kBotGamesOnDiskReference);
    quietDiskRounds.push_back(state.counters["simulatedSecondsPerWallSecond"]);
    state.SetLabel(std::string("--data-dir on ") + FileSystemName(dir) + " (" + dir.string() + "); reference: 324c5c7");
}
BENCHMARK(BotGamesOnDisk)->Iterations(1)->Repetitions(kRounds)->ReportAggregatesOnly(true)->Unit(benchmark::kSecond);

// Four writers in `dir`, each writing a 16 MB file and flushing it to the disk, again and again,
// for as long as it lives. They run on the cores the benchmark was not given (taskset), so what
// they take from the game is the disk, not its core.
class BusyDisk {
public:
    explicit BusyDisk(const fs::path& dir) {
        cpu_set_t given, others;
        CPU_ZERO(&others);
        const bool pinned = sched_getaffinity(0, sizeof given, &given) == 0;
        const long cores = sysconf(_SC_NPROCESSORS_ONLN);
        for (long c = 0; pinned && c < cores && c < CPU_SETSIZE; ++c)
            if (!CPU_ISSET(c, &given)) CPU_SET(c, &others);
        for (int i = 0; i < 4; ++i)
            writers_.emplace_back(
                [this, others, file = dir / ("busy-" + std::to_string(getpid()) + "-" + std::to_string(i))] {
                    if (CPU_COUNT(&others) > 0) sched_setaffinity(0, sizeof others, &others);
                    const std::vector<char> block(1 << 20, 'z');
                    while (!stop_) {
                        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                        if (fd < 0) return;
                        for (int mb = 0; mb < 16 && !stop_; ++mb)
                            if (::write(fd, block.data(), block.size()) < 0) break;
                        ::fsync(fd);
                        ::close(fd);
                    }
                    ::unlink(file.c_str());
                });
        std::this_thread::sleep_for(std::chrono::seconds(1));  // under way
    }
    ~BusyDisk() {
        stop_ = true;
        for (std::thread& t : writers_) t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> writers_;
};

void BotGamesOnBusyDisk(benchmark::State& state) {
    const fs::path dir = DiskDir();
    if (quietDiskRounds.empty()) {
        state.SkipWithError("the quiet disk's figure comes first: run BotGamesOnDisk with it");
        return;
    }
    {
        BusyDisk busy(dir);
        BotGames(state, dir, Median(quietDiskRounds));
    }
    // The reference is the quiet disk's median: timesReference under 1 is how much slower.
    state.counters["timesSlowerThanQuiet"] = 1.0 / state.counters["timesReference"];
    state.SetLabel(std::string("--data-dir on ") + FileSystemName(dir) +
                   " kept busy by four writers; reference: the quiet disk, this run");
}
BENCHMARK(BotGamesOnBusyDisk)
    ->Iterations(1)
    ->Repetitions(kRounds)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kSecond);

}  // namespace
