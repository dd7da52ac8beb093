#pragma once
#include "core/BoardKinds.h"
#include "enemies/KindSetup.h"

namespace zarvik {

// The template of every kind that takes turns, made from its row of the kinds table and its own
// code (the KindCode its header declares): the body every character carries, its component, and
// what that component takes from its row and from the scene (its SetUp). A kind that takes turns
// without a KindCode does not build.
void MakeCharacterTemplates(KindTemplates& into, const KindSetup& setup);

}  // namespace zarvik
