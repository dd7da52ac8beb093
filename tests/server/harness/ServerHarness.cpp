/*
 * Runs the server binary as a child process, talks HTTP to it and plays bot games whose recordings
 * can be submitted. The ServerProcess constructor forks, reads the child's first output line and
 * takes the port from it; Call then opens a new connection to that port for each request. SignIn
 * yields a client whose token goes with its later requests. RecordBotRun returns a replay with its
 * result, and Submission turns both into a JSON body for a client to post. A failed start, sign-in
 * or recording throws, while other HTTP statuses go back to the caller.
 */
#include "ServerHarness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "server/RecordingCodec.h"

namespace zarvik::server::test {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

std::string ServerProcess::Program() {
    return std::string(ZARVIK_BINARY_DIR) + "/server/zarvik-server";
}

ServerProcess::ServerProcess(std::vector<std::string> args, bool httpToo, int openFiles, const std::string& logFile) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    args.insert(args.begin(), Program());
    if (httpToo) {
        args.push_back("--port");
        args.push_back("0");
    }
    pid_ = fork();
    if (pid_ == 0) {
        // Opened for appending, so a second server given the same file adds to the log instead of
        // erasing it. If the open fails, standard error stays the test's own.
        if (!logFile.empty()) {
            const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (log >= 0) dup2(log, 2);
        }
        // Set in the child, so the test process keeps its own limit; the limit survives execv.
        if (openFiles > 0) {
            const struct rlimit files { static_cast<rlim_t>(openFiles), static_cast<rlim_t>(openFiles) };
            if (setrlimit(RLIMIT_NOFILE, &files) != 0) _exit(127);
        }
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers that fork
        // copied from the test process.
        _exit(127);
    }
    // The parent must give up its write end: otherwise a child that dies early would never cause
    // an end of file, and the loop below would wait forever.
    close(out[1]);
    // The first line says where it listens (or that it verifies).
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    // Keep reading its standard output so it never blocks on a full pipe.
    std::thread([fd = out[0]] {
        char buf[512];
        while (read(fd, buf, sizeof buf) > 0) {
        }
        // Reached once the write end has closed, normally when the server exits. The descriptor
        // was captured by value, so the detached thread does not need this object to be alive.
        close(fd);
    }).detach();
    if (!httpToo) {
        if (line.find("verifying") == std::string::npos) throw std::runtime_error("verifier did not start: " + line);
        return;
    }
    auto at = line.find("127.0.0.1:");
    if (at == std::string::npos) {
        // A constructor that throws gets no destructor call, so the child has to be ended and
        // reaped here.
        Stop();
        throw std::runtime_error("zarvik-server did not start: " + line);
    }
    port_ = std::stoi(line.substr(at + 10));
}

ServerProcess::~ServerProcess() {
    Stop();
}

