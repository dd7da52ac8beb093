#pragma once
#include "platform/World.h"
#include "scenes/SceneRefs.h"
#include "scenes/SceneTemplates.h"

namespace zarvik {

// The main scene is built in parts, one per subsystem: first every part adds its templates,
// then every part creates its scene objects into SceneRefs, then the scene wires them.
void AddBoardTemplates(SceneTemplates& t);
void AddCardTemplates(SceneTemplates& t);
void AddPlayerTemplates(SceneTemplates& t);
void AddEnemyTemplates(SceneTemplates& t);
void AddHazardTemplates(SceneTemplates& t);
void AddAmbienceTemplates(SceneTemplates& t);

void BuildBoardPart(World& w, SceneRefs& r);    // BoardManager, board container, floor, outer colliders
void BuildCardPart(World& w, SceneRefs& r);     // the hand (CardBoardManager) and its slots
void BuildRecordsPart(World& w, SceneRefs& r);  // ScoreManager, LeaderBoardManager
void BuildSavePart(World& w, SceneRefs& r);     // SaveManager
void BuildHudPart(World& w, SceneRefs& r);      // stats bar, tips, game-over panel, tutorial, airships
void BuildBeyondPart(World& w, SceneRefs& r);   // threat preview, run history, mis-tap guard (after the HUD)
void BuildSettingsPart(World& w, SceneRefs& r);  // the settings panel (its backdrop covers every button before it)
void BuildNoticePart(World& w, SceneRefs& r);    // the notices for the player (no button: after the settings)
// The line under the board that names what is pointed at, and the gesture hint.
void BuildTeachingPart(World& w, SceneRefs& r);
// The records panel, the menu's rows by state, and the question asked before a run is lost (over
// every button before it).
void BuildDesktopPart(World& w, SceneRefs& r);
// The intro of a first launch, over the whole menu (last: its backdrop covers every other button).
void BuildIntroPart(World& w);

// Puts the hand's slots (and the cards resting in them) on the right- or left-handed side.
void LayOutHand(World& w, bool leftHanded);

// Wiring that needs several parts (after every Build*Part).
void WireBoardPart(SceneRefs& r);
void WireHudPart(SceneRefs& r);

}  // namespace zarvik

namespace zarvik {
// The ending scene, "LastScene".
void BuildLastScene(World& w);
}  // namespace zarvik
