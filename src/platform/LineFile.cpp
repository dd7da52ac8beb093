/*
 * Reads a line-based data file and sets damaged ones aside, adding a warning for each problem.
 * Read deals with a file that cannot be read as a whole; KeepDamaged serves the caller that has
 * parsed the text and found bad lines.
 */
#include "platform/LineFile.h"

#include "platform/AtomicFile.h"

namespace zarvik {

namespace fs = std::filesystem;

LineFile::Text LineFile::Read(const fs::path& file, const std::string& what, size_t maxBytes,
                              const std::string& startsAs, std::vector<std::string>& warnings) {
    Text read;
    std::error_code ec;
    // The name itself is checked, not a link's target, so a dangling link still goes on to
    // ReadAll.
    if (!fs::exists(fs::symlink_status(file, ec))) return read;
    std::string err;
    AtomicFile::ReadFailure failure{};
    auto bytes = AtomicFile::ReadAll(file, &err, maxBytes, AtomicFile::Source::dataFile, &failure);
    if (bytes) {
        read.text = std::string(bytes->begin(), bytes->end());
    } else if (failure == AtomicFile::ReadFailure::outOfReach) {
        // The player's file stands and may well be whole: it is not ours to move or write over.
        read.readError = err;
    } else if (failure != AtomicFile::ReadFailure::missing) {
        // A file that vanished since the check above never gets here and gives no warning. If the
        // move fails, the warning says so and the caller still gets an empty result.
        auto aside = AtomicFile::MoveAside(file, ".bad");
        warnings.push_back(what + " damaged (" + err + "); kept as " +
                           (aside ? aside->string() : std::string("(could not move it)")) + ", " + startsAs);
    }
    return read;
}

bool LineFile::KeepDamaged(const fs::path& file, const std::string& what, const std::vector<std::string>& problems,
                           const std::string& kept, std::vector<std::string>& warnings) {
    constexpr size_t kMaxLines = 20;
    for (size_t i = 0; i < problems.size() && i < kMaxLines; ++i)
        warnings.push_back(what + " damaged: " + problems[i] + "; that line is dropped");
    // With 23 problems, 20 are told one by one and this line reports "3 more lines dropped"; with
    // exactly 20 it is left out.
    if (problems.size() > kMaxLines)
        warnings.push_back(what + " damaged: " + std::to_string(problems.size() - kMaxLines) + " more lines dropped");
    auto aside = AtomicFile::KeepAside(file, ".bad");
    warnings.push_back(what + " kept as " + (aside ? aside->string() : std::string("(could not keep it)")) +
                       "; the other " + kept + " are kept");
    return aside.has_value();
}

}  // namespace zarvik
