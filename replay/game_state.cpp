/*
 * Captures the whole game state into a fixed-layout byte block and puts it back, along with a
 * second set of words kept as raw memory and two 320 by 240 screen images. GAME_STATE_FIELDS lists
 * the block's fields in order. write_game_state_fields and read_game_state_fields walk that list
 * and pack each element little-endian without storing any offsets, so a field's position is the
 * sum of the widths of every entry before it. save_game_state takes both pages, the block and the
 * BESIDE_FIELDS words. restore_game_state reads back the block and those words but not the pages,
 * which show_saved_page draws on request.
 */
#include "replay/game_state.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "core/ai_aircraft.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/damage_flags.h"
#include "core/flight_checks.h"
#include "core/flight_loop.h"
#include "core/flight_model.h"
#include "core/instructor_state.h"
#include "core/joystick_axes.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/radio.h"
#include "core/sound_logic.h"
#include "core/system.h"
#include "core/threat_state.h"
#include "core/threats.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "frontend/main_menu.h"
#include "frontend/menu_screens.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "render/camera_math.h"
#include "render/camera_state.h"
#include "render/palette_effects.h"
#include "render/projection.h"
#include "render/trail_puffs.h"
#include "render/view_tables.h"
#include "render/world_cells.h"
#include "replay/flight_recorder.h"
#include "sound/slots.h"

// Static storage, so before any save it holds zeros, and restore_game_state would then write zeros
// into every field.
uint8_t saved_game_state[GAME_STATE_BYTES];
// Filled from display page 2 by save_game_state.
uint8_t saved_page_2[SAVED_PAGE_BYTES];
// Filled from whichever page was the visual page when the state was saved.
uint8_t saved_shown_page[SAVED_PAGE_BYTES];

