#pragma once
#include "core/BoardKinds.h"
#include "platform/Template.h"

namespace zarvik {

// What the scene gives the bomb's and the mine's templates: their flight's speed and the effect
// where a blast strikes a character. The effect is read when a blast is made.
struct HazardSetup {
    float speed = 0;                         // cells per second in flight
    const Template* gunExplosion = nullptr;  // where a blast takes a character
};

// The lit bomb's and the mine's templates, from their rows of the kinds table and their code, and
// the bomb's blast (kept in `bombBlast`, which the bomb reads when it goes off). A mine's blast is
// its own: it leaves the prisoner it has already hit, and the mine.
void MakeHazardTemplates(KindTemplates& into, Template& bombBlast, const HazardSetup& setup);

}  // namespace zarvik
