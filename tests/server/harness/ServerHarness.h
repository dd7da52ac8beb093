#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zarvik::server::test {

// The real zarvik-server, started as its own process on a free loopback port (it binds port 0
// and prints the one it got), stopped when this goes.
class ServerProcess {
public:
    // `openFiles`: the most files it may open (soft and hard), when not 0. `logFile`: where its
    // standard error (its log: a line for each verdict) goes; "" the test's own.
    explicit ServerProcess(std::vector<std::string> args, bool http = true, int openFiles = 0,
                           const std::string& logFile = "");
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    int port() const { return port_; }
    int pid() const { return pid_; }
    // SIGKILL, as a machine that loses power or an operator's kill -9.
    void Kill();
    // SIGTERM and wait: the server's own stop.
    int Stop();
    static std::string Program();

private:
    int pid_ = -1;
    int port_ = 0;
};

struct HttpAnswer {
    int status = 0;
    nlohmann::json body;
    std::string raw;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string Header(const std::string& name) const;
};

// One request over a fresh connection to 127.0.0.1:port.
HttpAnswer Call(int port, const std::string& method, const std::string& target, const std::string& body = "",
                const std::string& token = "", const std::vector<std::pair<std::string, std::string>>& extra = {});

// A signed-in player of a running server.
struct Client {
    int port = 0;
    std::string device, secret, player, token;
    static Client SignIn(int port, const std::string& device);
    HttpAnswer Get(const std::string& target) const { return Call(port, "GET", target, "", token); }
    HttpAnswer Post(const std::string& target, const nlohmann::json& body) const {
        return Call(port, "POST", target, body.dump(), token);
    }
    HttpAnswer Put(const std::string& target, const nlohmann::json& body) const {
        return Call(port, "PUT", target, body.dump(), token);
    }
    // Polls a run until it is no longer pending (or the wait is over): its last status.
    HttpAnswer WaitForVerdict(const std::string& run, int seconds = 60) const;
};

// A bot game recorded by the game itself, and what it ended with.
struct RecordedRun {
    std::string text;  // the replay
    int64_t score = 0, level = 0, frames = 0;
    // The submission's body for `board` (the recordings gzipped, as base64).
    nlohmann::json Submission(const std::string& board, const std::optional<std::string>& run = {}) const;
};
RecordedRun RecordBotRun(uint64_t seed);
std::string Base64Gzip(const std::string& text);

}  // namespace zarvik::server::test
