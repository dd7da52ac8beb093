#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace zarvik::server {

// zarvik-server's command line. Names and meanings are read by tools outside the project: add,
// never rename.
struct ServerOptions {
    std::string db;                    // sqlite:PATH or postgresql://...; default: sqlite: in the data directory
    std::string dataDir;               // where the default SQLite file and scratch directories live
    std::string listen = "127.0.0.1";  // loopback unless told otherwise: a proxy in front serves the world
    int port = 8080;
    int threads = 4;
    int timeoutSeconds = 15;  // waiting for a request's headers (the body and the answer get twice that)
    int workers = -1;         // verification workers; -1: one a core
    bool verifier = false;    // verify only, no HTTP (PostgreSQL)
    std::string secretFile;
    std::string origin;
    double graceHours = 24;
    double addressRate = 20, addressBurst = 60, tokenRate = 10, tokenBurst = 30;
    int verifyCpuSeconds = 120, verifyWallSeconds = 300;
#if defined(__SANITIZE_ADDRESS__)
    int64_t verifyMemoryMiB = 0;  // a sanitizer build reserves terabytes of address space
#else
    int64_t verifyMemoryMiB = 1024;
#endif
    std::optional<std::string> hideRun, banPlayer, reverifyBoard;
    bool verifyChild = false;  // the verifier's child process (hidden: ChildVerifier starts it)

    // Parses argv; on --help, --version or a bad option prints what it must and sets `exitCode`.
    static ServerOptions Parse(int argc, char** argv, std::optional<int>& exitCode);
    static const char* Usage();
};

}  // namespace zarvik::server
