/*
 * Runs HTTP requests through libcurl's multi interface on one worker thread. Send puts a request
 * in queued_ and wakes the thread; Run wraps it in a Transfer, hands it to libcurl and moves the
 * finished response into answered_, where Take collects it. The mutex guards those two lists,
 * while the counter and the two flags are atomics. A request that fails also comes back, with an
 * error text, unless the transport is destroyed first.
 */
#include "frontend/curl/CurlTransport.h"

#include <curl/curl.h>

#include <charconv>
#include <memory>
#include <set>
#include <string>

#include "frontend/curl/NetworkWatch.h"

namespace zarvik {

namespace {

constexpr long kConnectSeconds = 10;
// The longest one wait lasts; socket activity, a wakeup or network news ends it sooner.
constexpr int kPollMilliseconds = 1000;

// Starts libcurl's globals once for the program, before any thread of ours uses it.
void InitCurlOnce() {
    // A function-local static is initialised once even if several threads arrive together, so
    // later transports skip the call.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

}  // namespace

// One request on its way: what it sends, and what has come back so far.
struct CurlTransport::Transfer {
    HttpRequest request;
    HttpResponse response;
    // libcurl does not copy this list, so it has to live until the easy handle is cleaned up.
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;
    ~Transfer() { curl_slist_free_all(headers); }

    // Called by libcurl for each piece of the body. Returning fewer bytes than were offered makes
    // libcurl fail the transfer, and tooLarge lets Run tell that failure from others.
    static size_t Body(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        if (t->response.body.size() + n > kMaxAnswerBytes) {
            t->tooLarge = true;
            return 0;  // ends the transfer
        }
        t->response.body.append(data, n);
        return n;
    }
    // Called once per header line. The name is compared in lower case because header names ignore
    // case. "Retry-After: 120" gives 120; the date form starts with no digit, so parsing fails and
    // retryAfterSeconds stays as it was.
    static size_t Header(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        std::string_view line(data, n);
        constexpr std::string_view kRetry = "retry-after:";
        if (line.size() > kRetry.size()) {
            std::string head(line.substr(0, kRetry.size()));
            for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (head == kRetry) {
                std::string_view v = line.substr(kRetry.size());
                while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
                int seconds = 0;
                auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
                if (ec == std::errc() && ptr != v.data() && seconds >= 0) t->response.retryAfterSeconds = seconds;
            }
        }
        return n;
    }
};

CurlTransport::CurlTransport() {
    InitCurlOnce();
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { Run(); });
}

CurlTransport::~CurlTransport() {
    // The flag is set before the wakeup so that the woken thread sees it. The join comes before
    // the cleanup because Run still removes its handles from multi_ on the way out.
    stop_ = true;
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (worker_.joinable()) worker_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlTransport::Send(HttpRequest request) {
    // Counted before it is queued: the worker could otherwise finish the request first and take
    // the unsigned counter below zero.
    ++inFlight_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queued_.push_back(std::move(request));
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

bool CurlTransport::NetworkReturned() {
    // Reading clears the flag, so several returns between two calls are reported as one.
    return networkReturned_.exchange(false);
}

std::vector<HttpResponse> CurlTransport::Take() {
    std::vector<HttpResponse> out;
    std::lock_guard<std::mutex> lock(mutex_);
    out.swap(answered_);
    return out;
}

void CurlTransport::Run() {
    auto* multi = static_cast<CURLM*>(multi_);
    // The response is stored before the count drops, so whoever sees the count fall can already
    // find the answer through Take.
    auto finish = [this](Transfer& t) {
        std::lock_guard<std::mutex> lock(mutex_);
        answered_.push_back(std::move(t.response));
        --inFlight_;
    };
    // Handles given to libcurl and not yet finished, kept so that their transfers can be freed at
    // shutdown.
    std::set<CURL*> active;
    NetworkWatch network;
    while (!stop_) {
        std::deque<HttpRequest> fresh;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Only the swap happens under the lock; setting up the requests does not hold up Send
            // or Take.
            fresh.swap(queued_);
        }
        for (HttpRequest& r : fresh) {
            auto t = std::make_unique<Transfer>();
            // The id is copied before the request is moved away, since every answer, errors
            // included, needs it.
            t->response.id = r.id;
            t->request = std::move(r);
            CURL* easy = multi ? curl_easy_init() : nullptr;
            if (!easy) {
                t->response.error = "the network library could not start a request";
                finish(*t);
                continue;
            }
            const HttpRequest& q = t->request;
            curl_easy_setopt(easy, CURLOPT_URL, q.url.c_str());
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
            // Keeps libcurl from using signals for its timeouts, which would be unsafe in a
            // program with several threads.
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
            curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(q.timeoutSeconds));
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
            if (q.method == "GET") {
                curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            } else {
                // Replaces only the method word; the body options below make libcurl send the
                // request as a POST would be sent.
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, q.method.c_str());
                // The size must be set before the body is copied; otherwise libcurl would measure
                // it as a C string and stop at the first zero byte.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(q.body.size()));
                curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, q.body.c_str());
            }
            for (const auto& [name, value] : q.headers)
                t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
            // No "Expect: 100-continue" pause before a large body.
            t->headers = curl_slist_append(t->headers, "Expect:");
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Body);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
            curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::Header);
            curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
            // Lets the completion loop and the shutdown loop get from the easy handle back to its
            // Transfer.
            curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
            if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
                t->response.error = "the network library refused a request";
                curl_easy_cleanup(easy);
                finish(*t);
                continue;
            }
            active.insert(easy);
            t.release();  // the handle's private pointer owns it now
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            CURL* easy = m->easy_handle;
            Transfer* raw = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
            std::unique_ptr<Transfer> t(raw);
            // Means that an HTTP exchange completed, whatever its status: a 404 arrives here with
            // status 404. Status 0 is left for requests that got no usable answer.
            if (m->data.result == CURLE_OK) {
                long status = 0;
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                t->response.status = static_cast<int>(status);
            } else {
                t->response.status = 0;
                // Part of a body may have arrived before the failure, and it must not pass for an
                // answer.
                t->response.body.clear();
                t->response.error = t->tooLarge ? "the answer was too large"
                                                : (t->error[0] ? t->error : curl_easy_strerror(m->data.result));
            }
            // The message m is no longer valid once its handle is removed, so its result is read
            // above. The Transfer outlives the handle, which still points to its header list and
            // error buffer.
            active.erase(easy);
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            finish(*t);
        }
        // The netlink descriptor joins libcurl's own sockets in one wait. Without one, nothing
        // extra is passed and revents stays 0.
        curl_waitfd news{network.fd(), CURL_WAIT_POLLIN, 0};
        curl_multi_poll(multi, news.fd >= 0 ? &news : nullptr, news.fd >= 0 ? 1 : 0, kPollMilliseconds, nullptr);
        if ((news.revents & CURL_WAIT_POLLIN) && network.Returned()) networkReturned_ = true;
    }
    // Stopping: whatever is still on its way is let go unanswered.
    for (CURL* easy : active) {
        Transfer* raw = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        // Freed after the handle's cleanup, as libcurl may use its buffers until then.
        delete raw;
    }
}

}  // namespace zarvik
