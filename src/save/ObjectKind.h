#pragma once
#include "save/SavedGameboard.h"

namespace zarvik {

class GameObject;

// The kind a saved board records for a board object, told by its tag and, for walls, cards and
// enemies, by the component it carries. Anything the save does not know is `empty`.
Objects KindOf(const GameObject& o);

}  // namespace zarvik
