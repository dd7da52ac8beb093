#pragma once
#include "savefile/SavedGameboard.h"

namespace zarvik {

class GameObject;

// The kind a saved board records for a board object: the row of the kinds table whose tag and
// name its object carries (the name its template gave it). Anything else is `empty`.
Objects KindOf(const GameObject& o);

}  // namespace zarvik
