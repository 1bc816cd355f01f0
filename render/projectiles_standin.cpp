// Minimal player missile slots, guidance and projectile drawers until the weapons are
// built: the slots stay free, a steered missile keeps its course and nothing is drawn.
#include "render/render_services.h"
#include "render/standin_log.h"

PlayerMissileSlot player_missile_slots;

void steer_player_missile(int32_t slot) { note_standin_call("steer_player_missile", slot); }

void update_and_draw_projectiles() { note_standin_call("update_and_draw_projectiles", 0); }

void draw_replay_weapons_and_effects() { note_standin_call("draw_replay_weapons_and_effects", 0); }
