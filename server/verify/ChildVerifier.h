#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>

#include "server/verify/RunClaim.h"

namespace zarvik::server {

// Runs one claim's verification in a child process, so a recording that makes the game run
// long, eat memory or crash costs that child and never the server. The program is started by
// path, never through a shell, with the one fixed argument `--verify-child`, an environment of
// its own (nothing of the server's, no secret) and none of the server's files open; it runs in
// a fresh scratch directory, removed afterwards, under limits on CPU time and memory, and is
// killed when it overruns its wall time or when the server dies. The claim goes to its
// standard input and the verdict comes back on its standard output (ClaimCodec's texts).
//
// What a child that does not answer well means:
//   killed by its own limits (CPU, memory, wall time)  rejected: the run costs more to replay
//                                                      than any run may;
//   crashed, exited without a verdict, or answered     rejected, the crash in `detail`: the same
//   something that does not read                       recording does the same again;
//   killed by the machine (SIGKILL it did not earn by  retry: nothing was decided (the kernel's
//   its CPU time, SIGTERM, SIGHUP, ...), or could not  out-of-memory killer, a shutdown, a full
//   be started (no process, no pipe, no program)       process table).
// Safe to call from several threads at once: each call has a child of its own. The caller must
// not ignore SIGCHLD: the child's end is read with wait4. A limit the caller is held to already
// more tightly stays as it is.
class ChildVerifier {
public:
    // A run of four hours replays in a few seconds of CPU time and a few megabytes: the limits
    // leave it ten times that and more, and stop a recording made to cost the server.
    struct Limits {
        std::chrono::seconds cpu{60};             // CPU time; past it the kernel stops the child
        uint64_t memoryBytes = 512ull << 20;      // address space; 0: no limit (a sanitizer build
                                                  // reserves terabytes of it)
        std::chrono::milliseconds wall{120'000};  // from start to verdict
        std::filesystem::path scratchRoot;        // where the child's directory is made; empty:
                                                  // the system's place for scratch files
    };

    explicit ChildVerifier(std::filesystem::path program, Limits limits);

    Verdict Verify(const RunClaim& claim) const;

private:
    std::filesystem::path program_;
    Limits limits_;
};

}  // namespace zarvik::server
