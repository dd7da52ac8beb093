#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace boost::asio {
class io_context;
}

namespace zarvik::server {

// A request as the API sees it: no framework types beyond this file.
struct HttpRequest {
    std::string method, target, body;
    std::string authorization, origin, address;
    std::string requestHeaders;  // Access-Control-Request-Headers, for a preflight
};

struct HttpResponse {
    int status = 200;
    std::string body;  // JSON
    std::vector<std::pair<std::string, std::string>> headers;
};

// HTTP/1.1 on Boost.Beast: keep-alive connections, each read and write under a deadline (a
// slow or idle connection is closed), headers and bodies bounded before they are read.
class HttpServer {
public:
    struct Options {
        std::string address = "127.0.0.1";
        uint16_t port = 8080;  // 0: any free port (port() tells which)
        int threads = 4;
        int headerSeconds = 15;  // waiting for a request's headers, idle keep-alive included
        int bodySeconds = 30;    // reading a body
        int writeSeconds = 30;
        size_t maxConnections = 2048;
    };
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    // How large a body the request may bring, from its method and target.
    using BodyLimit = std::function<size_t(const std::string& method, const std::string& target)>;

    HttpServer(Options options, Handler handler, BodyLimit bodyLimit);
    ~HttpServer();
    // Binds and listens; throws with the reason when the address cannot be had.
    void Start();
    uint16_t port() const { return port_; }
    // Stops accepting, closes the connections and joins the threads.
    void Stop();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
    uint16_t port_ = 0;
};

}  // namespace zarvik::server
