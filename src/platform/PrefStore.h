#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarvik {

// The integer preference store (has, get, set, delete). Kept in `prefs.txt` in the data
// directory, one `Key=integer` line per key, replaced atomically when a value really changes.
// A line that does not read (or a value its key cannot take) is dropped and every other line
// kept; the damaged file is kept aside as `prefs.txt.bad` and the reasons are kept in `warnings`
// for the debug log. A file that is there but cannot be read (no permission) is no damage: it is
// left as it is, `readError` says why, and the store lives in memory only, never writing over it.
// Without a path the store lives in memory only (tests).
class PrefStore {
public:
    struct Range {
        int32_t min = 0;
        int32_t max = 0;
    };
    // The values by key; a key is looked up as it is written, without a string made for it.
    using Values = std::map<std::string, int32_t, std::less<>>;

    PrefStore() = default;
    explicit PrefStore(std::filesystem::path file, bool syncToDisk = true);

    bool HasKey(std::string_view key) const;
    // An absent key reads as `fallback`, or as the default its owner registered (else 0).
    int32_t GetInt(std::string_view key, int32_t fallback) const;
    int32_t GetInt(std::string_view key) const;
    // Both return whether the file holds the store as it now stands (always, in memory).
    bool SetInt(std::string_view key, int32_t value);
    bool DeleteKey(std::string_view key);
    const Values& values() const { return values_; }
    // Moves on whenever a value comes, changes or goes, to a number no store had before: what
    // remembers something read of a store reads it again only when this moved.
    uint64_t changes() const { return changes_; }

    // Reads the file's text line by line into `out`: every line that reads is kept; returns why
    // each other line does not ("line 3 has a bad integer"), in order.
    static std::vector<std::string> Parse(const std::string& text, Values& out);
    static std::string Format(const Values& values);
    static bool ValidKey(const std::string& key);
    // The values a key can take, as its owner registered them (platform/PrefKeys.h); none for a
    // key that takes any integer or that nobody registered.
    static std::optional<Range> RangeOf(const std::string& key);

    std::vector<std::string> warnings;  // what reading the file found, for the debug log
    // Told at once of each write that fails; the store keeps its values and writes them all at
    // the next change (or the next set of an unchanged value).
    std::function<void(const std::string&)> onWriteError;
    // The last write's failure, while the file is behind the store.
    const std::optional<std::string>& writeError() const { return writeError_; }
    const std::filesystem::path& file() const { return file_; }
    // Why the file, which is there, could not be read ("cannot read DIR/prefs.txt: Permission
    // denied"); the store then holds only what is set in this run.
    const std::optional<std::string>& readError() const { return readError_; }

private:
    bool Flush();
    std::filesystem::path file_;
    bool sync_ = true;
    Values values_;
    uint64_t changes_ = NextChange();
    static uint64_t NextChange();
    std::optional<std::string> writeError_;
    std::optional<std::string> readError_;
};

}  // namespace zarvik