namespace {

// A single value.
template <class T>
constexpr GameStateField one(const char* name, T& value)
{
    // One element of sizeof(T) bytes; its stride and its field width are the same size.
    return {name, &value, sizeof(T), 1, sizeof(T), sizeof(T)};
}
// An array of values lying next to each other.
template <class T, size_t N>
constexpr GameStateField all(const char* name, T (&values)[N])
{
    // All N elements in a row; for example, an int16 array of 16 becomes a 32-byte field.
    return {name, values, sizeof(T), N, sizeof(T), static_cast<uint32_t>(sizeof(T) * N)};
}
// The first `count` values of an array, in a field of `bytes` bytes.
template <class T>
constexpr GameStateField first(const char* name, T* values, uint32_t count, uint32_t bytes)
{
    // Only count elements are converted. The rest of the bytes-wide field is written as zeros and
    // skipped on reading, so the field keeps a fixed width whatever count is.
    return {name, values, sizeof(T), count, sizeof(T), bytes};
}
// One member of each record of an array of records.
template <class T>
constexpr GameStateField each(const char* name, T* first_member, uint32_t count, uint32_t record_bytes)
{
    // The stride is the record size while the field packs the members tightly. For example, each
    // GroundThreat's kind is read THREAT_BYTES apart and written as MAX_GROUND_THREATS consecutive
    // values. raw below treats any bytes as 1-byte elements, and none reserves a zero-filled
    // width, 4 bytes by default, that is never read back.
    return {name, first_member, sizeof(T), count, record_bytes, static_cast<uint32_t>(sizeof(T) * count)};
}
// Bytes taken as they lie in memory.
constexpr GameStateField raw(const char* name, void* bytes, uint32_t size) { return {name, bytes, 1, size, 1, size}; }
// A word (or words) that nothing keeps.
constexpr GameStateField none(const char* name, uint32_t bytes = 4) { return {name, nullptr, 1, 0, 1, bytes}; }

// Lists the entries for one computer-flown aircraft in layout order, including one reserved word.
// The table repeats it for aircraft 0 to 4, so every block has the same width, and any change to
// it moves every later field five times over.
#define QZ_AI_BLOCK(k)                                                                                                 \
    one("ai active", ai_aircraft[k].active), one("ai afterburner", ai_aircraft[k].afterburner),                        \
        one("ai throttle", ai_aircraft[k].throttle), one("ai low", ai_aircraft[k].low),                                \
        one("ai hit tick", ai_aircraft[k].hit_tick), one("ai x", ai_aircraft[k].x), one("ai y", ai_aircraft[k].y),     \
        one("ai z", ai_aircraft[k].z), one("ai distance", ai_aircraft[k].distance),                                    \
        one("ai pitch", ai_aircraft[k].pitch), one("ai roll", ai_aircraft[k].roll),                                    \
        one("ai heading", ai_aircraft[k].heading), one("ai speed", ai_aircraft[k].speed),                              \
        one("ai damage state", ai_aircraft[k].damage_state), one("ai target", ai_aircraft[k].target),                  \
        one("ai attack leg", ai_aircraft[k].attack_leg),                                                               \
        one("ai ground missiles", ai_aircraft[k].carries_ground_missiles),                                             \
        one("ai target object", ai_aircraft[k].target_object), one("ai lateral accel", ai_aircraft[k].lateral_accel),  \
        one("ai vertical accel", ai_aircraft[k].vertical_accel),                                                       \
        one("ai lateral accel smoothed", ai_aircraft[k].lateral_accel_smoothed),                                       \
        one("ai vertical accel smoothed", ai_aircraft[k].vertical_accel_smoothed),                                     \
        one("ai roll rate", ai_aircraft[k].roll_rate), one("ai roll rate command", ai_aircraft[k].roll_rate_command),  \
        one("ai yaw term a", ai_aircraft[k].yaw_term_a), one("ai yaw term b", ai_aircraft[k].yaw_term_b),              \
        one("ai vertical path term", ai_aircraft[k].vertical_path_term),                                               \
        one("ai fine speed", ai_aircraft[k].fine_speed), one("ai fine x", ai_aircraft[k].fine_x),                      \
        one("ai fine y", ai_aircraft[k].fine_y), one("ai fine z", ai_aircraft[k].fine_z),                              \
        one("ai sin pitch", ai_aircraft[k].sin_pitch), one("ai sin roll", ai_aircraft[k].sin_roll),                    \
        one("ai sin heading", ai_aircraft[k].sin_heading), one("ai cos pitch", ai_aircraft[k].cos_pitch),              \
        one("ai cos roll", ai_aircraft[k].cos_roll), one("ai cos heading", ai_aircraft[k].cos_heading),                \
        none("ai unused word"), one("ai missile target", ai_aircraft[k].missile.target),                               \
        one("ai missile launch tick", ai_aircraft[k].missile.launch_tick),                                             \
        one("ai missile pitch", ai_aircraft[k].missile.pitch),                                                         \
        one("ai missile heading", ai_aircraft[k].missile.heading), one("ai missile x", ai_aircraft[k].missile.x),      \
        one("ai missile y", ai_aircraft[k].missile.y), one("ai missile z", ai_aircraft[k].missile.z),                  \
        one("ai missile target x", ai_aircraft[k].missile.target_x),                                                   \
        one("ai missile target y", ai_aircraft[k].missile.target_y),                                                   \
        one("ai missile target z", ai_aircraft[k].missile.target_z),                                                   \
        one("ai missile distance", ai_aircraft[k].missile.launch_distance),                                            \
        one("ai missile min range", ai_aircraft[k].missile.min_range),                                                 \
        one("ai missile max range", ai_aircraft[k].missile.max_range),                                                 \
        one("ai missile speed", ai_aircraft[k].missile.speed),                                                         \
        one("ai missile max speed", ai_aircraft[k].missile.max_speed),                                                 \
        one("ai missile target cell", ai_aircraft[k].missile.target_cell),                                             \
        one("ai missile target object", ai_aircraft[k].missile.target_object),                                         \
        one("ai missile hit chance", ai_aircraft[k].missile.hit_chance),                                               \
        one("ai missile active", ai_aircraft[k].missile.guided), one("ai missile kind", ai_aircraft[k].missile.kind)

// Stride for the each() entries that step through ground_threats.
constexpr uint32_t THREAT_BYTES = sizeof(GroundThreat);

// Fields are copied element by element through their low-order bytes first.
static_assert(std::endian::native == std::endian::little);

}   // namespace

