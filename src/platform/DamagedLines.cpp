/*
 * Turns the problems found in a data file into warnings and has the file kept aside before the
 * caller writes over it.
 */
#include "platform/DamagedLines.h"

#include "platform/AtomicFile.h"

namespace zarvik {

bool KeepDamagedLines(const std::filesystem::path& file, const std::string& what,
                      const std::vector<std::string>& problems, const std::string& kept,
                      std::vector<std::string>& warnings) {
    constexpr size_t kMaxLines = 20;
    for (size_t i = 0; i < problems.size() && i < kMaxLines; ++i)
        warnings.push_back(what + " damaged: " + problems[i] + "; that line is dropped");
    // With 23 problems, 20 get a warning each and this one counts the other 3.
    if (problems.size() > kMaxLines)
        warnings.push_back(what + " damaged: " + std::to_string(problems.size() - kMaxLines) + " more lines dropped");
    // Comes before the caller's rewrite, which would otherwise replace the damaged lines for good.
    auto aside = AtomicFile::KeepAside(file, ".bad");
    warnings.push_back(what + " kept as " + (aside ? aside->string() : std::string("(could not keep it)")) +
                       "; the other " + kept + " are kept");
    return aside.has_value();
}

}  // namespace zarvik
