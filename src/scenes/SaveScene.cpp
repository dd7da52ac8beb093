#include "core/Layers.h"
#include "save/SaveManager.h"
#include "scenes/SceneParts.h"

namespace zarvik {

void BuildSavePart(World& w, SceneRefs& r) {
    GameObject& o = w.CreateObject("SaveManager");
    // Switched off while its layer sets are set, as the scene editor holds them, then woken.
    o.SetActive(false);
    SaveManager& save = o.AddComponent<SaveManager>();
    save.charactersLayer = LayerSets::characters;
    save.worldLayer = LayerSets::world;
    o.SetActive(true);
    r.saveManager = &o;
}

}  // namespace zarvik
