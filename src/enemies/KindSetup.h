#pragma once
#include "core/BoardKinds.h"
#include "platform/Template.h"

namespace zarvik {

// What the scene gives the template of every kind that takes turns, beyond the kind's row: the
// values and the other templates a scene editor would set on it. The templates are read when a
// character is made, so the scene may fill them in any order.
struct KindSetup {
    float speed = 0;                        // walking speed, cells per second
    const KindTemplates* kinds = nullptr;   // what a kind makes: the bomber's bomb, a layer's mine or trap
    const Template* hitEffect = nullptr;    // where the bat or an ally strikes
    const Template* bloodEffect = nullptr;  // where a fog trap strikes
    const Template* placeEffect = nullptr;  // where the trap layer digs its trap
};

}  // namespace zarvik