// Table order is byte order, and each section comment gives its running offset. For example, the
// 36 config settings start at 74,749 and take four bytes each, 144 in all, so the stick's rates
// start at 74,893. Those two words take 8 bytes and the 13 settings after them take 52, reaching
// 74,953. Adding, removing or resizing any entry shifts every later offset, including the five
// aircraft blocks after 85,890, so the section offsets and GAME_STATE_BYTES must change with it.
const GameStateField GAME_STATE_FIELDS[] = {
    // 0: the world map; 65,025: the trail puffs; 73,733: the palette.
    all("world_map", world_map),
    one("trail puff next index", trail_puff_ring.next_index),
    all("trail puff birth ticks", trail_puff_ring.birth_tick),
    all("trail puff colours", trail_puff_ring.colour),
    all("trail puff x", trail_puff_ring.x),
    all("trail puff y", trail_puff_ring.y),
    all("trail puff z", trail_puff_ring.z),
    all("game_palette", game_palette),
    none("unused word"),
    none("enemy fighter drawer flag"),
    // 74,509: the camera.
    one("camera right x q10", view_camera.right_q10[0]),
    one("camera right y q10", view_camera.right_q10[1]),
    one("camera right z q10", view_camera.right_q10[2]),
    one("camera down x q10", view_camera.down_q10[0]),
    one("camera down y q10", view_camera.down_q10[1]),
    one("camera down z q10", view_camera.down_q10[2]),
    one("camera forward x q10", view_camera.forward_q10[0]),
    one("camera forward y q10", view_camera.forward_q10[1]),
    one("camera forward z q10", view_camera.forward_q10[2]),
    one("camera right x", view_camera.right[0]),
    one("camera right y", view_camera.right[1]),
    one("camera right z", view_camera.right[2]),
    one("camera down x", view_camera.down[0]),
    one("camera down y", view_camera.down[1]),
    one("camera down z", view_camera.down[2]),
    one("camera forward x", view_camera.forward[0]),
    one("camera forward y", view_camera.forward[1]),
    one("camera forward z", view_camera.forward[2]),
    one("camera x", view_camera.x),
    one("camera y", view_camera.y),
    one("camera z", view_camera.z),
    one("camera sin pitch", view_camera.sin_pitch),
    one("camera cos pitch", view_camera.cos_pitch),
    one("camera sin roll", view_camera.sin_roll),
    one("camera cos roll", view_camera.cos_roll),
    one("camera sin heading", view_camera.sin_heading),
    one("camera cos heading", view_camera.cos_heading),
    none("model rotation scratch"),
    none("model rotation scratch"),
    none("model rotation scratch"),
    none("model rotation scratch"),
    none("model rotation scratch"),
    none("model rotation scratch"),
    none("model rotation scratch"),
    none("model rotation scratch"),
    none("model rotation scratch"),
    one("attitude scratch right x", attitude_scratch.matrix.right[0]),
    one("attitude scratch right y", attitude_scratch.matrix.right[1]),
    one("attitude scratch right z", attitude_scratch.matrix.right[2]),
    one("attitude scratch down x", attitude_scratch.matrix.down[0]),
    one("attitude scratch down y", attitude_scratch.matrix.down[1]),
    one("attitude scratch down z", attitude_scratch.matrix.down[2]),
    one("attitude scratch forward x", attitude_scratch.matrix.forward[0]),
    one("attitude scratch forward y", attitude_scratch.matrix.forward[1]),
    one("attitude scratch forward z", attitude_scratch.matrix.forward[2]),
    none("unused word"),
    none("unused word"),
    none("unused word"),
    none("unused word"),
    none("unused word"),
    none("unused word"),
    none("unused word"),
    none("unused word"),
    none("unused word"),
    none("trigonometric scratch"),
    none("trigonometric scratch"),
    none("trigonometric scratch"),
    none("trigonometric scratch"),
    none("cockpit view scratch"),
    none("cockpit view scratch"),
    // 74,749: the settings 1 to 36 of config.dat, in file order.
    one("stick_type", stick_type),
    one("throttle_mode", throttle_mode),
    one("rudder_on_joystick2", rudder_on_joystick2),
    one("stick_x_min", stick_x_min),
    one("stick_x_centre", stick_x_centre),
    one("stick_x_max", stick_x_max),
    one("stick_x_deadband_low", stick_x_deadband_low),
    one("stick_x_deadband_high", stick_x_deadband_high),
    one("stick_x_scale_low", stick_x_scale_low),
    one("stick_x_scale_high", stick_x_scale_high),
    one("stick_y_min", stick_y_min),
    one("stick_y_centre", stick_y_centre),
    one("stick_y_max", stick_y_max),
    one("stick_y_deadband_low", stick_y_deadband_low),
    one("stick_y_deadband_high", stick_y_deadband_high),
    one("stick_y_scale_low", stick_y_scale_low),
    one("stick_y_scale_high", stick_y_scale_high),
    one("rudder_min", rudder_min),
    one("rudder_centre", rudder_centre),
    one("rudder_max", rudder_max),
    one("rudder_deadband_low", rudder_deadband_low),
    one("rudder_deadband_high", rudder_deadband_high),
    one("rudder_scale_low", rudder_scale_low),
    one("rudder_scale_high", rudder_scale_high),
    one("throttle_axis_min", throttle_axis_min),
    one("config setting 26", config_reserved_26),
    one("throttle_axis_max", throttle_axis_max),
    one("config setting 28", config_reserved_28_36[0]),
    one("config setting 29", config_reserved_28_36[1]),
    one("config setting 30", config_reserved_28_36[2]),
    one("config setting 31", config_reserved_28_36[3]),
    one("config setting 32", config_reserved_28_36[4]),
    one("config setting 33", config_reserved_28_36[5]),
    one("config setting 34", config_reserved_28_36[6]),
    one("config setting 35", config_reserved_28_36[7]),
    one("config setting 36", config_reserved_28_36[8]),
    // 74,893: the stick's rates; 74,901: 13 settings.
    one("pitch_command", pitch_command),
    one("roll_command", roll_command),
    one("scenery_detail", scenery_detail),
    one("view_range_miles", view_range_miles),
    one("ground_shading", ground_shading),
    one("beginner_mode", beginner_mode),
    one("no_blackouts", no_blackouts),
    one("no_damage", no_damage),
    one("unlimited_stores", unlimited_stores),
    one("sound_output_mode", sound_output_mode),
    one("config setting 45", config_reserved_45),
    one("mod_volume", mod_volume),
    one("config setting 44", config_reserved_44),
    one("midi_volume", midi_volume),
    one("wait_for_retrace", wait_for_retrace),
    // 74,953: devices, the mission and the flight's flags.
    one("joystick1_present", joystick1_present),
    one("joystick2_present", joystick2_present),
    one("calibrating", calibrating),
    none("unused word"),
    one("mission_target_cell", mission_target_cell),
    one("mission_target_object_count", mission_target_object_count),
    one("mission_target_mask", mission_target_mask),
    all("mission_file_name", mission_file_name),
    one("moving_map_pan_x", moving_map_pan_x),
    one("moving_map_pan_z", moving_map_pan_z),
    one("home_cell_offset", home_cell_offset),
    one("left_home_cell", left_home_cell),
    one("wingman_shot_down", wingman_shot_down),
    none("after-flight flag of the mission-name check (not kept yet)"),
    one("end_flight", end_flight),
    one("menu mouse press count", menu_mouse_state.press_count),
    one("menu mouse press x", menu_mouse_state.press_x),
    one("menu mouse press y", menu_mouse_state.press_y),
    one("out_of_control", out_of_control),
    one("overspeed", overspeed),
    one("back_page", back_page),
    none("horizon scratch x"),
    none("horizon scratch y"),
    one("screen_shake_phase", screen_shake_phase),
    one("screen_shake", screen_shake),
    // 75,126: time of day, sky and view.
    one("time_of_day", time_of_day),
    one("weather", weather),
    one("not_midday", not_midday),
    all("clear_sky_colours", clear_sky_colours),
    all("overcast_sky_colours", overcast_sky_colours),
    one("haze", haze),
    one("time_of_day_darkening", time_of_day_darkening),
    one("sky level A", remembered_sky_levels.haze_level),
    one("sky level B", remembered_sky_levels.sky_level),
    one("sky level C", remembered_sky_levels.grey),
    one("sky_state", sky_state),
    none("flight timers' start tick"),
    one("blackout_level", blackout_level),
    one("view_mode", view_mode),
    one("tower camera x", tower_camera_position[0]),
    one("tower camera y", tower_camera_position[1]),
    one("tower camera z", tower_camera_position[2]),
    one("orbit_angle", orbit_angle),
    one("cockpit_panel_shown", cockpit_panel_shown),
    one("cockpit_panel_switch", cockpit_panel_switch),
    one("view_centre_row", view_centre_row),
    one("view_bottom_row", view_bottom_row),
    none("unused word"),
    none("unused word"),
    // 75,281: the cell being drawn and the drawing tables.
    one("cell map offset", cell_draw_context.map_offset),
    one("cell tree variant", cell_draw_context.tree_variant),
    one("cell near flag", cell_draw_context.near),
    one("over_cloud_cell", over_cloud_cell),
    none("horizon scratch table", 48),
    none("horizon scratch table", 48),
    one("cell origin x", cell_draw_context.origin_x),
    one("cell origin y", cell_draw_context.origin_y),
    one("cell origin z", cell_draw_context.origin_z),
    one("cell offset x", cell_draw_context.offset_x),
    one("cell offset z", cell_draw_context.offset_z),
    first("camera_vertex_buffer", &camera_vertex_buffer[0].x, 3 * CAMERA_VERTEX_BUFFER_SIZE, 1200),
    all("view vectors x", view_vector_table.x),
    all("view vectors y", view_vector_table.y),
    all("view vectors z", view_vector_table.z),
    // 80,210: the cockpit displays and the stores.
    one("left_ddi_page", left_ddi_page),
    one("right_ddi_page", right_ddi_page),
    one("radar_range_nm", radar_range_nm),
    one("closing speed full", closing_speed_average.full),
    one("closing speed index", closing_speed_average.index),
    all("closing speeds", closing_speed_average.speed),
    one("ddi_viewport_active", ddi_viewport_active),
    one("seeker_missile_slot", seeker_missile_slot),
    one("ddi_centre_x", ddi_centre_x),
    one("lock_class", lock_class),
    one("weapon_category", weapon_category),
    one("tank_select", tank_select),
    one("selected_station", selected_station),
    one("chaff_count", chaff_count),
    one("flare_count", flare_count),
    all("station_weapon_type", station_weapon_type),
    all("station_count", station_count),
    one("attitude history newest", attitude_history.newest),
    all("attitude history pitch", attitude_history.pitch),
    all("attitude history heading", attitude_history.heading),
    all("attitude history ticks", attitude_history.tick),
    // 80,710: the projectiles and effects.
    all("chaff ticks", chaff_slots.tick),
    all("flare ticks", flare_slots.tick),
    all("chaff x", chaff_slots.x),
    all("chaff y", chaff_slots.y),
    all("chaff z", chaff_slots.z),
    all("flare x", flare_slots.x),
    all("flare y", flare_slots.y),
    all("flare z", flare_slots.z),
    all("gun round pitch", gun_round_slots.pitch),
    all("gun round heading", gun_round_slots.heading),
    all("rocket pitch", rocket_slots.pitch),
    all("rocket heading", rocket_slots.heading),
    all("rocket speed", rocket_slots.speed),
    all("bomb vy", bomb_slots.vy),
    all("bomb vz", bomb_slots.vz),
    all("bomb vx", bomb_slots.vx),
    all("bomb ticks", bomb_slots.release_tick),
    all("gun round ticks", gun_round_slots.fire_tick),
    all("rocket ticks", rocket_slots.fire_tick),
    all("bomb x", bomb_slots.x),
    all("bomb y", bomb_slots.y),
    all("bomb z", bomb_slots.z),
    all("gun round x", gun_round_slots.x),
    all("gun round y", gun_round_slots.y),
    all("gun round z", gun_round_slots.z),
    all("rocket x", rocket_slots.x),
    all("rocket y", rocket_slots.y),
    all("rocket z", rocket_slots.z),
    one("aircraft_lost_tick", aircraft_lost_tick),
    all("explosion ticks", explosion_slots.tick),
    all("explosion x", explosion_slots.x),
    all("explosion y", explosion_slots.y),
    all("explosion z", explosion_slots.z),
    all("smoke ticks", smoke_slots.tick),
    all("smoke x", smoke_slots.x),
    all("smoke y", smoke_slots.y),
    all("smoke z", smoke_slots.z),
    one("fire_pressed", fire_pressed),
    one("last_shot_tick", last_shot_tick),
    one("sam_launch_cell", sam_launch_cell),
    one("sam launch tick", sam_missile.launch_tick),
    one("sam pitch", sam_missile.pitch),
    one("sam heading", sam_missile.heading),
    one("sam z", sam_missile.z),
    one("sam y", sam_missile.y),
    one("sam x", sam_missile.x),
    one("sam speed", sam_missile.speed),
    one("sam active", sam_missile.active),
    // 82,930: the ground threats and the player's missiles.
    one("ground_threat_count", ground_threat_count),
    each("ground threat kinds", &ground_threats[0].kind, MAX_GROUND_THREATS, THREAT_BYTES),
    one("ground_threat_in_range", ground_threat_in_range),
    none("unused word"),
    each("ground threat x", &ground_threats[0].x, MAX_GROUND_THREATS, THREAT_BYTES),
    each("ground threat z", &ground_threats[0].z, MAX_GROUND_THREATS, THREAT_BYTES),
    each("ground threat dx", &ground_threats[0].dx, MAX_GROUND_THREATS, THREAT_BYTES),
    each("ground threat dz", &ground_threats[0].dz, MAX_GROUND_THREATS, THREAT_BYTES),
    one("inactive_sam_count", inactive_sam_count),
    all("inactive_sam_sites", inactive_sam_sites),
    all("missile launch ticks", player_missile_slots.launch_tick),
    all("missile pitch", player_missile_slots.pitch),
    all("missile heading", player_missile_slots.heading),
    all("missile x", player_missile_slots.x),
    all("missile y", player_missile_slots.y),
    all("missile z", player_missile_slots.z),
    all("missile target x", player_missile_slots.target_x),
    all("missile target y", player_missile_slots.target_y),
    all("missile target z", player_missile_slots.target_z),
    all("missile target distance", player_missile_slots.target_distance),
    all("missile min range", player_missile_slots.min_range),
    all("missile max range", player_missile_slots.max_range),
    all("missile speed", player_missile_slots.speed),
    all("missile max speed", player_missile_slots.max_speed),
    all("missile target type", player_missile_slots.target_type),
    all("missile target object", player_missile_slots.target_object),
    all("missile hit chance", player_missile_slots.hit_chance),
    all("missile target", player_missile_slots.target),
    all("missile kind", player_missile_slots.kind),
    one("launch_side_offset", launch_side_offset),
    // 84,822: the waypoints and the ejection.
    all("waypoint_x", waypoint_x),
    all("waypoint_z", waypoint_z),
    raw("waypoint_name", waypoint_name, sizeof waypoint_name),
    one("waypoint_count", waypoint_count),
    one("current_waypoint", current_waypoint),
    one("ejected", ejected),
    one("eject_tick", eject_tick),
    one("pilot_descent_speed", pilot_descent_speed),
    one("pilot_vx", pilot_vx),
    one("pilot_vz", pilot_vz),
    one("pilot_x", pilot_x),
    one("pilot_y", pilot_y),
    one("pilot_z", pilot_z),
    // 85,372: the threat flags and the caution lamps.
    one("enemy_tracking", enemy_tracking),
    one("radar_missile_inbound", radar_missile_inbound),
    one("heat_missile_inbound", heat_missile_inbound),
    one("sam_site_near", sam_site_near),
    one("sam_in_flight", sam_in_flight),
    one("sam_site_hit", sam_site_hit),
    one("ground_threat_warning", ground_threat_warning),
    one("air_threat_warning", air_threat_warning),
    one("lamp_engine1_failed", lamp_engine1_failed),
    one("lamp_engine2_failed", lamp_engine2_failed),
    one("lamp_sam_site_near", lamp_sam_site_near),
    one("lamp_sam_in_flight", lamp_sam_in_flight),
    one("lamp_sam_site_hit", lamp_sam_site_hit),
    one("lamp_enemy_tracking", lamp_enemy_tracking),
    one("lamp_radar_missile", lamp_radar_missile),
    one("lamp_heat_missile", lamp_heat_missile),
    one("lamp_hydraulics", lamp_hydraulics),
    one("lamp_engine_out", lamp_engine_out),
    one("lamp_threat_in_range", lamp_threat_in_range),
    one("lamp_out_of_control", lamp_out_of_control),
    one("lamp_flight_controls", lamp_flight_controls),
    one("lamp_engine_fire", lamp_engine_fire),
    none("caution lamp word"),
    none("caution lamp word"),
    none("caution lamp word"),
    none("caution lamp word"),
    one("lamp cache 0", lamp_cache.input[0]),
    one("lamp cache 1", lamp_cache.input[1]),
    one("lamp cache 2", lamp_cache.input[2]),
    one("lamp cache 3", lamp_cache.input[3]),
    one("lamp cache 4", lamp_cache.input[4]),
    one("lamp cache 5", lamp_cache.input[5]),
    one("lamp cache 6", lamp_cache.input[6]),
    one("lamp cache 7", lamp_cache.input[7]),
    one("lamp cache 8", lamp_cache.input[8]),
    one("lamp cache 9", lamp_cache.input[9]),
    one("lamp cache 10", lamp_cache.input[10]),
    one("lamp cache 11", lamp_cache.input[11]),
    // 85,524: the player's aircraft.
    none("gross weight"),
    one("gear_down", gear_down),
    one("flaps_down", flaps_down),
    one("brakes_on", brakes_on),
    one("throttle_left", throttle_left),
    one("throttle_right", throttle_right),
    one("afterburner_left", afterburner_left),
    one("afterburner_right", afterburner_right),
    none("unused word"),
    none("unused word"),
    one("touchdown_ok", touchdown_ok),
    one("on_ground", on_ground),
    one("crashed", crashed),
    one("stall_warning", stall_warning),
    one("player_pitch", player_pitch),
    one("player_roll", player_roll),
    one("player_heading", player_heading),
    one("sin_heading", sin_heading),
    one("sin_roll", sin_roll),
    one("sin_pitch", sin_pitch),
    one("cos_heading", cos_heading),
    one("cos_roll", cos_roll),
    one("cos_pitch", cos_pitch),
    one("airspeed", airspeed),
    one("airspeed_fine", airspeed_fine),
    one("lift_excess_smoothed", lift_excess_smoothed),
    one("roll_rate", roll_rate),
    one("side_force_smoothed", side_force_smoothed),
    one("held_lift_excess", held_lift_excess),
    one("rudder_yaw", rudder_yaw),
    one("roll_rate_target", roll_rate_target),
    one("yaw_target", yaw_target),
    one("side_force_target", side_force_target),
    one("lift_excess_target", lift_excess_target),
    one("player_x", player_x),
    one("player_y", player_y),
    one("player_z", player_z),
    one("player_x_fine", player_x_fine),
    one("player_y_fine", player_y_fine),
    one("player_z_fine", player_z_fine),
    one("height_above_ground", height_above_ground),
    one("vertical_speed", vertical_speed),
    one("load_factor", load_factor),
    one("roll_control_damaged", roll_control_damaged),
    one("pitch_control_damaged", pitch_control_damaged),
    one("rudder_damaged", rudder_damaged),
    one("engine1_failed", engine1_failed),
    one("engine2_failed", engine2_failed),
    one("engine1_fire", engine1_fire),
    one("engine2_fire", engine2_fire),
    one("fire_spread", fire_spread),
    one("delayed_loss_damage", delayed_loss_damage),
    one("hydraulic_leak", hydraulic_leak),
    one("damage_tick", damage_tick),
    one("hydraulic_leak_tick", hydraulic_leak_tick),
    one("engine_display_dirty", engine_display_dirty),
    none("cockpit two-page redraw flag"),
    one("moving_map_redraw", moving_map_redraw),
    one("map_markers_redraw", map_markers_redraw),
    one("internal_fuel_fine", internal_fuel_fine),
    one("external_fuel_fine", external_fuel_fine),
    one("stores_weight", stores_weight),
    one("internal_fuel", internal_fuel),
    one("external_fuel", external_fuel),
    one("fuel_flow_left", fuel_flow_left),
    one("fuel_flow_right", fuel_flow_right),
    one("hydraulic_pressure", hydraulic_pressure),
    none("flight model scratch"),
    none("flight model scratch"),
    none("flight model scratch"),
    none("flight model scratch"),
    none("flight model scratch"),
    none("flight model scratch"),
    none("flight model scratch"),
    none("unused word"),
    none("unused word"),
    none("flight model scratch"),
    none("distance scratch"),
    none("flight model scratch"),
    one("target_locked", target_locked),
    one("target_in_cone", target_in_cone),
    one("launch_ready", launch_ready),
    one("target_in_range", target_in_range),
    one("target_x", target_x),
    one("target_y", target_y),
    one("target_z", target_z),
    one("target_range", target_range),
    one("target_screen_x", target_screen_x),
    one("target_screen_y", target_screen_y),
    one("target_type", target_type),
    one("target_object", target_object),
    one("locked_aircraft", locked_aircraft),
    one("designation_request", designation_request),
    // 85,890: the five computer-flown aircraft.
    QZ_AI_BLOCK(0),
    QZ_AI_BLOCK(1),
    QZ_AI_BLOCK(2),
    QZ_AI_BLOCK(3),
    QZ_AI_BLOCK(4),
    all("ai_crashed", ai_crashed),
    none("ai steering angle", 2),
    none("ai steering angle", 2),
    none("ai steering term"),
    none("ai steering term"),
    none("ai steering term"),
    none("ai steering term"),
    none("ai steering term"),
    none("ai steering term"),
    none("ai steering term"),
    none("ai steering term"),
    none("ai steering term"),
    none("ai steering term"),
};

