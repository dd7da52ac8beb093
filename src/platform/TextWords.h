#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zarvik {

// The words of one line of the game's text files (replays, pictures, the contrast look): split at
// spaces and tabs, a carriage return counting as a space, so a file saved with Windows line ends
// reads the same. The views point into `line`.
std::vector<std::string_view> SplitWords(std::string_view line);

// The lines of a small text file (pictures, the contrast look), each without its line end and
// trailing blanks; empty lines at the end are left out. The views point into `text`.
std::vector<std::string_view> SplitLines(std::string_view text);

// The text in capitals (ASCII letters; the game's own words are ASCII).
std::string UpperCase(std::string_view text);

}  // namespace zarvik
