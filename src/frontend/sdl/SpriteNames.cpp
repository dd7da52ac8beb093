#include "frontend/sdl/SpriteNames.h"

#include <algorithm>

#include "core/BoardKinds.h"
#include "core/CardTable.h"

namespace zarvik {

const std::vector<std::string>& SpriteNames::All() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {
            // Board.
            "floor", "wall", "wall_black", "wall_top_single", "wall_top_full", "tv_monitor", "tv_door", "tv_screen",
            "caption_supplies", "caption_exit", "oil", "oil_stain",
            // The prisoner and what he wears.
            "prisoner", "invisible_tovel", "eye_card_fog",
            // Aim markers beside the cards' own.
            "cursor_jump", "cursor_fire", "cursor_hit", "jump_marker", "enemy_cursor", "threat_attack", "threat_move",
            // Cards.
            "card_back_weapon", "card_back_eye", "hand_slot", "hand_slot_selected",
            // Hazards and effects.
            "bomb", "mine", "blast", "blast_hit", "trap", "fog_trap", "effect_blood", "effect_hit", "effect_trap_place",
            // Stats bar.
            "stats_bar", "heart_on", "heart_off", "shield_on", "shield_off", "tips_panel", "tutorial_banner",
            // Screens.
            "gameover_panel", "gameover_prisoner", "gameover_died", "title_prisoner", "title_died", "subtitle_stamina",
            "subtitle_govern", "button_start_l", "button_start_r", "button_continue_l", "button_continue_r", "zeppelin",
            "intro", "ending_background", "ending_bomb", "menu_panel", "logo", "icon",
            // The history panel.
            "history_shade", "history_panel", "history_plot", "history_bar", "history_bar_daily",
            // Teaching: the gesture hint's finger and the cell in front of the open door.
            "hint_finger", "door_front",
            // Labels over the board where a blow lands, and the badges under a card's numbers.
            "label_plate", "digit_badge"};
        for (int d = 0; d <= 9; ++d) n.push_back("digit_" + std::to_string(d));
        auto add = [&n](const char* sprite) {
            if (*sprite && std::find(n.begin(), n.end(), sprite) == n.end()) n.push_back(sprite);
        };
        // Every kind's picture on the board: the guards and friends, and a new kind's too.
        for (const BoardKind& k : kBoardKinds) add(k.sprite);
        // Every card's face, its aim markers' picture and the weapon he holds, a new card's too.
        for (const CardKind& k : kCards) {
            add(k.face);
            add(k.cursor);
            add(k.held);
        }
        return n;
    }();
    return names;
}

}  // namespace zarvik
