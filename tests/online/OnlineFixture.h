#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/online/HttpTransport.h"

namespace zarvik::testing {

namespace fs = std::filesystem;

// A data directory of the test's own, removed afterwards.
class OnlineTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir = fs::temp_directory_path() / ("zarvik_online_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
};

// A server in memory, behind the transport's interface: each request is answered by `answer`
// (by default a 200 with "{}") when the test lets answers through, and kept in `seen`.
class FakeTransport : public HttpTransport {
public:
    std::function<HttpResponse(const HttpRequest&)> answer;
    std::vector<HttpRequest> seen;
    bool holding = false;      // answers wait (a slow server) until it is false again
    bool networkBack = false;  // the network has come back, as the desktop's transport hears it

    void Send(HttpRequest r) override {
        seen.push_back(r);
        waiting_.push_back(std::move(r));
    }
    std::vector<HttpResponse> Take() override {
        std::vector<HttpResponse> out;
        if (holding) return out;
        while (!waiting_.empty()) {
            HttpRequest r = std::move(waiting_.front());
            waiting_.pop_front();
            HttpResponse a = answer ? answer(r) : HttpResponse{0, 200, "{}", "", -1};
            a.id = r.id;
            out.push_back(std::move(a));
        }
        return out;
    }
    size_t inFlight() const override { return waiting_.size(); }
    bool NetworkReturned() override { return std::exchange(networkBack, false); }

    // The requests seen to a path, in order ("PUT /v1/me/achievements/x").
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const auto& r : seen) {
            const size_t at = r.url.find("/v1/");
            out.push_back(r.method + " " + r.url.substr(at == std::string::npos ? 0 : at));
        }
        return out;
    }

private:
    std::deque<HttpRequest> waiting_;
};

inline HttpResponse Answer(int status, const std::string& body = "{}") {
    return HttpResponse{0, status, body, status == 0 ? "Couldn't connect to server" : "", -1};
}

}  // namespace zarvik::testing