#undef QZ_AI_BLOCK

namespace {

// What a replay may change that the layout does not hold: the radio queue with the
// recorder's radio words, so that calls heard in a replay are not spent for the flight; the
// flight checks' waypoint and load-call words, so that none is heard again after it; the
// instructor; the camera, sound and sky words that the replay's drawing and sounds leave
// behind; and what the rate steps and the per-frame steps carry into the next frame. Each is
// kept in memory as it lies, from this one list.
struct BesideField {
    // Start of a kept object; save_beside and restore_beside copy it as raw bytes.
    void* address;
    // The sizeof of the kept object, so arrays and whole structures are copied entire.
    size_t bytes;
};
template <class T>
constexpr BesideField kept(T& value)
{
    // Copying in and out with memcpy is valid only for trivially copyable objects; any other type
    // stops the build here.
    static_assert(std::is_trivially_copyable_v<T>);
    // Address and size of the object itself. Nothing is converted, so unlike the little-endian
    // table block these bytes mean something only within the running program.
    return {&value, sizeof value};
}
// List order fixes where each object lies in beside, and save_beside and restore_beside walk the
// same list, so no offsets are stored. view_camera and attitude_scratch also appear in
// GAME_STATE_FIELDS; restore_game_state restores this list last, so these copies win.
constexpr BesideField BESIDE_FIELDS[] = {
    kept(radio_queue),
    kept(radio_request_flag),
    kept(radio_request_id),
    kept(moderate_load_tick),
    kept(waypoint_guard),
    kept(last_target_passed),
    kept(lesson_phase),
    kept(landing_stage),
    kept(ground_attack_stage),
    kept(air_combat_stage),
    kept(takeoff_roll),
    kept(gear_reminder_pending),
    kept(waypoint_intro_pending),
    kept(targeting_box_shown),
    kept(over_600_box_shown),
    kept(too_fast_box_armed),
    kept(weapon_key_pressed),
    kept(clip_once_only),
    kept(clip_state),
    kept(current_clip),
    kept(instructor_text),
    kept(view_camera),
    kept(attitude_scratch),
    kept(camera_cell_offset),
    kept(flyby_previous_distance),
    kept(explosion_sound_sources),
    kept(explosion_slot_toggle),
    kept(missile_slot_toggle),
    kept(sky_palette_dirty),
    kept(remembered_blackout_level),
    kept(player_carries),
    kept(ai_aircraft[0].carries),
    kept(ai_aircraft[1].carries),
    kept(ai_aircraft[2].carries),
    kept(ai_aircraft[3].carries),
    kept(ai_aircraft[4].carries),
    kept(bomb_carries),
    kept(projectile_carries),
    kept(trail_puffs_due),
    kept(trail_puff_carry),
    kept(blackout_step_carry),
    kept(hydraulic_leak_carry),
    kept(moving_map_pan_ticks),
    kept(closing_speed_average.sampled_period),
};
static_assert(AI_AIRCRAFT_COUNT == 5, "every computer-flown aircraft's carries are kept");
// Evaluated at compile time to size beside: the sum of every kept object's sizeof.
constexpr size_t beside_bytes()
{
    size_t bytes = 0;
    for (const BesideField& f : BESIDE_FIELDS) {
        bytes += f.bytes;
    }
    return bytes;
}
// Holds only one saved set: each save_game_state overwrites it. Before any save it is zero, so
// restore_beside would zero every kept word.
uint8_t beside[beside_bytes()];

void save_beside()
{
    uint8_t* at = beside;
    // at advances by each object's size, giving the same packing that restore_beside reads.
    for (const BesideField& f : BESIDE_FIELDS) {
        std::memcpy(at, f.address, f.bytes);
        at += f.bytes;
    }
}

void restore_beside()
{
    // Reads the packed bytes back in the same list order save_beside wrote them.
    const uint8_t* at = beside;
    for (const BesideField& f : BESIDE_FIELDS) {
        std::memcpy(f.address, at, f.bytes);
        at += f.bytes;
    }
}

// The whole active page as an image, and back, with the cursor at its lower-left corner.
void save_page(uint8_t* image)
{
    move_to(0, 239);
    // Takes 320 by 240 pixels; image must have room for everything read_image writes at that size.
    read_image(image, 320, 240);
}

}   // namespace