void ServerProcess::Kill() {
    // The guard matters beyond repeated calls: kill with a pid of -1 would signal every process
    // this user may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// Returns the server's exit code, or 128 plus the signal number if a signal ended it (SIGTERM, 15,
// gives 143). When there is no process left, as after Kill, the answer is 0. The wait has no time
// limit.
int ServerProcess::Stop() {
    if (pid_ <= 0) return 0;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Names match without regard to case, and the first match wins. A missing header and an empty one
// both give "".
std::string HttpAnswer::Header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (beast::iequals(k, name)) return v;
    return "";
}

HttpAnswer Call(int port, const std::string& method, const std::string& target, const std::string& body,
                const std::string& token, const std::vector<std::pair<std::string, std::string>>& extra) {
    net::io_context io;
    beast::tcp_stream stream(io);
    stream.connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
    stream.expires_after(std::chrono::seconds(30));
    http::request<http::string_body> req(http::string_to_verb(method), target, 11);
    req.set(http::field::host, "127.0.0.1");
    if (!token.empty()) req.set(http::field::authorization, "Bearer " + token);
    // set replaces a field of the same name, so `extra` can override the host or the
    // authorization, but not the content type where it is set below.
    for (const auto& [k, v] : extra) req.set(k, v);
    // POST and PUT come here even with an empty body, so that prepare_payload states a
    // Content-Length of 0.
    if (!body.empty() || method == "POST" || method == "PUT") {
        req.set(http::field::content_type, "application/json");
        req.body() = body;
        req.prepare_payload();
    }
    // A server that refuses a body from its headers answers before it has read it all, and closes.
    beast::error_code writeError;
    // The write error is dropped so that an early answer can still be read; if there is none, the
    // read below throws.
    http::write(stream, req, writeError);
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    parser.body_limit(64u << 20);
    http::read(stream, buffer, parser);
    auto res = parser.release();
    HttpAnswer a;
    a.status = static_cast<int>(res.result_int());
    a.raw = res.body();
    for (const auto& f : res) a.headers.emplace_back(std::string(f.name_string()), std::string(f.value()));
    // Parsing without exceptions: a body that is not JSON leaves a discarded value here, and its
    // text stays in `raw`.
    a.body = nlohmann::json::parse(a.raw, nullptr, false);
    beast::error_code ec;
    stream.socket().shutdown(net::ip::tcp::socket::shutdown_both, ec);
    return a;
}

Client Client::SignIn(int port, const std::string& device) {
    Client c;
    c.port = port;
    c.device = device;
    // The seed depends on the device name and the process, so signing in again under the same name
    // within one test process presents the same secret.
    std::mt19937_64 rng(std::hash<std::string>{}(device) ^ static_cast<uint64_t>(getpid()));
    char buf[17];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(rng()));
        c.secret += buf;
    }
    auto a = Call(port, "POST", "/v1/session", nlohmann::json{{"device", device}, {"secret", c.secret}}.dump());
    if (a.status != 200) throw std::runtime_error("sign-in failed: " + a.raw);
    c.player = a.body["player"];
    c.token = a.body["token"];
    return c;
}

// The deadline is checked after each request, so at least one is sent even with 0 seconds. When
// time runs out the last answer is returned still pending, and a status other than 200 ends the
// wait at once.
HttpAnswer Client::WaitForVerdict(const std::string& run, int seconds) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        HttpAnswer a = Get("/v1/runs/" + run);
        if (a.status != 200 || a.body.value("status", "") != "pending" || std::chrono::steady_clock::now() > until)
            return a;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string Base64Gzip(const std::string& text) {
    return RecordingCodec::Base64Encode(RecordingCodec::Gzip(text));
}

nlohmann::json RecordedRun::Submission(const std::string& board, const std::optional<std::string>& run) const {
    nlohmann::json b{{"board", board},
                     {"recordings", nlohmann::json::array({Base64Gzip(text)})},
                     {"score", score},
                     {"level", level},
                     {"frames", frames}};
    // Without a run the key is left out altogether, not sent as null.
    if (run) b["run"] = *run;
    return b;
}

RecordedRun RecordBotRun(uint64_t seed) {
    std::string dir = std::string(ZARVIK_BINARY_DIR) + "/tmp";
    // The process id and the seed keep test processes that record at the same time from sharing a
    // file.
    std::string file = dir + "/server-bot-" + std::to_string(getpid()) + "-" + std::to_string(seed) + ".replay";
    std::string cmd = std::string(ZARVIK_BINARY_DIR) + "/app/zarvik --bot --headless --games 1 --seed " +
                      std::to_string(seed) + " --record " + file;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) throw std::runtime_error("cannot run the bot");
    std::string summary;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) summary.append(buf, n);
    // The output was read to its end first, so the bot cannot be stuck on a full pipe while pclose
    // waits for it.
    if (pclose(p) != 0) throw std::runtime_error("the bot failed: " + summary);
    auto s = nlohmann::json::parse(summary);
    RecordedRun r;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(file.c_str());
    r.text = text.str();
    r.score = s["bestScore"];
    // The level is a key of this object, not a value, so it arrives as text and is converted; only
    // the first key is read.
    r.level = std::stoll(s["levelsReached"].begin().key());
    r.frames = s["frames"];
    return r;
}

}  // namespace zarvik::server::test
