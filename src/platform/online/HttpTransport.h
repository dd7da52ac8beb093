#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zarvik {

// One request to the games service's server.
struct HttpRequest {
    uint64_t id = 0;     // the caller's, given back with the answer
    std::string method;  // "GET", "POST", "PUT"
    std::string url;     // absolute: the service's address and the path
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int timeoutSeconds = 20;  // the whole exchange; past it the request has no answer
};

// What came back. A request that got no answer at all (no network, refused, timed out) has
// status 0 and `error` says why in the transport's words.
struct HttpResponse {
    uint64_t id = 0;
    int status = 0;
    std::string body;
    std::string error;
    int retryAfterSeconds = -1;  // the server's Retry-After, when it gave one
};

// Carries requests to a server and their answers back, without ever making the frame loop
// wait: Send hands a request over and returns at once, Take gives the answers that have come
// since the last call (never waiting for one). Answers may come in any order; each request
// gets exactly one. The desktop's runs on a thread of its own, the browser's on its fetch.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual void Send(HttpRequest request) = 0;
    virtual std::vector<HttpResponse> Take() = 0;
    // Requests sent and not yet answered.
    virtual size_t inFlight() const = 0;
    // Whether the network has come back (a link up, an address added) since the last call; a
    // transport that cannot tell never says so.
    virtual bool NetworkReturned() { return false; }
};

}  // namespace zarvik
