#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace zarvik {

class World;

// The JSON dump of a running game that scripts, tests and tools read. Keys are only ever added,
// never renamed: level, score, lifes, stamina, shield, invisible, holdPlayer, gameStart,
// gamePaused, infinite, frame, activeCharacter, hand, actionCard, objects, cycle, doorOpen,
// turnList, turnIndex, log, screen, ending, subtitle, tutorialStep, records, medals; and only while
// they show: historyPanel (the history panel open) and threatMarks (the preview's cells while aiming).
class GameDump {
public:
    static nlohmann::ordered_json Make(const World& world);
    static std::string Text(const World& world);  // pretty-printed, with a trailing newline
};

}  // namespace zarvik
