#include "platform/sdl/SpriteNames.h"

#include <algorithm>

#include "core/BoardKinds.h"

namespace zarvik {

const std::vector<std::string>& SpriteNames::All() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {
            // Board.
            "floor", "wall", "wall_black", "wall_top_single", "wall_top_full", "tv_monitor", "tv_door", "tv_screen",
            "caption_supplies", "caption_exit", "oil", "oil_stain",
            // The prisoner and what he holds.
            "prisoner", "weapon_knife", "weapon_baton", "weapon_gun", "weapon_shotgun", "weapon_rifle", "weapon_mine",
            "weapon_bomb", "invisible_tovel", "eye_card_fog",
            // Aim markers.
            "cursor_walk", "cursor_guns", "cursor_bomb", "cursor_syringe", "cursor_potion", "cursor_cam",
            "cursor_heart", "cursor_shovel", "cursor_knife", "cursor_baton", "cursor_mine", "cursor_shield",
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
        for (const char* subject : {"knife", "baton", "gun", "shotgun", "rifle", "mine", "bomb", "cam", "heart",
                                    "potion", "shield", "syringe", "shovel", "shoes"})
            n.push_back(std::string("card_face_") + subject);
        for (int d = 0; d <= 9; ++d) n.push_back("digit_" + std::to_string(d));
        // Every kind's picture on the board: the guards and friends, and a new kind's too.
        for (const BoardKind& k : kBoardKinds)
            if (*k.sprite && std::find(n.begin(), n.end(), k.sprite) == n.end()) n.push_back(k.sprite);
        return n;
    }();
    return names;
}

}  // namespace zarvik
