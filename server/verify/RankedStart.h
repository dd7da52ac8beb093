#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace zarvik::server {

// The preferences a ranked run may be played with: every player's run starts alike, on level 1
// of a new game, whatever else his game has seen.
//
// Required: the tutorial counted as done ("TutorialDone" 1), so the run starts on level 1.
// Allowed, at any value the game's store takes, because none of them changes play: the
// settings' switches (animation speed, screen shake, large text, high contrast, left-handed,
// threat preview, mis-tap guard, music, sound, reduced flashing), the intro and the gesture hint
// seen, the records (best score and level), the medal counts, and the daily run's mark (it
// names the run's day in the run history, nothing more). "SavedGame" 0 as older versions left
// it, and 1 only in a recording that continues the run.
// Allowed too: the endless mode ("Infinite" above 0, the player has escaped before). Levels 1 to
// 10 play the same with it; it only lets the run go on past the tenth, as the game does for
// every player who has earned it, so refusing it would keep the best players off the boards.
// Refused: every key not named here, so a preference added to the game is refused until
// someone has looked at whether it changes play.
class RankedStart {
public:
    // Why `prefs` cannot play a ranked run (its first recording, or with `continuing` a later
    // one of its chain); none when they can.
    static std::optional<std::string> PrefsProblem(const std::map<std::string, int32_t>& prefs, bool continuing);
};

}  // namespace zarvik::server
