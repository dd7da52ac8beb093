#pragma once
#include <cstddef>
#include <vector>

#include "platform/online/HttpTransport.h"

namespace zarvik {

// The browser's way to the games service: Emscripten's fetch (an XMLHttpRequest underneath),
// whose answers come back through the browser's own event loop between two frames, so nothing
// ever waits in one. Its answers are never kept by the browser's storage nor by the site's
// service worker.
class FetchTransport : public HttpTransport {
public:
    FetchTransport() = default;
    ~FetchTransport() override;
    FetchTransport(const FetchTransport&) = delete;
    FetchTransport& operator=(const FetchTransport&) = delete;

    void Send(HttpRequest request) override;
    std::vector<HttpResponse> Take() override;
    size_t inFlight() const override { return inFlight_; }

    struct Transfer;  // one request on its way, given back by the fetch's callbacks
    void Finished(Transfer* t, HttpResponse response);

private:
    std::vector<HttpResponse> answered_;
    size_t inFlight_ = 0;
    std::vector<Transfer*> transfers_;
};

}  // namespace zarvik
