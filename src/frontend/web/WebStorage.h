#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zarvik {

// The data directory in the browser's lasting storage (IndexedDB, through Emscripten's IDBFS).
// The page mounts it and reads it back before the game starts (web/zarvik-pre.js). Writes land
// in memory at once and reach the storage later, a whole sync at a time: after each frame
// whatever changed is handed over, and what waited for the storage (a save's claim) runs once a
// sync that began after it asked has finished. A sync the storage refuses or gives up (a full
// storage) fails, is told, and is tried again later.
class WebStorage {
public:
    static constexpr const char* kDataDir = "/data";

    // What Services::whenStored does in the browser.
    void WhenStored(std::function<void()> then);
    // Told, with the reason, of each sync the storage did not take (a full storage aborts it).
    std::function<void(const std::string& reason)> onFailed;
    // After each frame: runs what the storage now has, then hands over what changed.
    void Frame();
    // How many syncs have finished, for the page's tests.
    static int SyncsDone();
    // Why nothing reaches lasting storage in this page (the browser keeps none for the site, or
    // what it keeps could not be read back and is left as it is); nothing when all is well.
    static std::optional<std::string> Problem();

private:
    struct Waiting {
        int sync;  // the sync that must finish first
        std::function<void()> then;
    };
    std::vector<Waiting> waiting_;
};

}  // namespace zarvik