// Lays out one table field after another in bytes, which must hold the sum of all entries' widths.
void write_game_state_fields(uint8_t* bytes)
{
    uint8_t* at = bytes;
    for (const GameStateField& f : GAME_STATE_FIELDS) {
        // Zeroing first leaves none entries, which have no address, and the unused tail of first()
        // entries as zeros.
        std::memset(at, 0, f.bytes);
        if (f.address != nullptr) {
            const uint8_t* from = static_cast<const uint8_t*>(f.address);
            // The source steps by the stride, while the output packs element_size bytes per
            // element.
            for (uint32_t i = 0; i < f.count; ++i, from += f.stride) {
                uint32_t value = 0;
                // value is 32 bits, so element_size must be at most 4. On the little-endian
                // machine that the std::endian assertion requires, copying element_size bytes into
                // the start of value makes them its low-order bytes: an int16 of -2, FE FF in
                // memory, becomes 0x0000FFFE.
                std::memcpy(&value, from, f.element_size);
                for (uint32_t b = 0; b < f.element_size; ++b) {
                    // Byte b takes bits 8b to 8b + 7, so 0x0000FFFE yields FE and then FF, the
                    // little-endian block order.
                    at[i * f.element_size + b] = static_cast<uint8_t>(value >> (8 * b));
                }
            }
        }
        // Advancing by the declared width rather than count times element_size keeps later offsets
        // fixed for none and first() entries.
        at += f.bytes;
    }
}

