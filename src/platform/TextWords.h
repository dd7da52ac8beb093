#pragma once
#include <string_view>
#include <vector>

namespace zarvik {

// The words of one line of the game's text files (replays, pictures, the contrast look): split at
// spaces and tabs, a carriage return counting as a space, so a file saved with Windows line ends
// reads the same. The views point into `line`.
std::vector<std::string_view> SplitWords(std::string_view line);

}  // namespace zarvik
