#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/storage/Store.h"

namespace zarvik::server {

// Workers that take the pending runs, oldest first, verify each and write the verdict. A run is
// taken under the store's claim (PostgreSQL: its row locked, so verifiers on other machines
// skip it; SQLite: this process's own list), and its verdict is written once; a run whose
// verification was cut off (the process killed, the database gone) is still pending and is
// taken again.
class VerifierPool {
public:
    // Verifies one run: the result, or nothing when nothing could be decided (try again later).
    using Verify = std::function<std::optional<VerificationResult>(const PendingRun&)>;
    VerifierPool(Store& store, Verify verify, int workers);
    ~VerifierPool();
    void Start();
    // A run was submitted: a waiting worker looks at once instead of at its next poll.
    void Wake();
    // Lets the runs under way finish, then joins the workers.
    void Stop();
    int64_t verdicts() const { return verdicts_; }

private:
    void Work();
    std::unique_ptr<Store::Claim> Take();
    void Release(const std::string& run);

    Store& store_;
    Verify verify_;
    int workers_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::string> taken_;
    bool stopping_ = false;
    uint64_t wakes_ = 0;
    std::atomic<int64_t> verdicts_{0};
};

}  // namespace zarvik::server
