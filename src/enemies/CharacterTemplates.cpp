/*
 * Goes through the Objects values at compile time and writes a template for each one whose row is
 * marked as a character. No object is built here: each template holds the function that later does
 * it.
 */
#include "enemies/CharacterTemplates.h"

#include <utility>

// Every header of this folder (made by its CMakeLists.txt): each kind's KindCode comes with it.
#include "enemies/AllKinds.h"

namespace zarvik {

namespace {

template <Objects K>
concept HasCode = requires {
    typename KindCode<K>::type;
};

template <Objects K>
void MakeOne(KindTemplates& into, const KindSetup& setup) {
    constexpr const BoardKind& row = Kind(K);
    // Other rows generate no code, so they need no KindCode and their entry in `into` stays
    // untouched.
    if constexpr (row.character) {
        static_assert(HasCode<K>,
                      "a kind that takes turns declares its code in its own header: "
                      "template <> struct KindCode<Objects::...> { using type = ...; };");
        using Code = typename KindCode<K>::type;
        // The lambda keeps its own copy of setup, since the reference may be gone when it runs.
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

void MakeCharacterTemplates(KindTemplates& into, const KindSetup& setup) {
    MakeAll(into, setup, std::make_index_sequence<kObjectsCount>());
}

}  // namespace zarvik
