#pragma once
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/online/HttpTransport.h"

namespace zarvik {

// The desktop's way to the games service: libcurl's multi interface on a thread of its own, so
// a server that is down, slow or never answers costs the frame loop nothing. Send queues the
// request and wakes the thread; Take hands over what has been answered; both only hold a lock
// for as long as a list takes to swap. Redirects are not followed, only http and https are
// spoken, certificates are checked as the system's libcurl checks them, and an answer larger
// than kMaxAnswerBytes is cut off as no answer. The thread also hears when the network comes
// back (NetworkWatch).
class CurlTransport : public HttpTransport {
public:
    static constexpr size_t kMaxAnswerBytes = 16u << 20;

    CurlTransport();
    // Stops the thread; what was still on its way is dropped (the outbox sends it again).
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void Send(HttpRequest request) override;
    std::vector<HttpResponse> Take() override;
    size_t inFlight() const override { return inFlight_.load(); }
    bool NetworkReturned() override;

private:
    struct Transfer;
    void Run();

    void* multi_ = nullptr;  // the CURLM handle, the thread's alone once it runs
    std::mutex mutex_;
    std::deque<HttpRequest> queued_;
    std::vector<HttpResponse> answered_;
    std::atomic<size_t> inFlight_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> networkReturned_{false};
    std::thread worker_;
};

}  // namespace zarvik
