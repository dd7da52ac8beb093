#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zarvik {

// A data file of lines that a store reads whole at launch (the preferences, the games service's
// records), each line on its own: a line that does not read costs only itself. Both stores go
// through the same steps, told the same way in their `warnings` for the debug log.
class LineFile {
public:
    struct Text {
        std::optional<std::string> text;       // the file's text; none: nothing to read
        std::optional<std::string> readError;  // the file is there but out of reach: left as it is
    };
    // The text of `file`. Nothing when it is missing; nothing and `readError` when it is there but
    // cannot be read (no permission); nothing when it does not read at all (a pipe, more than
    // `maxBytes`): it goes aside whole as `<file>.bad` and the store starts as `startsAs` says.
    // `what` names the file ("Preference file").
    static Text Read(const std::filesystem::path& file, const std::string& what, size_t maxBytes,
                     const std::string& startsAs, std::vector<std::string>& warnings);

    // Some lines did not read (`problems`, one reason a line): each is told (up to a point: a
    // file of garbage is not worth a thousand lines), and the file as it was is kept beside the
    // store's own as `<file>.bad` (or `.bad.N`), under a second name where the file system has
    // them. Returns whether it was kept: the caller then writes its own at once with every line
    // that read (`kept`, "5 keys"), so a launch that changes nothing does not find the damage again.
    static bool KeepDamaged(const std::filesystem::path& file, const std::string& what,
                            const std::vector<std::string>& problems, const std::string& kept,
                            std::vector<std::string>& warnings);
};

}  // namespace zarvik
