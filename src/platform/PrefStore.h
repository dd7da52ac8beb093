#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zarvik {

// The integer preference store (has, get, set, delete). Kept in `prefs.txt` in the data
// directory, one `Key=integer` line per key, replaced atomically on every change. A damaged file
// is kept aside as `prefs.txt.bad` and the store starts from defaults; the reason is kept in
// `warnings` for the debug log. Without a path the store lives in memory only (tests).
class PrefStore {
public:
    PrefStore() = default;
    explicit PrefStore(std::filesystem::path file, bool syncToDisk = true);

    bool HasKey(const std::string& key) const;
    int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
    void SetInt(const std::string& key, int32_t value);
    void DeleteKey(const std::string& key);
    const std::map<std::string, int32_t>& values() const { return values_; }

    // Parses the file's text; on failure returns the reason and leaves `out` untouched.
    static std::optional<std::string> Parse(const std::string& text, std::map<std::string, int32_t>& out);
    static std::string Format(const std::map<std::string, int32_t>& values);
    static bool ValidKey(const std::string& key);

    std::vector<std::string> warnings;
    const std::filesystem::path& file() const { return file_; }

private:
    void Flush();
    std::filesystem::path file_;
    bool sync_ = true;
    std::map<std::string, int32_t> values_;
};

}  // namespace zarvik
