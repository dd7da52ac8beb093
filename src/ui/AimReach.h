#pragma once
#include <vector>

#include "core/Cell.h"
#include "platform/Component.h"
#include "platform/ComponentRef.h"

namespace zarvik {

// While a card is aimed, the cells its aim could still reach along the chosen direction, past the
// aimed cell up to where the card's reach, a wall, a character or the board's edge stops it, are
// marked faintly with the aim's own picture: a gun aimed at the next cell shows that it reaches
// two cells more. The prisoner's aim markers still mark the aimed cells; these only show.
class AimReach : public Component {
public:
    static constexpr float kAlpha = 0.35f;

    std::vector<ObjectRef> markers;  // enough for the longest reach on the board

    void Update() override;
    // Reads the aim once every component has taken this frame's step (a delayed call due at once).
    void Refresh();

    // The cells marked now.
    std::vector<Cell> marked() const;

private:
    // The cells past the aimed one that the aim could reach; none while no card is aimed.
    std::vector<Cell> Reachable() const;
    void Place(const std::vector<Cell>& cells);
    bool shown_ = false;
};

}  // namespace zarvik