void read_game_state_fields(const uint8_t* bytes)
{
    const uint8_t* at = bytes;
    for (const GameStateField& f : GAME_STATE_FIELDS) {
        // none entries have no address and are skipped, and so are the zero tail bytes of first()
        // entries.
        if (f.address != nullptr) {
            uint8_t* to = static_cast<uint8_t*>(f.address);
            for (uint32_t i = 0; i < f.count; ++i, to += f.stride) {
                uint32_t value = 0;
                for (uint32_t b = 0; b < f.element_size; ++b) {
                    // Reassembling from the low byte up and then copying element_size bytes back
                    // restores the exact bit pattern, so signed values keep their sign: FE FF read
                    // into an int16 gives -2.
                    value |= static_cast<uint32_t>(at[i * f.element_size + b]) << (8 * b);
                }
                // Only element_size bytes are written, so memory between strided records is left
                // untouched.
                std::memcpy(to, &value, f.element_size);
            }
        }
        at += f.bytes;
    }
}

void save_game_state()
{
    stop_looping_slots();
    // Page 2 is captured first. Switching the active page back to the visual page then captures
    // what is on screen, and afterwards drawing targets the visual page, whatever page was active
    // before the call.
    set_active_page(2);
    save_page(saved_page_2);
    set_active_page(get_visual_page());
    save_page(saved_shown_page);
    write_game_state_fields(saved_game_state);
    save_beside();
}

void restore_game_state()
{
    // Settings among the fields (the throttle layout, the calibration flag) are read by the
    // control tick in the timer interrupt.
    disable_interrupts();
    // Only the table read is guarded; interrupts come back on before the beside words are copied.
    read_game_state_fields(saved_game_state);
    enable_interrupts();
    // Runs after the table read, so view_camera and attitude_scratch, which appear in both lists,
    // end with their beside copies. The saved pages are not put back here.
    restore_beside();
}

// Draws a 320 by 240 image such as saved_page_2 or saved_shown_page, with the cursor at the
// lower-left corner (0, 239) that save_page used when reading it.
void show_saved_page(const uint8_t* page)
{
    move_to(0, 239);
    draw_image(page, 320, 240);
}
