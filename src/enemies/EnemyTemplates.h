#pragma once
#include "core/BoardKinds.h"
#include "enemies/KindSetup.h"

namespace zarvik {

// The templates of the enemies' folder's kinds. Every kind that takes turns is made from its row
// of the kinds table and its own code (the KindCode its header declares): the body every
// character carries, its component, and what that component takes from its row and from the scene
// (its SetUp); a kind that takes turns without a KindCode does not build. The hole trap and the
// fog trap are made from their rows and their components.
void MakeEnemyTemplates(KindTemplates& into, const KindSetup& setup);

}  // namespace zarvik
