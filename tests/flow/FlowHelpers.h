#pragma once
// Small lookups into the running main scene for the game-flow and interface tests.
#include <string>
#include <vector>

#include "harness/TestGame.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "scenes/GameQueries.h"

namespace zarvik {

template <class T>
T* Find(const TestGame& g, const char* objectName) {
    GameObject* o = g.world->FindByName(objectName);
    return o ? o->GetComponent<T>() : nullptr;
}

inline Button& ButtonNamed(const TestGame& g, const std::string& scriptName) {
    Button* b = GameQueries::FindButton(*g.world, scriptName);
    if (!b) throw std::runtime_error("no button " + scriptName);
    return *b;
}

inline std::vector<GameObject*> ObjectsNamed(const TestGame& g, const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* o : g.world->Objects())
        if (o->name() == name && !o->destroyRequested()) out.push_back(o);
    return out;
}

// A board of ten empty rows with the given rows laid over its bottom (the last row is row 0).
inline std::vector<std::string> Board(std::vector<std::string> bottomRows) {
    std::vector<std::string> rows(10 - bottomRows.size(), "..........");
    rows.insert(rows.end(), bottomRows.begin(), bottomRows.end());
    return rows;
}

}  // namespace zarvik
