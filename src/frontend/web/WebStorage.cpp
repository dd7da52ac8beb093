#include "frontend/web/WebStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

namespace zarvik {

namespace {

// The number the next sync to begin will have (every later write is in it or after it).
EM_JS(int, zarvik_storage_next_sync, (), { return Module.zarvikStorage.nextSync(); });
// Begins a sync when something changed and none is running; answers the number of the last
// sync that finished well.
EM_JS(int, zarvik_storage_tick, (), { return Module.zarvikStorage.tick(); });
EM_JS(int, zarvik_storage_done, (), { return Module.zarvikStorage.done; });
EM_JS(int, zarvik_storage_problem, (), { return Module.zarvikStorage.problem; });
// Why the oldest sync not yet told of failed (a string the caller frees), or none.
EM_JS(char*, zarvik_storage_failure, (), {
    var why = Module.zarvikStorage.failures.shift();
    return why === undefined ? 0 : allocateUTF8(why);
});

}  // namespace

void WebStorage::WhenStored(std::function<void()> then) {
    waiting_.push_back({zarvik_storage_next_sync(), std::move(then)});
}

void WebStorage::Frame() {
    while (char* why = zarvik_storage_failure()) {
        const std::string reason(why);
        std::free(why);
        if (onFailed) onFailed(reason);
    }
    const int done = zarvik_storage_done();
    if (!waiting_.empty()) {
        // In the order they asked: a later claim never runs before an earlier one.
        std::vector<Waiting> ready;
        std::vector<Waiting> still;
        for (auto& w : waiting_) (w.sync <= done ? ready : still).push_back(std::move(w));
        waiting_ = std::move(still);
        for (auto& w : ready) w.then();
    }
    zarvik_storage_tick();
}

int WebStorage::SyncsDone() {
    return zarvik_storage_done();
}

std::optional<std::string> WebStorage::Problem() {
    switch (zarvik_storage_problem()) {
        case 0:
            return std::nullopt;
        case 1:
            return "this browser keeps no data for the site";
        default:
            return "the saved data could not be read back";
    }
}

}  // namespace zarvik
