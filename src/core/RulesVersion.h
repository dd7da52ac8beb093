#pragma once
#include <string_view>

namespace zarvik {

// The version of the rules this build plays. A recording names it (its `rules` line), and the
// games service replays a run only under the rules it was played with: a recording of other
// rules would part from its game at the first difference and be refused as doctored.
//
// Bump it (to the next whole number) with every change that makes a recording play
// differently: a change of the levels, of a character's turn, of a card, of the score, of what a
// touch does, or of the saved file. That is every change that makes `scripts/refresh-replays.sh`
// rewrite tests/data/replays (or `scripts/refresh-boards.sh` tests/data/boards). A change only of
// looks, sounds or words keeps it.
inline constexpr std::string_view kRulesVersion = "1";

}  // namespace zarvik
