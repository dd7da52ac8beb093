/*
 * Fills the kinds table with templates for the characters and the two traps. Characters are
 * generated at compile time from their rows and their KindCode, while each trap has a function of
 * its own that adds its component and masks. What is stored are functions that run later, when an
 * object is made.
 */
#include "enemies/EnemyTemplates.h"

#include <utility>

// Every header of this folder (made by its CMakeLists.txt): each kind's KindCode comes with it.
#include "core/Layers.h"
#include "enemies/AllKinds.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"

namespace zarvik {

namespace {

constexpr float kTrapRadius = 0.3f;
constexpr int kTrapOrder = 1;

// A trap lies on its cell: its row's tag and picture, a body the walkers' bodies meet.
void TrapBody(GameObject& o, const BoardKind& kind, int layer) {
    // The layer comes from the caller because it differs between the two traps; tag and picture
    // come from the row.
    o.tag = kind.tag;
    o.layer = layer;
    o.collider = Collider::Circle(kTrapRadius);
    o.AddComponent<SpriteRenderer>(kind.sprite, "Board", kTrapOrder);
}

Template HoleTrap() {
    return {Kind(Objects::trap).name, [](GameObject& o) {
                TrapBody(o, Kind(Objects::trap), Layers::Trap);
                auto& t = o.AddComponent<TrapController>();
                t.enemyMask = LayerSets::enemy;
                t.playerMask = LayerSets::player;
            }};
}

Template FogTrapTemplate(const KindSetup& setup) {
    return {Kind(Objects::fogTrap).name, [setup](GameObject& o) {
                TrapBody(o, Kind(Objects::fogTrap), Layers::FogTrap);
                auto& t = o.AddComponent<FogTrap>();
                t.enemyMask = LayerSets::enemy;
                t.playerMask = LayerSets::player;
                t.alliedMask = LayerSets::allied;
                // Read when a fog trap is made, not when its template is, so bloodEffect must
                // still point to a live template then.
                t.bloodEffect = *setup.bloodEffect;
            }};
}

template <Objects K>
concept HasCode = requires {
    typename KindCode<K>::type;
};

template <Objects K>
void MakeOne(KindTemplates& into, const KindSetup& setup) {
    constexpr const BoardKind& row = Kind(K);
    // The row is a compile-time constant, so for a kind that is no character the whole branch,
    // with its check for a KindCode, is dropped.
    if constexpr (row.character) {
        static_assert(HasCode<K>,
                      "a kind that takes turns declares its code in its own header: "
                      "template <> struct KindCode<Objects::...> { using type = ...; };");
        using Code = typename KindCode<K>::type;
        // Copying setup lets the template be used after MakeEnemyTemplates has returned.
        into.Of(K) = {row.name, [setup](GameObject& o) {
                          TurnCharacter::MakeBody(o, Kind(K));
                          o.AddComponent<Code>().SetUp(Kind(K), setup);
                      }};
    }
}

template <size_t... I>
void MakeAll(KindTemplates& into, const KindSetup& setup, std::index_sequence<I...>) {
    (MakeOne<static_cast<Objects>(I)>(into, setup), ...);
}

}  // namespace

void MakeEnemyTemplates(KindTemplates& into, const KindSetup& setup) {
    // Covers the values 0 to kObjectsCount - 1; a kind numbered outside that range would get no
    // template.
    MakeAll(into, setup, std::make_index_sequence<kObjectsCount>());
    // Set after the general pass, so these two entries hold the trap templates whatever that pass
    // left there.
    into.Of(Objects::trap) = HoleTrap();
    into.Of(Objects::fogTrap) = FogTrapTemplate(setup);
}

}  // namespace zarvik
