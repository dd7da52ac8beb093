#pragma once
#include "platform/Component.h"
#include "platform/ComponentRef.h"
#include "platform/Vec.h"

namespace zarvik {

// The tips board: a panel of card explanations that the player scrolls up and down with one
// finger while it is open. The panel follows the finger's vertical travel exactly and never
// leaves the range yMin..yMax of its height relative to its parent.
class TipsBoardController : public Component {
  public:
    ObjectRef tipsTransform;  // the panel that scrolls; its lines are its children
    float yMin = 0;
    float yMax = 0;

    void Update() override;
    void CheckInput();

    // The panel's height relative to its parent.
    float PanelHeight() const;

  private:
    // Places the panel at (0, h) relative to its parent; its lines go with it.
    void PlacePanel(float h);

    Vec2 startPos{};      // world point where the current touch began
    Vec2 deltaPos{};      // start point minus the current point of the touch
    Vec2 tipsStartPos{};  // the panel's local position when the touch began
};

}  // namespace zarvik
