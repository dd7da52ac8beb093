/*
 * Runs worker threads that take pending runs from the store, verify them and write the verdicts
 * back. Each worker loops through take, verify, finish and release, and sleeps when there is
 * nothing to do or something failed. The mutex guards the stop flag, the wake counter and the list
 * of runs held by this pool; verification itself runs outside it. A run without a written verdict
 * is released and can be taken again.
 */
#include "server/VerifierPool.h"

#include <algorithm>
#include <chrono>
#include <iostream>

namespace zarvik::server {

namespace {
// How often an idle worker looks for runs submitted through another server.
constexpr auto kPoll = std::chrono::milliseconds(200);
// After the database or the verifier failed: wait before the next try.
constexpr auto kBackOff = std::chrono::seconds(1);
}  // namespace

VerifierPool::VerifierPool(Store& store, Verify verify, int workers)
    : store_(store), verify_(std::move(verify)), workers_(workers) {}

VerifierPool::~VerifierPool() {
    Stop();
}

void VerifierPool::Start() {
    // A count of 0 starts no thread.
    for (int i = 0; i < workers_; ++i) threads_.emplace_back([this] { Work(); });
}

void VerifierPool::Wake() {
    std::lock_guard lock(mutex_);
    ++wakes_;
    wake_.notify_all();
}

void VerifierPool::Stop() {
    {
        // Set under the lock so that a worker between its test and its sleep cannot miss the
        // notification.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
    threads_.clear();
}

std::unique_ptr<Store::Claim> VerifierPool::Take() {
    // The lock is held across the store call, so two workers cannot ask with the same list of held
    // runs.
    std::lock_guard lock(mutex_);
    auto claim = store_.TakePending(taken_);
    if (claim) taken_.push_back(claim->run().id);
    return claim;
}

void VerifierPool::Release(const std::string& run) {
    std::lock_guard lock(mutex_);
    taken_.erase(std::remove(taken_.begin(), taken_.end(), run), taken_.end());
}

void VerifierPool::Work() {
    for (;;) {
        uint64_t seen;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            // Read before Take. A Wake that comes after an empty Take but before the wait changes
            // the counter, so the wait below ends at once instead of losing it.
            seen = wakes_;
        }
        std::unique_ptr<Store::Claim> claim;
        bool failed = false;
        try {
            claim = Take();
        } catch (const DbError& e) {
            std::cerr << "zarvik-server: cannot take a pending run: " << e.what() << "\n";
            failed = true;
        }
        if (!claim) {
            std::unique_lock lock(mutex_);
            // After a failure new wakes are ignored, or a stream of submissions would cut the
            // back-off short; only stopping ends it early.
            wake_.wait_for(lock, failed ? std::chrono::duration_cast<std::chrono::milliseconds>(kBackOff) : kPoll,
                           [&] { return stopping_ || (!failed && wakes_ != seen); });
            continue;
        }
        // A copy, because the id is still needed after the claim is gone.
        const PendingRun run = claim->run();
        std::optional<VerificationResult> result;
        try {
            result = verify_(run);
        } catch (const std::exception& e) {
            std::cerr << "zarvik-server: run " << run.id << " could not be verified: " << e.what() << "\n";
        }
        // No result means the verifier threw or could not decide. Finish returning false gives no
        // verdict to count or log, and no back-off either.
        bool backOff = !result;
        if (result) {
            try {
                if (store_.Finish(*claim, *result)) {
                    ++verdicts_;
                    if (result->verified)
                        std::cerr << "zarvik-server: run " << run.id << " verified: score " << result->score
                                  << ", level " << result->level << ", " << result->turnCycles << " turn cycles\n";
                    else
                        std::cerr << "zarvik-server: run " << run.id << " rejected: " << result->reason << " ("
                                  << result->detail << ")\n";
                }
            } catch (const DbError& e) {
                std::cerr << "zarvik-server: the verdict of run " << run.id
                          << " was not written (it stays pending): " << e.what() << "\n";
                backOff = true;
            }
        }
        // The claim goes before the id leaves the list, so this pool does not ask for the run
        // again while still holding it.
        claim.reset();  // PostgreSQL: the row's lock goes with its transaction
        Release(run.id);
        if (backOff) {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, kBackOff, [&] { return stopping_; });
        }
    }
}

}  // namespace zarvik::server
