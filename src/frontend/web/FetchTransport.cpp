/*
 * Sends HTTP requests through Emscripten's fetch and queues their answers until the game takes
 * them. Send puts each request in a heap-allocated Transfer that holds all the memory the fetch
 * points into. Success and failure both end in Done, which builds the response, passes it to
 * Finished if the transport still exists, and deletes the Transfer. Take then empties the queue,
 * in the order the answers came.
 */
#include "frontend/web/FetchTransport.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>

namespace zarvik {

namespace {
// A larger body is left out: the response then has its status and an empty body.
constexpr size_t kMaxAnswerBytes = 16u << 20;

// The Retry-After of an answer's headers ("Name: value\r\n" lines), when it has one.
int RetryAfter(emscripten_fetch_t* f) {
    // The length leaves out the closing zero, hence the extra byte in the buffer.
    const size_t n = emscripten_fetch_get_response_headers_length(f);
    if (n == 0 || n > 65536) return -1;
    std::string text(n + 1, '\0');
    emscripten_fetch_get_response_headers(f, text.data(), text.size());
    // Header names may come in any case, so everything is lowered before the search.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t at = text.find("retry-after:");
    if (at == std::string::npos) return -1;
    size_t p = at + 12;
    while (p < text.size() && text[p] == ' ') ++p;
    // Stays -1 when the value does not start with a number, as with an HTTP date; "retry-after:
    // 120" gives 120.
    int seconds = -1;
    std::from_chars(text.data() + p, text.data() + text.size(), seconds);
    return seconds;
}
}  // namespace

struct FetchTransport::Transfer {
    FetchTransport* owner;
    HttpRequest request;
    std::vector<std::string> headerText;  // kept while the fetch reads them
    std::vector<const char*> headers;

    static void Done(emscripten_fetch_t* f) {
        auto* t = static_cast<Transfer*>(f->userData);
        HttpResponse r;
        r.id = t->request.id;
        r.status = f->status;
        if (f->data && f->numBytes > 0 && f->numBytes <= kMaxAnswerBytes)
            r.body.assign(f->data, static_cast<size_t>(f->numBytes));
        if (r.status == 0) r.error = "no answer from the games service (offline, refused or timed out)";
        r.retryAfterSeconds = r.status ? RetryAfter(f) : -1;
        // Closing frees the fetch with its data and headers, so both are read before this.
        emscripten_fetch_close(f);
        if (t->owner) t->owner->Finished(t, std::move(r));
        delete t;
    }
};

FetchTransport::~FetchTransport() {
    // A fetch still on its way answers nobody: the transport is gone.
    for (Transfer* t : transfers_) t->owner = nullptr;
}

void FetchTransport::Send(HttpRequest request) {
    auto* t = new Transfer{this, std::move(request), {}, {}};
    for (const auto& [name, value] : t->request.headers) {
        t->headerText.push_back(name);
        t->headerText.push_back(value);
    }
    // Pointers are taken only once headerText is full: a later push_back could move the strings
    // and leave them dangling.
    for (const std::string& s : t->headerText) t->headers.push_back(s.c_str());
    t->headers.push_back(nullptr);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // The init zeroed the struct, so stopping one byte short keeps the method terminated.
    std::strncpy(attr.requestMethod, t->request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = &Transfer::Done;
    attr.onerror = &Transfer::Done;
    attr.userData = t;
    attr.timeoutMSecs = static_cast<unsigned long>(t->request.timeoutSeconds) * 1000u;
    attr.requestHeaders = t->headers.data();
    if (!t->request.body.empty()) {
        attr.requestData = t->request.body.data();
        attr.requestDataSize = t->request.body.size();
    }
    // Recorded before the fetch starts, so Finished finds the transfer whenever the callback runs.
    ++inFlight_;
    transfers_.push_back(t);
    emscripten_fetch(&attr, t->request.url.c_str());
}

void FetchTransport::Finished(Transfer* t, HttpResponse response) {
    std::erase(transfers_, t);
    --inFlight_;
    answered_.push_back(std::move(response));
}

std::vector<HttpResponse> FetchTransport::Take() {
    std::vector<HttpResponse> out;
    out.swap(answered_);
    return out;
}

}  // namespace zarvik
